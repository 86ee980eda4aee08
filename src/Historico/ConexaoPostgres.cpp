#include "ConexaoPostgres.h"

#include <libpq-fe.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/select.h>
#endif

#include <memory>

#include "EnderecoServidor.h"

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

const char* const SEM_RESPOSTA = "o servidor não respondeu no tempo de espera";

// Waits until `conexao`'s socket can be read (or written, with `escrita`) or
// `prazo` passes; false at the deadline.
bool Espera(PGconn* conexao, bool escrita, ConexaoBanco::Relogio::time_point prazo) {
  const auto resta = std::chrono::duration_cast<std::chrono::microseconds>(
      prazo - ConexaoBanco::Relogio::now());
  if (resta.count() <= 0) return false;
  const int soquete = PQsocket(conexao);
  if (soquete < 0) return true;  // libpq reports the broken connection itself
  fd_set conjunto;
  FD_ZERO(&conjunto);
  FD_SET(soquete, &conjunto);
  timeval tempo{static_cast<long>(resta.count() / 1000000), static_cast<long>(resta.count() % 1000000)};
  const int r = select(soquete + 1, escrita ? nullptr : &conjunto, escrita ? &conjunto : nullptr,
                       nullptr, &tempo);
  // An interrupted wait is tried again by the caller's loop.
  return r != 0;
}

// The type of a timestamptz column (its oid in pg_type, fixed since the
// type exists).
const Oid INSTANTE = 1184;

// The session's form of instants, set on every connection whatever the URI's
// options or the server's defaults say: read back as text, a timestamptz is
// then "2024-03-07 12:05:03.12+00" (its fraction without trailing zeros, or
// none), which Iso turns back into the form the history writes.
const char* const SESSAO = "SET TIME ZONE 'UTC'; SET DateStyle TO ISO";

// "2024-03-07 12:05:03.12+00" as "2024-03-07T12:05:03.120Z" (DataUtc::Iso);
// any other text as it is.
std::string Iso(const std::string& texto) {
  const size_t segundos = 19;
  if (texto.size() < segundos + 3 || texto[10] != ' ' ||
      texto.compare(texto.size() - 3, 3, "+00") != 0) {
    return texto;
  }
  std::string fracao = texto.substr(segundos, texto.size() - 3 - segundos);
  if (!fracao.empty() && fracao[0] == '.') fracao.erase(0, 1);
  fracao.resize(3, '0');
  return texto.substr(0, 10) + 'T' + texto.substr(11, 8) + '.' + fracao + 'Z';
}

}  // namespace

std::unique_ptr<ConexaoPostgres> ConexaoPostgres::Abre(const std::string& endereco,
                                                       const std::string& nome,
                                                       Relogio::time_point prazo,
                                                       std::string* erro) {
  const std::string tcp = std::to_string(ESPERA_TCP_MS);
  const std::string opcoes = "-c statement_timeout=" + std::to_string(ESPERA_COMANDO_MS) +
                             " -c lock_timeout=" + std::to_string(ESPERA_TRAVA_MS) +
                             " -c idle_in_transaction_session_timeout=" +
                             std::to_string(ESPERA_OCIOSA_MS);
  // Keywords before "dbname" are defaults: the URI, expanded from dbname,
  // overrides them. The encoding comes after it: our texts are UTF-8 whatever
  // the URI or the database say.
  const char* const chaves[] = {"tcp_user_timeout", "keepalives_idle", "keepalives_interval",
                                "keepalives_count", "application_name", "options",
                                "dbname", "client_encoding", nullptr};
  const char* const valores[] = {tcp.c_str(), "10", "5", "2", nome.c_str(), opcoes.c_str(),
                                 endereco.c_str(), "UTF8", nullptr};
  PGconn* conexao = PQconnectStartParams(chaves, valores, /*expand_dbname=*/1);
  if (conexao == nullptr) {
    *erro = "sem memória";
    return nullptr;
  }
  // libpq's connect_timeout does not apply to a connection made step by
  // step: the deadline is ours.
  PostgresPollingStatusType passo = PGRES_POLLING_WRITING;
  while (PQstatus(conexao) != CONNECTION_BAD && passo != PGRES_POLLING_OK &&
         passo != PGRES_POLLING_FAILED) {
    if (!Espera(conexao, passo == PGRES_POLLING_WRITING, prazo)) {
      *erro = SEM_RESPOSTA;
      PQfinish(conexao);
      return nullptr;
    }
    passo = PQconnectPoll(conexao);
  }
  if (PQstatus(conexao) != CONNECTION_OK) {
    *erro = EnderecoServidor::Filtra(PrimeiraLinha(PQerrorMessage(conexao)), endereco);
    PQfinish(conexao);
    return nullptr;
  }
  // The server's notices ("relation already exists, skipping") would go to
  // standard error, in the middle of a command's output.
  PQsetNoticeProcessor(conexao, [](void*, const char*) {}, nullptr);
  std::unique_ptr<ConexaoPostgres> aberta(new ConexaoPostgres(conexao, endereco, prazo));
  if (!aberta->Executa(SESSAO)) {
    *erro = aberta->Erro();
    return nullptr;
  }
  return aberta;
}

ConexaoPostgres::ConexaoPostgres(PGconn* c, std::string e, Relogio::time_point p)
    : conexao(c), endereco(std::move(e)), prazo(p) {}

ConexaoPostgres::~ConexaoPostgres() {
  if (conexao) PQfinish(conexao);
}

bool ConexaoPostgres::Viva() const { return conexao && PQstatus(conexao) == CONNECTION_OK; }

bool ConexaoPostgres::Fecha(const std::string& motivo) {
  if (conexao) PQfinish(conexao);
  conexao = nullptr;
  erro = motivo;
  estado.clear();
  return false;
}

bool ConexaoPostgres::Falha(const PGresult* resultado) {
  erro = EnderecoServidor::Filtra(PrimeiraLinha(PQerrorMessage(conexao)), endereco);
  const char* sqlstate = resultado ? PQresultErrorField(resultado, PG_DIAG_SQLSTATE) : nullptr;
  estado = sqlstate ? sqlstate : "";
  // 57014: a statement the server cancelled for its time-out; 55P03: a lock
  // not had in time.
  esgotou = estado == "57014" || estado == "55P03";
  return false;
}

bool ConexaoPostgres::Recusou() const {
  static const char* const PASSAGEIRAS[] = {"08", "40", "53", "55", "57", "58"};
  if (estado.size() != 5 || !Viva()) return false;
  for (const char* classe : PASSAGEIRAS) {
    if (estado.compare(0, 2, classe) == 0) return false;
  }
  return true;
}

bool ConexaoPostgres::Esgotou() const { return esgotou; }

PGresult* ConexaoPostgres::Resposta() {
  Resultado escolhido(nullptr, &PQclear);
  for (;;) {
    while (PQisBusy(conexao)) {
      if (!Espera(conexao, false, prazo)) {
        Fecha(SEM_RESPOSTA);
        esgotou = true;
        return nullptr;
      }
      if (!PQconsumeInput(conexao)) break;
    }
    PGresult* r = PQgetResult(conexao);
    if (r == nullptr) break;
    const ExecStatusType s = PQresultStatus(r);
    const bool falhou = s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK;
    const bool escolhidoFalhou =
        escolhido && PQresultStatus(escolhido.get()) != PGRES_COMMAND_OK &&
        PQresultStatus(escolhido.get()) != PGRES_TUPLES_OK;
    if (escolhidoFalhou && !falhou) {
      PQclear(r);
    } else {
      escolhido.reset(r);
    }
    if (PQstatus(conexao) != CONNECTION_OK) break;
  }
  if (!escolhido) Falha(nullptr);
  return escolhido.release();
}

bool ConexaoPostgres::Executa(const std::string& sql) { return Executa(sql, {}, nullptr); }

bool ConexaoPostgres::Executa(const std::string& sql, const std::vector<Valor>& valores,
                              std::vector<Linha>* linhas) {
  if (!Viva()) return conexao ? Falha(nullptr) : false;
  std::vector<const char*> parametros;
  for (const Valor& v : valores) parametros.push_back(v ? v->c_str() : nullptr);
  // Without parameters, the simple protocol: several statements in one text
  // (a schema's step). With them, untyped text parameters: the server gives
  // each the type of the column or expression it meets.
  const int enviou =
      valores.empty() ? PQsendQuery(conexao, sql.c_str())
                      : PQsendQueryParams(conexao, sql.c_str(), static_cast<int>(parametros.size()),
                                          nullptr, parametros.data(), nullptr, nullptr, 0);
  if (!enviou) return Falha(nullptr);
  PGresult* resposta = Resposta();
  if (resposta == nullptr) return false;
  const Resultado r(resposta, &PQclear);
  const ExecStatusType situacao = PQresultStatus(r.get());
  if (situacao != PGRES_COMMAND_OK && situacao != PGRES_TUPLES_OK) return Falha(r.get());
  if (linhas == nullptr) return true;
  for (int l = 0; l < PQntuples(r.get()); ++l) {
    Linha linha;
    for (int c = 0; c < PQnfields(r.get()); ++c) {
      if (PQgetisnull(r.get(), l, c)) {
        linha.emplace_back();
        continue;
      }
      std::string valor(PQgetvalue(r.get(), l, c), static_cast<size_t>(PQgetlength(r.get(), l, c)));
      linha.emplace_back(PQftype(r.get(), c) == INSTANTE ? Iso(valor) : std::move(valor));
    }
    linhas->push_back(std::move(linha));
  }
  return true;
}

bool ConexaoPostgres::Percorre(const std::string& sql, const std::vector<Valor>& valores,
                              const Cada& cada) {
  const Relogio::duration espera = prazo - Relogio::now();
  if (!Executa("BEGIN READ ONLY") ||
      !Executa("DECLARE zqx_leitura NO SCROLL CURSOR FOR " + sql, valores, nullptr)) {
    return false;
  }
  const std::string busca = "FETCH " + std::to_string(LOTE_LEITURA) + " FROM zqx_leitura";
  std::vector<Linha> lote;
  bool segue = true;
  do {
    lote.clear();
    prazo = Relogio::now() + espera;
    if (!Executa(busca, {}, &lote)) {
      // The failure's reason outlives the ROLLBACK that ends the reading.
      const std::string motivo = erro;
      if (Viva()) Executa("ROLLBACK");
      erro = motivo;
      return false;
    }
    for (size_t i = 0; segue && i < lote.size(); ++i) segue = cada(lote[i]);
  } while (segue && lote.size() == static_cast<size_t>(LOTE_LEITURA));
  // Ending the transaction closes the cursor.
  return Executa("COMMIT");
}

bool ConexaoPostgres::ComecaEscrita() { return Executa("BEGIN"); }

bool ConexaoPostgres::TravaEsquema() { return Executa(TRAVA_ESQUEMA); }

bool ConexaoPostgres::TemTabela(const std::string& nome, bool* tem) {
  std::vector<Linha> linhas;
  // Read from the catalogue's rows, not through the server's cache of names
  // (to_regclass): a table another station made while this one waited for
  // the schema's lock is not yet in this connection's cache.
  if (!Executa("SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
               "ON n.oid = c.relnamespace WHERE c.relname = $1 AND c.relkind IN ('r', 'p') AND "
               "n.nspname = ANY (current_schemas(false)))",
               {nome}, &linhas) ||
      linhas.size() != 1) {
    return false;
  }
  *tem = linhas[0][0] == std::string("t");
  return true;
}
