// The history's tables, one list of versions for SQLite and PostgreSQL alike,
// and the move of a database from the version it holds to the one this
// program knows. Every program that opens a history for writing migrates it
// first; a database a newer program already moved on is left alone.
//
// The version lives in the table "esquema" (one row, "versao"); a database
// without it is at version 0, empty.
#ifndef ZQX_HISTORICO_ESQUEMAHISTORICO_H
#define ZQX_HISTORICO_ESQUEMAHISTORICO_H

#include <string>

class ConexaoBanco;

class EsquemaHistorico {
 public:
  // The version this program writes:
  //   1  the table of actions "acoes" and the table "esquema";
  //   2  indexes on the serial numbers and on the start, for the two ways the
  //      history is read: a device's actions and a day's;
  //   3  the station's sequence of each action ("sequencia"), the order in
  //      which a station wrote its actions: it orders the actions that
  //      started in the same millisecond (rows of earlier versions hold 0);
  //   4  on a PostgreSQL server, the types a plant's DBA expects: "id" uuid,
  //      "inicio" timestamptz, "pedido" and "confirmado" jsonb (a file keeps
  //      TEXT). The server gives them back in the texts a file holds
  //      (ConexaoPostgres), so no reader tells the two apart, except that
  //      jsonb keeps an object's members in an order of its own.
  // A new version is one more step at the end of the list in
  // EsquemaHistorico.cpp.
  static constexpr int VERSAO = 4;
  // The oldest version whose columns take every row this program writes.
  static constexpr int VERSAO_COLUNAS = 3;

  enum {
    ESQUEMA_OK = 0,
    ESQUEMA_FALHOU = -1,     // the database could not be read or changed
    ESQUEMA_MAIS_NOVO = -2,  // its version is above the one asked for
    // The database refused a step (a role that may not alter the tables, a
    // row the step cannot convert) while at VERSAO_COLUNAS or later: it
    // stays at its version, which takes this program's rows as they are.
    ESQUEMA_ANTIGO = -3,
  };

  // The version of the database on `conexao` in `*versao` (0 for a database
  // without the history's tables). Reads only. Returns ESQUEMA_OK, or
  // ESQUEMA_FALHOU with `*erro` (never null).
  static int Versao(ConexaoBanco& conexao, int* versao, std::string* erro);
  // Brings the database to version `ate` (VERSAO unless a test asks for an
  // older one), applying each missing version's step in order inside one
  // transaction with the schema lock, so two programs migrating at once apply
  // each step once. A database already there is only read. Returns ESQUEMA_OK,
  // ESQUEMA_MAIS_NOVO (its version, in `*erro`, is above `ate`: nothing is
  // changed), ESQUEMA_ANTIGO with the database's refusal in `*erro`, or
  // ESQUEMA_FALHOU with `*erro` (never null); a migration that does not end
  // in ESQUEMA_OK changes nothing.
  static int Migra(ConexaoBanco& conexao, std::string* erro, int ate = VERSAO);
  // The SQL a plant's DBA runs with psql on an empty database instead of
  // letting the first station make the tables: every step as a server
  // takes it, in one transaction, the version's row, and the role `papel` (made without a
  // password, which the DBA then sets) that may only read the tables and
  // insert actions, which is all a station at this version needs.
  static std::string ScriptDba(const std::string& papel);
  // The stations' role in `zqx historico esquema`'s script.
  static constexpr const char* PAPEL_ESTACAO = "zqx_estacao";
};

#endif
