#include "EsquemaHistorico.h"

#include <cstdlib>
#include <iterator>

#include "ConexaoBanco.h"
#include "TransacaoBanco.h"

namespace {

// Step N takes a database from version N - 1 to N: the same SQL for both
// engines, or a server's own where it has types a file has not. Written
// once, never changed: a later change is a new step.
struct Passo {
  const char* sql;
  // On a PostgreSQL server instead of `sql`; null: `sql`.
  const char* servidor;
};

const Passo PASSOS[] = {
    // 1
    {"CREATE TABLE esquema (versao INTEGER NOT NULL);"
     "CREATE TABLE acoes ("
     " id TEXT PRIMARY KEY,"
     " estacao TEXT NOT NULL,"
     " programa TEXT NOT NULL,"
     " comando TEXT NOT NULL,"
     " porta TEXT,"
     " serie TEXT,"
     " modelo INTEGER,"
     " hardware INTEGER,"
     " firmware INTEGER,"
     " serie_depois TEXT,"
     " modelo_depois INTEGER,"
     " hardware_depois INTEGER,"
     " firmware_depois INTEGER,"
     " pedido TEXT,"
     " confirmado TEXT,"
     " resultado TEXT NOT NULL,"
     " codigo INTEGER NOT NULL,"
     " mensagem TEXT,"
     " inicio TEXT NOT NULL,"
     " duracao_ms INTEGER NOT NULL)",
     nullptr},
    // 2
    {"CREATE INDEX acoes_serie ON acoes (serie, inicio);"
     "CREATE INDEX acoes_serie_depois ON acoes (serie_depois, inicio);"
     "CREATE INDEX acoes_inicio ON acoes (inicio)",
     nullptr},
    // 3
    {"ALTER TABLE acoes ADD COLUMN sequencia INTEGER NOT NULL DEFAULT 0;"
     "CREATE INDEX acoes_estacao_sequencia ON acoes (estacao, sequencia)",
     nullptr},
    // 4: a file has nothing to do (its TEXT is every text, and its instants
    // sort as text). A server's rewrite keeps every row as it reads back:
    // the ids were always RFC 4122 text, the starts ISO 8601 in UTC; a
    // "pedido" or "confirmado" that is no JSON (a row written by hand) was
    // always read as the JSON string holding it, and becomes that string.
    // One value the new type cannot take (an id or a start typed by hand)
    // fails the whole step, naming it, and leaves the table as it was.
    {"",
     "CREATE FUNCTION pg_temp.zqx_jsonb(texto text) RETURNS jsonb LANGUAGE plpgsql AS "
     "'BEGIN RETURN texto::jsonb; EXCEPTION WHEN others THEN RETURN to_jsonb(texto); END';"
     "ALTER TABLE acoes"
     " ALTER COLUMN id TYPE uuid USING id::uuid,"
     " ALTER COLUMN inicio TYPE timestamptz USING inicio::timestamptz,"
     " ALTER COLUMN pedido TYPE jsonb USING pg_temp.zqx_jsonb(pedido),"
     " ALTER COLUMN confirmado TYPE jsonb USING pg_temp.zqx_jsonb(confirmado);"
     "DROP FUNCTION pg_temp.zqx_jsonb(text)"},
};
// Keeps PASSOS[passo - 1] within the table for every version up to VERSAO; adding a step without
// raising VERSAO, or the reverse, does not compile.
static_assert(std::size(PASSOS) == EsquemaHistorico::VERSAO, "one step per version");

int Falha(const ConexaoBanco& conexao, std::string* erro) {
  *erro = conexao.Erro();
  return EsquemaHistorico::ESQUEMA_FALHOU;
}

int MaisNovo(int versao, int ate, std::string* erro) {
  *erro = "esquema versão " + std::to_string(versao) + ", este programa conhece até a " +
          std::to_string(ate);
  return EsquemaHistorico::ESQUEMA_MAIS_NOVO;
}

// The SQL of `passo` on `conexao`'s engine.
const char* Sql(const Passo& passo, bool servidor) {
  return servidor && passo.servidor ? passo.servidor : passo.sql;
}

}  // namespace

int EsquemaHistorico::Versao(ConexaoBanco& conexao, int* versao, std::string* erro) {
  bool tem = false;
  if (!conexao.TemTabela("esquema", &tem)) return Falha(conexao, erro);
  *versao = 0;
  // Without the table the query below would fail, so a new database is reported as version 0 here.
  if (!tem) return ESQUEMA_OK;
  std::vector<ConexaoBanco::Linha> linhas;
  if (!conexao.Executa("SELECT max(versao) FROM esquema", {}, &linhas)) return Falha(conexao, erro);
  // max() over an empty table gives one row holding null, which leaves the version at 0.
  if (!linhas.empty() && linhas[0][0]) *versao = std::atoi(linhas[0][0]->c_str());
  return ESQUEMA_OK;
}

int EsquemaHistorico::Migra(ConexaoBanco& conexao, std::string* erro, int ate) {
  int versao = 0;
  if (Versao(conexao, &versao, erro) != ESQUEMA_OK) return ESQUEMA_FALHOU;
  if (versao == ate) return ESQUEMA_OK;
  if (versao > ate) return MaisNovo(versao, ate, erro);
  TransacaoBanco transacao(conexao);
  if (!transacao.Comecou() || !conexao.TravaEsquema()) return Falha(conexao, erro);
  // Another program may have migrated while this one waited for the lock.
  if (Versao(conexao, &versao, erro) != ESQUEMA_OK) return ESQUEMA_FALHOU;
  if (versao > ate) return MaisNovo(versao, ate, erro);
  for (int passo = versao + 1; passo <= ate; ++passo) {
    const char* sql = Sql(PASSOS[passo - 1], conexao.Servidor());
    if (*sql != '\0' && !conexao.Executa(sql)) {
      // A server that will not be moved on (a role that may only read and
      // insert, a row the new types cannot hold) but whose columns already
      // take ours is written to as it is.
      const bool recusou = conexao.Recusou();
      Falha(conexao, erro);
      return recusou && versao >= VERSAO_COLUNAS ? ESQUEMA_ANTIGO : ESQUEMA_FALHOU;
    }
  }
  if (!conexao.Executa("DELETE FROM esquema") ||
      !conexao.Executa("INSERT INTO esquema (versao) VALUES ($1)", {std::to_string(ate)},
                       nullptr) ||
      !transacao.Confirma()) {
    return Falha(conexao, erro);
  }
  return ESQUEMA_OK;
}

std::string EsquemaHistorico::ScriptDba(const std::string& papel) {
  std::string sql =
      "-- The station history's tables, version " + std::to_string(VERSAO) +
      ", as zqx makes them.\n-- psql -v ON_ERROR_STOP=1 -d zqx -f <this file>\nBEGIN;\n";
  for (const Passo& passo : PASSOS) {
    std::string texto = Sql(passo, true);
    if (texto.empty()) continue;
    for (size_t p = 0; (p = texto.find(';', p)) != std::string::npos; p += 2) texto.replace(p, 1, ";\n");
    sql += texto + ";\n";
  }
  sql += "INSERT INTO esquema (versao) VALUES (" + std::to_string(VERSAO) + ");\n";
  sql += "-- The stations' role: reads and inserts only; set its password with\n"
         "-- ALTER ROLE " + papel + " PASSWORD '...'; or let a .pgpass or a certificate log it in.\n"
         "CREATE ROLE " + papel + " LOGIN;\n"
         "GRANT USAGE ON SCHEMA public TO " + papel + ";\n"
         "GRANT SELECT ON esquema TO " + papel + ";\n"
         "GRANT SELECT, INSERT ON acoes TO " + papel + ";\n"
         "COMMIT;\n";
  return sql;
}
