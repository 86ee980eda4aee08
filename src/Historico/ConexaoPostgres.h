// A history database on a PostgreSQL server: the plant's, which every
// station writes to. Opened with time limits, so that a server that is down
// or unreachable costs a station seconds, never a hang.
#ifndef ZQX_HISTORICO_CONEXAOPOSTGRES_H
#define ZQX_HISTORICO_CONEXAOPOSTGRES_H

#include <memory>
#include <string>

#include "ConexaoBanco.h"

struct pg_conn;

class ConexaoPostgres : public ConexaoBanco {
 public:
  // Longest wait for the server to answer a connection, in seconds (libpq's
  // connect_timeout, applied to each address the name resolves to).
  static constexpr int ESPERA_CONEXAO_S = 3;
  // Longest time sent data may stay unacknowledged, and how soon and how often
  // an idle connection is probed, so that a server that vanished mid-statement
  // (a cable pulled) breaks the connection instead of leaving it waiting.
  static constexpr int ESPERA_TCP_MS = 10000;

  // Connects to `endereco`, a libpq connection URI ("postgresql://user@host/db").
  // Parameters the URI gives itself (connect_timeout...) win over ours.
  // Returns the connection, or null with `*erro` (never null): a malformed
  // URI, a server that does not answer or refuses the user or the database.
  static std::unique_ptr<ConexaoPostgres> Abre(const std::string& endereco, std::string* erro);
  ~ConexaoPostgres() override;

  ConexaoPostgres(const ConexaoPostgres&) = delete;
  ConexaoPostgres& operator=(const ConexaoPostgres&) = delete;

  bool Executa(const std::string& sql) override;
  bool Executa(const std::string& sql, const std::vector<Valor>& valores,
               std::vector<Linha>* linhas) override;
  // BEGIN.
  bool ComecaEscrita() override;
  // An advisory lock held until the transaction ends: two stations creating
  // the schema at once would otherwise collide in the catalogue.
  bool TravaEsquema() override;
  // Looked up in the connection's search path.
  bool TemTabela(const std::string& nome, bool* tem) override;
  std::string Erro() const override { return erro; }
  bool Viva() const override;

 private:
  explicit ConexaoPostgres(pg_conn* conexao);

  // Owned; closed by the destructor.
  pg_conn* const conexao;
  std::string erro;
};

#endif
