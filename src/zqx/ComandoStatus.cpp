#include "ComandoStatus.h"

#include <memory>

#include "CodigoSaida.h"
#include "GruposMonitor.h"
#include "LinhaComandoZqx.h"
#include "Medicoes.h"
#include "RegistroStatus.h"
#include "RelatorioStatus.h"
#include "Sessao.h"
#include "grupocomandoups.h"

int ComandoStatus::Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro) {
  std::unique_ptr<Sessao> sessao = Sessao::Abre(pedido.argumentos[0], erro);
  if (!sessao) return SAIDA_PORTA;
  const std::unique_ptr<GrupoComandoUPS> consulta(GruposMonitor::Consulta());
  int codigo = sessao->Conclusao(sessao->Executa(*consulta), "à consulta", erro);
  if (codigo != SAIDA_OK) return codigo;
  const RegistroStatus registro = GruposMonitor::RegistroLido(*consulta);
  RelatorioStatus relatorio(registro, registro.TextoModelo());
  if (pedido.medicoes) {
    const std::unique_ptr<GrupoComandoUPS> medicao(GruposMonitor::Medicao());
    codigo = sessao->Conclusao(sessao->Executa(*medicao), "à leitura das medições", erro);
    if (codigo != SAIDA_OK) return codigo;
    relatorio.AdicionaMedicoes(GruposMonitor::MedicoesLidas(*medicao));
  }
  saida << (pedido.json ? relatorio.Json() : relatorio.Texto());
  return SAIDA_OK;
}
