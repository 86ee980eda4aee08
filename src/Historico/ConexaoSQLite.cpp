#include "ConexaoSQLite.h"

#include <sqlite3.h>

#include <cstring>

namespace {

// What each kind of failure means to the technician, by SQLite's primary
// result code; SQLite's own message follows it.
const struct {
  int codigo;
  const char* texto;
} SIGNIFICADOS[] = {
    {SQLITE_BUSY, "outro programa o mantém travado"},
    {SQLITE_LOCKED, "outro programa o mantém travado"},
    {SQLITE_FULL, "disco cheio"},
    {SQLITE_IOERR, "o disco recusou a escrita (cheio ou com defeito)"},
    {SQLITE_READONLY, "arquivo só de leitura"},
    {SQLITE_PERM, "sem permissão"},
    {SQLITE_CANTOPEN, "o arquivo não pôde ser aberto"},
    {SQLITE_NOTADB, "o arquivo não é um banco de dados"},
    {SQLITE_CORRUPT, "o arquivo está danificado"},
};

// The last failure on `banco`: its meaning, then SQLite's message and, for a
// file that could not be opened, the system's reason ("Permission denied").
std::string Motivo(sqlite3* banco) {
  const int codigo = sqlite3_extended_errcode(banco) & 0xFF;
  std::string motivo = sqlite3_errmsg(banco);
#ifndef _WIN32
  if (codigo == SQLITE_CANTOPEN && sqlite3_system_errno(banco) != 0) {
    motivo += std::string(", ") + std::strerror(sqlite3_system_errno(banco));
  }
#endif
  for (const auto& s : SIGNIFICADOS) {
    if (s.codigo == codigo) return std::string(s.texto) + ": " + motivo;
  }
  return motivo;
}

}  // namespace

std::unique_ptr<ConexaoSQLite> ConexaoSQLite::Abre(const std::string& arquivo, Modo modo,
                                                   std::string* erro) {
  const int flags = modo == LEITURA ? SQLITE_OPEN_READONLY
                                    : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  sqlite3* banco = nullptr;
  // Even a failed open gives a handle, which carries the reason and must be
  // closed.
  if (sqlite3_open_v2(arquivo.c_str(), &banco, flags, nullptr) != SQLITE_OK) {
    *erro = banco ? Motivo(banco) : "sem memória";
    sqlite3_close(banco);
    return nullptr;
  }
  std::unique_ptr<ConexaoSQLite> conexao(new ConexaoSQLite(banco));
  sqlite3_extended_result_codes(banco, 1);
  sqlite3_busy_timeout(banco, ESPERA_TRAVA_MS);
  // The mode is kept in the file. A file that refuses it (read-only, locked,
  // no database) says so at its first write, where the failure is reported.
  if (modo == ESCRITA) conexao->Executa("PRAGMA journal_mode=WAL");
  return conexao;
}

ConexaoSQLite::ConexaoSQLite(sqlite3* b) : banco(b) {}

ConexaoSQLite::~ConexaoSQLite() { sqlite3_close(banco); }

bool ConexaoSQLite::Falha() {
  erro = Motivo(banco);
  const int codigo = sqlite3_extended_errcode(banco) & 0xFF;
  danificado = codigo == SQLITE_CORRUPT;
  return false;
}

bool ConexaoSQLite::Executa(const std::string& sql) {
  char* mensagem = nullptr;
  if (sqlite3_exec(banco, sql.c_str(), nullptr, nullptr, &mensagem) == SQLITE_OK) return true;
  sqlite3_free(mensagem);
  return Falha();
}

bool ConexaoSQLite::Executa(const std::string& sql, const std::vector<Valor>& valores,
                            std::vector<Linha>* linhas) {
  std::vector<Linha> lidas;
  const bool ok = Percorre(sql, valores, [&lidas, linhas](const Linha& linha) {
    if (linhas) lidas.push_back(linha);
    return true;
  });
  if (ok && linhas) linhas->insert(linhas->end(), lidas.begin(), lidas.end());
  return ok;
}

bool ConexaoSQLite::Percorre(const std::string& sql, const std::vector<Valor>& valores,
                             const Cada& cada) {
  sqlite3_stmt* comando = nullptr;
  if (sqlite3_prepare_v2(banco, sql.c_str(), -1, &comando, nullptr) != SQLITE_OK) return Falha();
  // $1 is a named parameter to SQLite: bound by its name, whatever the order
  // or the number of times it appears.
  for (size_t i = 0; i < valores.size(); ++i) {
    const int indice =
        sqlite3_bind_parameter_index(comando, ("$" + std::to_string(i + 1)).c_str());
    if (indice == 0) continue;
    const int r = valores[i] ? sqlite3_bind_text(comando, indice, valores[i]->c_str(),
                                                 static_cast<int>(valores[i]->size()),
                                                 SQLITE_TRANSIENT)
                             : sqlite3_bind_null(comando, indice);
    if (r != SQLITE_OK) {
      Falha();
      sqlite3_finalize(comando);
      return false;
    }
  }
  Linha linha;
  int passo;
  bool segue = true;
  while (segue && (passo = sqlite3_step(comando)) == SQLITE_ROW) {
    linha.clear();
    for (int c = 0; c < sqlite3_column_count(comando); ++c) {
      if (sqlite3_column_type(comando, c) == SQLITE_NULL) {
        linha.emplace_back();
      } else {
        const unsigned char* texto = sqlite3_column_text(comando, c);
        linha.emplace_back(std::string(reinterpret_cast<const char*>(texto),
                                       static_cast<size_t>(sqlite3_column_bytes(comando, c))));
      }
    }
    segue = cada(linha);
  }
  const bool ok = !segue || passo == SQLITE_DONE;
  if (!ok) Falha();
  sqlite3_finalize(comando);
  return ok;
}

bool ConexaoSQLite::ComecaEscrita() { return Executa("BEGIN IMMEDIATE"); }

bool ConexaoSQLite::TemTabela(const std::string& nome, bool* tem) {
  std::vector<Linha> linhas;
  if (!Executa("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = $1", {nome}, &linhas))
    return false;
  *tem = !linhas.empty();
  return true;
}
