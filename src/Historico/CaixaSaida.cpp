#include "CaixaSaida.h"

#include <cstdlib>

#include "ConexaoBanco.h"
#include "TabelaAcoes.h"
#include "TransacaoBanco.h"

bool CaixaSaida::Prepara(ConexaoBanco& local) {
  return local.Executa("CREATE TABLE IF NOT EXISTS a_enviar (id TEXT PRIMARY KEY)");
}

bool CaixaSaida::Guarda(ConexaoBanco& local, const std::string& id) {
  return local.Executa("INSERT INTO a_enviar (id) VALUES ($1) ON CONFLICT (id) DO NOTHING", {id},
                       nullptr);
}

bool CaixaSaida::Pendentes(ConexaoBanco& local, size_t n, std::vector<AcaoHistorico>* acoes) {
  return TabelaAcoes::Seleciona(local,
                                "WHERE id IN (SELECT id FROM a_enviar) ORDER BY " +
                                    TabelaAcoes::Ordem(false) + " LIMIT " + std::to_string(n),
                                {}, acoes);
}

bool CaixaSaida::Retira(ConexaoBanco& local, const std::vector<AcaoHistorico>& acoes) {
  TransacaoBanco transacao(local);
  if (!transacao.Comecou()) return false;
  for (const AcaoHistorico& acao : acoes) {
    if (!local.Executa("DELETE FROM a_enviar WHERE id = $1", {acao.id}, nullptr)) return false;
  }
  return transacao.Confirma();
}

bool CaixaSaida::Conta(ConexaoBanco& local, long long* n) {
  std::vector<ConexaoBanco::Linha> linhas;
  if (!local.Executa("SELECT count(*) FROM a_enviar", {}, &linhas)) return false;
  *n = linhas.empty() || !linhas[0][0] ? 0 : std::strtoll(linhas[0][0]->c_str(), nullptr, 10);
  return true;
}
