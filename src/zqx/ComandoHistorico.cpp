/*
 * Prints the history's actions that match the request's filters, as text, CSV or JSON. Percorre
 * hands over one row at a time and the writer puts it out at once, so no full result is held here
 * and rows may already be out when a read fails. Warnings and errors go to the other stream.
 */
#include "ComandoHistorico.h"

#include <wx/filefn.h>

#include <string>

#include "CodigoSaida.h"
#include "ConsultaHistorico.h"
#include "LinhaComandoZqx.h"
#include "SaidaHistorico.h"

int ComandoHistorico::Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro) {
  FiltroHistorico filtro;
  filtro.serie = pedido.serie;
  filtro.desde = pedido.desde;
  filtro.ate = pedido.ate;
  filtro.estacao = pedido.estacao;
  filtro.comando = pedido.comandoFiltrado;
  filtro.resultado = pedido.resultado;
  filtro.limite = pedido.limite;
  const Historico::Destino destino = Historico::Resolve(pedido.historico);
  // Without a server the file is the whole history: a name that finds no
  // file is a mistake to say, not an empty history.
  if (destino.servidor.empty() && !wxFileExists(wxString::FromUTF8(destino.arquivo.c_str()))) {
    erro << "zqx: o histórico " << destino.arquivo << " não existe\n";
    return SAIDA_ARQUIVO;
  }
  // JSON wins when both json and csv are set.
  SaidaHistorico escrita(pedido.json  ? SaidaHistorico::JSON
                         : pedido.csv ? SaidaHistorico::CSV
                                      : SaidaHistorico::TEXTO,
                         saida, pedido.separador);
  std::string aviso, problema;
  const int lido = ConsultaHistorico::Percorre(
      destino, filtro,
      [&escrita](const ConexaoBanco::Linha& linha) {
        // Returning true after each row asks for the next one.
        escrita.Escreve(linha);
        return true;
      },
      &aviso, &problema);
  // Called before the result is checked, so the output is ended even after a failed read.
  escrita.Termina();
  if (!aviso.empty()) erro << "zqx: aviso: " << aviso << "\n";
  if (lido != ConsultaHistorico::CONSULTA_OK) {
    erro << "zqx: o histórico " << destino.arquivo << " não pôde ser lido: " << problema << "\n";
    return SAIDA_ARQUIVO;
  }
  // No match is still a success, told on `erro` to keep the message out of the formatted output.
  if (escrita.Escritas() == 0) erro << "zqx: nenhuma ação no histórico com esses critérios\n";
  return SAIDA_OK;
}
