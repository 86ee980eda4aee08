/*
 * Builds the JSON objects that describe an action's request and its confirmed result, one builder
 * per shape, from plain values or from the program's own package, status and profile objects. The
 * builders keep no state and may be called in any order. Member order is part of the result, since
 * ordered_json keeps insertion order. PedidoEmOrdem relies on this: it runs the request builders
 * with dummy arguments just to learn their key order, so a member added to a builder is put in
 * place there too.
 */
#include "ConteudoAcao.h"

#include "AcaoHistorico.h"
#include "AplicacaoPerfil.h"
#include "Bootloader.h"
#include "PedidoAjuste.h"
#include "PerfilAjustes.h"
#include "RegistroStatus.h"

using Json = nlohmann::ordered_json;

Json ConteudoAcao::PedidoEmOrdem(const std::string& comando, const Json& pedido) {
  // Without this return an array would come out as an object keyed "0", "1", since items() names
  // array elements by index.
  if (!pedido.is_object()) return pedido;
  // The builder's own members, from the builder itself.
  Json modelo = Json::object();
  // Only the keys of `modelo` are used, never its values. A kind not matched here leaves it empty,
  // and the request keeps its own order.
  if (comando == AcaoHistorico::STATUS) modelo = PedidoStatus(false);
  if (comando == AcaoHistorico::SET) modelo = PedidoAjuste(std::string(), std::string());
  if (comando == AcaoHistorico::FLASH) {
    modelo = PedidoAtualizacao(std::string(), nullptr, false, std::string());
  }
  if (comando == AcaoHistorico::RUN) modelo = PedidoScript(std::string(), false);
  if (comando == AcaoHistorico::PACOTE) modelo = PedidoPacote(std::string(), 0, 0, 0, std::string());
  if (comando == AcaoHistorico::PERFIL) modelo = PedidoPerfil(std::string(), std::string());
  Json emOrdem = Json::object();
  for (const auto& membro : modelo.items()) {
    const auto achado = pedido.find(membro.key());
    // A member the request lacks is not added, so an absent one stays distinct from null. For SET,
    // {"x", "valor", "ajuste"} becomes {"ajuste", "valor", "x"}.
    if (achado != pedido.end()) emOrdem[membro.key()] = *achado;
  }
  for (const auto& membro : pedido.items()) {
    if (!emOrdem.contains(membro.key())) emOrdem[membro.key()] = membro.value();
  }
  return emOrdem;
}

Json ConteudoAcao::PedidoStatus(bool medicoes) { return {{"medicoes", medicoes}}; }

Json ConteudoAcao::PedidoAjuste(const std::string& ajuste, const std::string& valor) {
  // Json() is null: the key is written even without a value.
  return {{"ajuste", ajuste}, {"valor", valor.empty() ? Json() : Json(valor)}};
}

Json ConteudoAcao::PedidoAjuste(const AcoesAjuste::Linha& linha, const AcoesAjuste::Valor& valor) {
  return PedidoAjuste(linha.nome, ::PedidoAjuste::ArgumentoDoValor(linha, valor));
}

Json ConteudoAcao::AjusteConfirmado(const std::string& valor) { return {{"valor", valor}}; }

Json ConteudoAcao::PedidoAtualizacao(const std::string& pacote, const Bootloader* conteudo,
                                     bool semHabilitar, const std::string& chave) {
  // The getters are called only on a loaded package; otherwise the three keys stay, with null.
  const bool lido = conteudo != nullptr && conteudo->Carregado();
  return {{"pacote", pacote},
          {"modelo", lido ? Json(conteudo->getModelo()) : Json()},
          {"hardware", lido ? Json(conteudo->getHardware()) : Json()},
          {"firmware", lido ? Json(conteudo->getFirmware()) : Json()},
          {"semHabilitar", semHabilitar},
          {"chave", chave.empty() ? Json() : Json(chave)}};
}

Json ConteudoAcao::AtualizacaoConfirmada(int linhas, const RegistroStatus* final) {
  return {{"linhas", linhas},
          {"versaoFirmware", final ? Json(final->VersaoFirmware()) : Json()}};
}

Json ConteudoAcao::PedidoScript(const std::string& script, bool continua) {
  return {{"script", script}, {"continua", continua}};
}

Json ConteudoAcao::PedidoPacote(const std::string& imagem, int modelo, int hardware, int firmware,
                                const std::string& pacote) {
  return {{"imagem", imagem},
          {"modelo", modelo},
          {"hardware", hardware},
          {"firmware", firmware},
          {"pacote", pacote}};
}

Json ConteudoAcao::PacoteConfirmado(int linhas) { return {{"linhas", linhas}}; }

Json ConteudoAcao::PedidoPerfil(const std::string& operacao, const std::string& perfil) {
  return {{"operacao", operacao}, {"perfil", perfil}};
}

Json ConteudoAcao::PerfilSalvo(const PerfilAjustes& perfil) {
  // Keyed by name: if a name came twice, the later value would replace the earlier.
  Json ajustes = Json::object();
  // ::PedidoAjuste: inside the class the name is its SET method.
  for (const ::PedidoAjuste& a : perfil.Ajustes()) ajustes[a.Nome()] = a.Argumento();
  return {{"ajustes", ajustes}};
}

Json ConteudoAcao::PerfilAplicado(const AplicacaoPerfil& aplicacao) {
  // An array keeps one entry per change, in the order of Mudancas().
  Json ajustes = Json::array();
  for (const AplicacaoPerfil::Mudanca& m : aplicacao.Mudancas()) {
    ajustes.push_back({{"ajuste", m.ajuste.Nome()},
                       {"pedido", m.ajuste.Argumento()},
                       {"antes", m.antes.utf8_string()},
                       {"depois", m.depois.utf8_string()},
                       {"resultado", AplicacaoPerfil::TextoEstado(m.estado).utf8_string()}});
  }
  return {{"ajustes", ajustes}};
}
