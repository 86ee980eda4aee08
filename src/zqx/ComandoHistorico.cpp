/*
 * Fills a filter from the parsed options, resolves which history is meant, and writes the matching
 * actions to `saida` in one format, unless the reading fails and it ends with SAIDA_ARQUIVO.
 */
#include "ComandoHistorico.h"

#include <string>
#include <vector>

#include "CodigoSaida.h"
#include "ConsultaHistorico.h"
#include "LinhaComandoZqx.h"
#include "SaidaHistorico.h"

int ComandoHistorico::Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro) {
  FiltroHistorico filtro;
  filtro.serie = pedido.serie;
  filtro.desde = pedido.desde;
  filtro.ate = pedido.ate;
  const Historico::Destino destino = Historico::Resolve(pedido.historico);
  std::vector<AcaoHistorico> acoes;
  std::string aviso, problema;
  if (ConsultaHistorico::Lista(destino, filtro, &acoes, &aviso, &problema) !=
      ConsultaHistorico::CONSULTA_OK) {
    erro << "zqx: o histórico " << destino.arquivo << " não pôde ser lido: " << problema << "\n";
    return SAIDA_ARQUIVO;
  }
  if (!aviso.empty()) erro << "zqx: aviso: " << aviso << "\n";
  // LinhaComandoZqx::Le refuses --json together with --csv, so the order of these tests decides
  // nothing.
  saida << (pedido.json  ? SaidaHistorico::Json(acoes)
            : pedido.csv ? SaidaHistorico::Csv(acoes)
                         : SaidaHistorico::Texto(acoes));
  return SAIDA_OK;
}
