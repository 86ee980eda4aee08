/*
 * Queries the device on one port for its status record and, when asked, its measurements, filling
 * the history record as the answers come; the text report is written only when everything asked
 * for has arrived.
 */
#include "ComandoStatus.h"

#include <memory>

#include "AcaoHistorico.h"
#include "CodigoSaida.h"
#include "ConteudoAcao.h"
#include "Identificacao.h"
#include "LinhaComandoZqx.h"
#include "RelatorioStatus.h"
#include "Sessao.h"

int ComandoStatus::Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                           AcaoHistorico& acao) {
  acao.pedido = ConteudoAcao::PedidoStatus(pedido.medicoes);
  std::unique_ptr<Sessao> sessao = Sessao::Abre(pedido.argumentos[0], erro);
  if (!sessao) return SAIDA_PORTA;
  std::optional<RegistroStatus> registro;
  int codigo = Identificacao::Le(*sessao, erro, acao, &registro);
  if (codigo != SAIDA_OK) return codigo;
  RelatorioStatus relatorio(*registro, registro->TextoModelo());
  // Stored before the poll, so that a failed poll still leaves the record's fields in `acao`.
  acao.confirmado = relatorio.Objeto();
  if (pedido.medicoes) {
    sessao->Enlace().Mede();
    const std::optional<Sessao::Efeito> medicao = sessao->Espera();
    codigo = sessao->Conclusao(medicao, PedidoAjuste::LEITURA_MEDICOES, erro);
    if (codigo != SAIDA_OK) return codigo;
    relatorio.AdicionaMedicoes(*medicao->medicoes);
    acao.confirmado = relatorio.Objeto();
  }
  saida << relatorio.Texto();
  return SAIDA_OK;
}
