// A history file looked into with SQLite itself, not through the history's
// own classes, so that a fault shared by the writer and its reader cannot
// hide: its files removed, a query's first column, and the file's own check.
#ifndef ZQX_TESTS_BANCO_SQLITE_H
#define ZQX_TESTS_BANCO_SQLITE_H

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zqxtest {

// Removes the database `arquivo` with its WAL and shared-memory files.
inline void ApagaBanco(const std::string& arquivo) {
  for (const char* sufixo : {"", "-wal", "-shm", "-journal"}) {
    std::remove((arquivo + sufixo).c_str());
  }
}

// The first column of every row `sql` gives on `arquivo` (NULL as "NULL");
// {"ERRO: <message>"} when it fails. Waits up to 5 s for a writer's lock.
inline std::vector<std::string> ConsultaSql(const std::string& arquivo, const std::string& sql) {
  sqlite3* banco = nullptr;
  std::vector<std::string> linhas;
  if (sqlite3_open_v2(arquivo.c_str(), &banco, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    linhas.push_back(std::string("ERRO: ") + sqlite3_errmsg(banco));
    sqlite3_close(banco);
    return linhas;
  }
  sqlite3_busy_timeout(banco, 5000);
  sqlite3_stmt* comando = nullptr;
  int r = sqlite3_prepare_v2(banco, sql.c_str(), -1, &comando, nullptr);
  if (r == SQLITE_OK) {
    while ((r = sqlite3_step(comando)) == SQLITE_ROW) {
      const unsigned char* texto = sqlite3_column_text(comando, 0);
      linhas.push_back(texto ? reinterpret_cast<const char*>(texto) : "NULL");
    }
  }
  if (r != SQLITE_DONE) linhas = {std::string("ERRO: ") + sqlite3_errmsg(banco)};
  sqlite3_finalize(comando);
  sqlite3_close(banco);
  return linhas;
}

// The single value of `sql` on `arquivo`, or the error.
inline std::string ValorSql(const std::string& arquivo, const std::string& sql) {
  const std::vector<std::string> linhas = ConsultaSql(arquivo, sql);
  return linhas.size() == 1 ? linhas[0] : "linhas: " + std::to_string(linhas.size());
}

}  // namespace zqxtest

#endif  // ZQX_TESTS_BANCO_SQLITE_H
