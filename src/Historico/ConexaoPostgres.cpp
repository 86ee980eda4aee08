#include "ConexaoPostgres.h"

#include <libpq-fe.h>

#include <memory>

namespace {

// libpq's messages end in a line feed and may run over several lines
// ("connection to server ... failed: No such file or directory\n\tIs the
// server running locally..."): the first line is the reason.
std::string PrimeiraLinha(const char* texto) {
  std::string linha = texto ? texto : "";
  linha = linha.substr(0, linha.find('\n'));
  return linha.empty() ? "sem resposta do servidor" : linha;
}

// The key of the advisory lock around the schema's changes; any number
// other programs on the server are unlikely to take.
const char* const TRAVA_ESQUEMA = "SELECT pg_advisory_xact_lock(7406001)";

using Resultado = std::unique_ptr<PGresult, decltype(&PQclear)>;

}  // namespace

std::unique_ptr<ConexaoPostgres> ConexaoPostgres::Abre(const std::string& endereco,
                                                       std::string* erro) {
  const std::string espera = std::to_string(ESPERA_CONEXAO_S);
  const std::string tcp = std::to_string(ESPERA_TCP_MS);
  // Keywords before "dbname" are defaults: the URI, expanded from dbname,
  // overrides them. The encoding comes after it: our texts are UTF-8 whatever
  // the URI or the database say.
  const char* const chaves[] = {"connect_timeout", "tcp_user_timeout", "keepalives_idle",
                                "keepalives_interval", "keepalives_count", "application_name",
                                "dbname", "client_encoding", nullptr};
  const char* const valores[] = {espera.c_str(), tcp.c_str(), "10", "5", "2", "zqx",
                                 endereco.c_str(), "UTF8", nullptr};
  pg_conn* conexao = PQconnectdbParams(chaves, valores, /*expand_dbname=*/1);
  if (conexao == nullptr) {
    *erro = "sem memória";
    return nullptr;
  }
  if (PQstatus(conexao) != CONNECTION_OK) {
    *erro = PrimeiraLinha(PQerrorMessage(conexao));
    PQfinish(conexao);
    return nullptr;
  }
  // The server's notices ("relation already exists, skipping") would go to
  // standard error, in the middle of a command's output.
  PQsetNoticeProcessor(conexao, [](void*, const char*) {}, nullptr);
  return std::unique_ptr<ConexaoPostgres>(new ConexaoPostgres(conexao));
}

ConexaoPostgres::ConexaoPostgres(pg_conn* c) : conexao(c) {}

ConexaoPostgres::~ConexaoPostgres() { PQfinish(conexao); }

bool ConexaoPostgres::Viva() const { return PQstatus(conexao) == CONNECTION_OK; }

bool ConexaoPostgres::Executa(const std::string& sql) {
  const Resultado r(PQexec(conexao, sql.c_str()), &PQclear);
  const ExecStatusType estado = PQresultStatus(r.get());
  if (estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK) return true;
  erro = PrimeiraLinha(PQerrorMessage(conexao));
  return false;
}

bool ConexaoPostgres::Executa(const std::string& sql, const std::vector<Valor>& valores,
                              std::vector<Linha>* linhas) {
  std::vector<const char*> parametros;
  for (const Valor& v : valores) parametros.push_back(v ? v->c_str() : nullptr);
  // Untyped text parameters: the server gives each the type of the column or
  // expression it meets.
  const Resultado r(PQexecParams(conexao, sql.c_str(), static_cast<int>(parametros.size()),
                                 nullptr, parametros.data(), nullptr, nullptr, 0),
                    &PQclear);
  const ExecStatusType estado = PQresultStatus(r.get());
  if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK) {
    erro = PrimeiraLinha(PQerrorMessage(conexao));
    return false;
  }
  if (linhas == nullptr) return true;
  for (int l = 0; l < PQntuples(r.get()); ++l) {
    Linha linha;
    for (int c = 0; c < PQnfields(r.get()); ++c) {
      if (PQgetisnull(r.get(), l, c)) {
        linha.emplace_back();
      } else {
        linha.emplace_back(std::string(PQgetvalue(r.get(), l, c),
                                       static_cast<size_t>(PQgetlength(r.get(), l, c))));
      }
    }
    linhas->push_back(std::move(linha));
  }
  return true;
}

bool ConexaoPostgres::ComecaEscrita() { return Executa("BEGIN"); }

bool ConexaoPostgres::TravaEsquema() { return Executa(TRAVA_ESQUEMA); }

bool ConexaoPostgres::TemTabela(const std::string& nome, bool* tem) {
  std::vector<Linha> linhas;
  if (!Executa("SELECT to_regclass($1) IS NOT NULL", {nome}, &linhas) || linhas.size() != 1)
    return false;
  *tem = linhas[0][0] == std::string("t");
  return true;
}
