// One open connection to a history database, SQLite or PostgreSQL, seen the
// same way: the schema, the writes and the queries are one SQL text for both.
// The text uses what both engines read alike: parameters written $1, $2, ...
// (SQLite takes them as named parameters), INTEGER and TEXT columns,
// INSERT ... ON CONFLICT DO NOTHING. Every value travels as text or NULL;
// each engine converts it to the column's type.
//
// A connection is used by one thread at a time.
#ifndef ZQX_HISTORICO_CONEXAOBANCO_H
#define ZQX_HISTORICO_CONEXAOBANCO_H

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ConexaoBanco {
 public:
  // A value: text, or nullopt for NULL.
  using Valor = std::optional<std::string>;
  using Linha = std::vector<Valor>;
  using Relogio = std::chrono::steady_clock;
  // Takes one row of a query; false to stop the query there.
  using Cada = std::function<bool(const Linha& linha)>;

  virtual ~ConexaoBanco() = default;

  // Runs `sql`, one or more statements without parameters. Returns true, or
  // false with Erro() saying why.
  virtual bool Executa(const std::string& sql) = 0;
  // Runs the one statement `sql` with $1, $2, ... bound to `valores` in order;
  // the rows it returns are appended to `*linhas` when `linhas` is not null,
  // each value as text (integers in decimal) or nullopt. Returns true, or
  // false with Erro() saying why (nothing is appended then).
  virtual bool Executa(const std::string& sql, const std::vector<Valor>& valores,
                       std::vector<Linha>* linhas) = 0;
  // Runs the query `sql` with $1, $2, ... bound to `valores` and gives each
  // row to `cada` as it comes, keeping none: memory stays flat whatever the
  // number of rows (an export of millions). Outside any transaction: a
  // server reads in one of its own, each step of it waiting as long as the
  // deadline (Prazo) given before the call allowed. Returns true, or false
  // with Erro() (the rows given before the failure stay given).
  virtual bool Percorre(const std::string& sql, const std::vector<Valor>& valores,
                        const Cada& cada) = 0;
  // Starts a transaction that will write. SQLite takes the write lock at once
  // (waiting for another writer as long as the connection's busy time allows),
  // so a transaction never fails halfway for want of it. Returns true, or false
  // with Erro().
  virtual bool ComecaEscrita() = 0;
  // Inside a transaction of ComecaEscrita: keeps every other connection that
  // would change the schema out until the transaction ends. SQLite's write
  // lock already does; PostgreSQL takes an advisory lock. Returns true, or
  // false with Erro().
  virtual bool TravaEsquema() = 0;
  // Whether the table `nome` exists, in `*tem` (never null). Returns true, or
  // false with Erro() when the catalogue could not be read.
  virtual bool TemTabela(const std::string& nome, bool* tem) = 0;
  // Whether the database is a PostgreSQL server (a schema step of its own,
  // EsquemaHistorico) rather than a file.
  virtual bool Servidor() const { return false; }
  // False once the connection broke (a server that stopped or became
  // unreachable): it is then of no more use. A file's connection never breaks.
  virtual bool Viva() const { return true; }
  // Whether the last failure was the database refusing the statement itself
  // (a value it cannot take, a rule of the table, a right the role lacks) on
  // a connection that still works: the same statement would be refused
  // again. False for a lost connection, a lock or a time-out, which may pass.
  virtual bool Recusou() const { return false; }
  // Whether the last failure was a time limit: the deadline of Prazo, or the
  // server's own for a statement or a lock.
  virtual bool Esgotou() const { return false; }
  // Every wait on a server from now on ends by `prazo`. A file's connection
  // keeps its own wait for the write lock (ConexaoSQLite::ESPERA_TRAVA_MS).
  virtual void Prazo(Relogio::time_point prazo) { (void)prazo; }
  // What the last failure was, on one line, in the engine's words.
  virtual std::string Erro() const = 0;
};

#endif
