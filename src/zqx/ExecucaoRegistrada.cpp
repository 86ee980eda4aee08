/*
 * Maps the parsed command to a history type, opens the action and its history together, and closes
 * them in one fixed order.
 */
#include "ExecucaoRegistrada.h"

#include <string>

#include "LinhaComandoZqx.h"
#include "TextoJson.h"

namespace {

const char* Tipo(Pedido::Comando comando) {
  switch (comando) {
    case Pedido::STATUS: return AcaoHistorico::STATUS;
    case Pedido::SET: return AcaoHistorico::SET;
    case Pedido::FLASH: return AcaoHistorico::FLASH;
    case Pedido::RUN: return AcaoHistorico::RUN;
    case Pedido::PERFIL_SALVAR:
    case Pedido::PERFIL_APLICAR: return AcaoHistorico::PERFIL;
    // Commands without a case, pacote criar among them, get PACOTE.
    default: break;
  }
  return AcaoHistorico::PACOTE;
}

}  // namespace

// argumentos[0] is the port except for pacote criar, where it is the image, so an empty text is
// passed instead.
ExecucaoRegistrada::ExecucaoRegistrada(const Pedido& pedido, std::ostream& s, std::ostream& e)
    : json(pedido.json),
      saida(s),
      erro(e),
      mensagens(e),
      erroLido(&mensagens),
      acao(Tipo(pedido.comando),
           pedido.comando == Pedido::PACOTE_CRIAR ? std::string() : pedido.argumentos[0]),
      historico(Historico::Resolve(pedido.historico), PROGRAMA) {}

int ExecucaoRegistrada::Conclui(int codigo) {
  // Pushes out anything still buffered before Frases reads the sentences.
  erroLido.flush();
  acao.Conclui(codigo, mensagens.Frases());
  historico.Registra(acao);
  if (json) saida << TextoJson::De(Objeto(acao)) << '\n' << std::flush;
  historico.Encerra();
  // Asked for only after Encerra, so a problem met while closing can be told too.
  const std::string aviso = historico.TomaAviso();
  if (!aviso.empty()) erro << "zqx: aviso: " << aviso << '\n';
  return codigo;
}

nlohmann::ordered_json ExecucaoRegistrada::Objeto(const AcaoHistorico& acao) {
  nlohmann::ordered_json objeto = nlohmann::ordered_json::object();
  if (acao.comando == AcaoHistorico::STATUS && acao.confirmado.is_object()) {
    objeto = acao.confirmado;
  }
  const nlohmann::ordered_json comum = acao.Objeto();
  // Copied last, so a field of the common object replaces a report field of the same name.
  for (const auto& campo : comum.items()) objeto[campo.key()] = campo.value();
  return objeto;
}
