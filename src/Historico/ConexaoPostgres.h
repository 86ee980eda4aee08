// A history database on a PostgreSQL server: the plant's, which every
// station writes to. Every wait on the server ends by a deadline the owner
// gives (Prazo), whatever the server or the network do: a server that is
// down, silent, or holds a lock costs a station seconds, never a hang.
#ifndef ZQX_HISTORICO_CONEXAOPOSTGRES_H
#define ZQX_HISTORICO_CONEXAOPOSTGRES_H

#include <memory>
#include <string>

#include "ConexaoBanco.h"

struct pg_conn;
struct pg_result;

class ConexaoPostgres : public ConexaoBanco {
 public:
  // The longest the server may run one statement and wait for one lock, in
  // milliseconds (its statement_timeout and lock_timeout): a table a DBA
  // locked, or a statement stuck behind one, fails with the server's reason
  // instead of waiting for it.
  static constexpr int ESPERA_COMANDO_MS = 3000;
  static constexpr int ESPERA_TRAVA_MS = 2000;
  // How long a transaction left idle stays open on the server, in
  // milliseconds: a station that vanished mid-transaction does not hold its
  // locks longer.
  static constexpr int ESPERA_OCIOSA_MS = 10000;
  // Longest time sent data may stay unacknowledged, and how soon and how often
  // an idle connection is probed, so that a server that vanished mid-statement
  // (a cable pulled) breaks the connection instead of leaving it waiting.
  static constexpr int ESPERA_TCP_MS = 10000;
  // Rows one fetch of Percorre brings.
  static constexpr int LOTE_LEITURA = 5000;

  // Connects to `endereco`, a libpq connection URI ("postgresql://user@host/db"),
  // as the application `nome` (the server's application_name: which station
  // and program), waiting until `prazo` at most. Parameters the URI gives
  // itself (options, keepalives...) win over ours. Returns the connection,
  // whose waits end by `prazo` until Prazo moves it, or null with `*erro`
  // (never null, its password filtered out): a malformed URI, a server that
  // does not answer by `prazo`, or one that refuses the user or the database.
  static std::unique_ptr<ConexaoPostgres> Abre(const std::string& endereco, const std::string& nome,
                                               Relogio::time_point prazo, std::string* erro);
  ~ConexaoPostgres() override;

  ConexaoPostgres(const ConexaoPostgres&) = delete;
  ConexaoPostgres& operator=(const ConexaoPostgres&) = delete;

  // A statement that has not answered by the deadline closes the connection
  // (the server rolls back what it had begun): it fails with Esgotou(). An
  // instant (timestamptz) comes back in the history's own text,
  // "2024-03-07T12:05:03.123Z" (DataUtc::Iso); a uuid in lower case and a
  // jsonb as the server writes it, each as it was sent but for a JSON
  // object's order.
  bool Executa(const std::string& sql) override;
  bool Executa(const std::string& sql, const std::vector<Valor>& valores,
               std::vector<Linha>* linhas) override;
  // Through a cursor in a read-only transaction, LOTE_LEITURA rows a fetch;
  // each fetch waits as long as the deadline at the call allowed from its
  // start, and the server's statement time-out applies to each.
  bool Percorre(const std::string& sql, const std::vector<Valor>& valores,
                const Cada& cada) override;
  // BEGIN.
  bool ComecaEscrita() override;
  // An advisory lock held until the transaction ends: two stations creating
  // the schema at once would otherwise collide in the catalogue.
  bool TravaEsquema() override;
  // Looked up in the connection's search path.
  bool TemTabela(const std::string& nome, bool* tem) override;
  std::string Erro() const override { return erro; }
  bool Servidor() const override { return true; }
  bool Viva() const override;
  // By the class of the failure's SQLSTATE: every class but those of a lost
  // connection (08), a transaction to try again (40), the server's resources
  // (53), a lock not had (55), an operator's or a time-out's cancel (57) and
  // the system (58).
  bool Recusou() const override;
  // The last failure was the deadline passing, or the server giving up a
  // statement or a lock for its time-out.
  bool Esgotou() const override;
  void Prazo(Relogio::time_point prazo) override { this->prazo = prazo; }

 private:
  ConexaoPostgres(pg_conn* conexao, std::string endereco, Relogio::time_point prazo);

  // Sends nothing: waits for the answer to what was sent and returns its
  // first failed result, or its last; null when the connection failed or the
  // deadline passed (`erro` says which).
  pg_result* Resposta();
  // Keeps the failure's message and SQLSTATE (of `resultado`, which may be
  // null); returns false.
  bool Falha(const pg_result* resultado);
  // Closes the connection for good, with `motivo` as the failure.
  bool Fecha(const std::string& motivo);

  // Owned; closed by the destructor; null once closed.
  pg_conn* conexao;
  // For the messages: the password filtered out of each.
  const std::string endereco;
  Relogio::time_point prazo;
  std::string erro;
  // The last failure's SQLSTATE; empty when it had none (the connection).
  std::string estado;
  bool esgotou = false;
};

#endif
