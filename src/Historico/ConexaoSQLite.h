// A history database in one SQLite file: the station's own history, and the
// outbox of a station that writes to a plant's server.
#ifndef ZQX_HISTORICO_CONEXAOSQLITE_H
#define ZQX_HISTORICO_CONEXAOSQLITE_H

#include <memory>
#include <string>

#include "ConexaoBanco.h"

struct sqlite3;

class ConexaoSQLite : public ConexaoBanco {
 public:
  enum Modo {
    // Never creates or changes the file.
    LEITURA,
    // Creates the file when it is missing (not its folder) and keeps it in
    // WAL mode: readers never wait for a writer, a writer only appends its
    // transaction, and a program killed in the middle of one leaves the file
    // as the last complete transaction left it.
    ESCRITA,
  };
  // How long a statement waits for another connection's write lock (another
  // program writing its own action) before failing with "database is locked".
  // A write holds the lock for a few milliseconds; only a program that keeps
  // it (a stuck transaction, a tool left open) makes anyone wait this long.
  static constexpr int ESPERA_TRAVA_MS = 2000;

  // Opens `arquivo` (a UTF-8 path). Returns the connection, or null with
  // `*erro` (never null) saying why: the file is missing (LEITURA), its folder
  // is missing, a folder stands in its place, or it may not be opened. A file
  // that is no database opens; its first statement fails ("file is not a
  // database").
  static std::unique_ptr<ConexaoSQLite> Abre(const std::string& arquivo, Modo modo,
                                             std::string* erro);
  ~ConexaoSQLite() override;

  ConexaoSQLite(const ConexaoSQLite&) = delete;
  ConexaoSQLite& operator=(const ConexaoSQLite&) = delete;

  bool Executa(const std::string& sql) override;
  bool Executa(const std::string& sql, const std::vector<Valor>& valores,
               std::vector<Linha>* linhas) override;
  bool Percorre(const std::string& sql, const std::vector<Valor>& valores,
                const Cada& cada) override;
  // BEGIN IMMEDIATE.
  bool ComecaEscrita() override;
  // Nothing to do: the write lock of ComecaEscrita is already exclusive.
  bool TravaEsquema() override { return true; }
  bool TemTabela(const std::string& nome, bool* tem) override;
  // What the failure means to the technician ("disco cheio", "outro
  // programa o mantém travado"), then SQLite's own words.
  std::string Erro() const override { return erro; }
  // The last failure found the file a damaged database (SQLite's "database
  // disk image is malformed"): writing on would put actions beside damaged
  // pages. A file that is no database at all (another file named by
  // mistake) is not damaged: it is no history to set aside.
  bool Danificado() const { return danificado; }

 private:
  explicit ConexaoSQLite(sqlite3* banco);
  bool Falha();

  // Owned; closed by the destructor.
  sqlite3* const banco;
  std::string erro;
  bool danificado = false;
};

#endif
