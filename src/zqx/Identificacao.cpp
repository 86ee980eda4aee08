#include "Identificacao.h"

#include <memory>

#include "AcaoHistorico.h"
#include "CodigoSaida.h"
#include "GruposMonitor.h"
#include "Sessao.h"
#include "grupocomandoups.h"

int Identificacao::Le(Sessao& sessao, std::ostream& erro, AcaoHistorico& acao,
                      std::optional<RegistroStatus>* registro) {
  const std::unique_ptr<GrupoComandoUPS> consulta(GruposMonitor::Consulta());
  const int codigo = sessao.Conclusao(sessao.Executa(*consulta), "à consulta", erro);
  if (codigo != SAIDA_OK) return codigo;
  registro->emplace(GruposMonitor::RegistroLido(*consulta));
  acao.Antes(AcaoHistorico::Identidade::De(**registro));
  return SAIDA_OK;
}
