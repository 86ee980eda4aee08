#include "EsquemaHistorico.h"

#include <cstdlib>
#include <iterator>

#include "ConexaoBanco.h"
#include "TransacaoBanco.h"

namespace {

// Step N takes a database from version N - 1 to N. Written once, never
// changed: a later change is a new step.
const char* const PASSOS[] = {
    // 1
    "CREATE TABLE esquema (versao INTEGER NOT NULL);"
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
    // 2
    "CREATE INDEX acoes_serie ON acoes (serie, inicio);"
    "CREATE INDEX acoes_serie_depois ON acoes (serie_depois, inicio);"
    "CREATE INDEX acoes_inicio ON acoes (inicio)",
    // 3
    "ALTER TABLE acoes ADD COLUMN sequencia INTEGER NOT NULL DEFAULT 0;"
    "CREATE INDEX acoes_estacao_sequencia ON acoes (estacao, sequencia)",
};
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

}  // namespace

int EsquemaHistorico::Versao(ConexaoBanco& conexao, int* versao, std::string* erro) {
  bool tem = false;
  if (!conexao.TemTabela("esquema", &tem)) return Falha(conexao, erro);
  *versao = 0;
  if (!tem) return ESQUEMA_OK;
  std::vector<ConexaoBanco::Linha> linhas;
  if (!conexao.Executa("SELECT max(versao) FROM esquema", {}, &linhas)) return Falha(conexao, erro);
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
    if (!conexao.Executa(PASSOS[passo - 1])) return Falha(conexao, erro);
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
  for (const char* passo : PASSOS) {
    std::string texto = passo;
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
