#include "ComandoScript.h"

#include <wx/xml/xml.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "AcaoHistorico.h"
#include "ArquivoXML.h"
#include "BufferResposta.h"
#include "CodigoSaida.h"
#include "ConteudoAcao.h"
#include "LinhaComandoZqx.h"
#include "ProtocoloUPS.h"
#include "RegistroStatus.h"
#include "Sessao.h"
#include "comandoups.h"
#include "grupocomandoups.h"
#include "respostaups.h"

namespace {

using Grupos = std::vector<std::unique_ptr<GrupoComandoUPS>>;

// The groups of the script, owned; empty when it gives none.
Grupos Carrega(const std::string& caminho) {
  Grupos grupos;
  std::unique_ptr<GrupoComandoUPSList> lista(
      GrupoComandoUPS::Load(wxString::FromUTF8(caminho.c_str())));
  for (GrupoComandoUPS* grupo : *lista) grupos.emplace_back(grupo);
  return grupos;
}

std::string Hex(const unsigned char* bytes, int n) {
  std::string texto;
  for (int i = 0; i < n; ++i) {
    char b[4];
    std::snprintf(b, sizeof b, i == 0 ? "%02X" : " %02X", bytes[i]);
    texto += b;
  }
  return texto;
}

// The device's identity from every status record among the replies of
// `grupo`: the first one read stands for the device before the script, the
// last one read so far for the device after it. A script sends no query of
// its own, so nothing but its own frames reaches the device.
void Identifica(const GrupoComandoUPS& grupo, AcaoHistorico& acao,
                std::optional<AcaoHistorico::Identidade>* ultima) {
  int posicao = 0;
  for (const ComandoUPS* c = grupo.PegaRaiz(); c != nullptr; c = c->PegaProximo(), ++posicao) {
    const RespostaUPS* resposta = grupo.PegaResposta(posicao);
    if (resposta == nullptr || resposta->PegaTipoResposta() != EST_ZQXRESP_OK) continue;
    *ultima = AcaoHistorico::Identidade::De(RegistroStatus(BufferResposta(resposta)));
    if (acao.antes.Vazia()) acao.Antes(**ultima);
  }
}

}  // namespace

int ComandoScript::GruposNoArquivo(const std::string& caminho) {
  const std::unique_ptr<wxXmlNode> raiz(CarregaRaizXML(wxString::FromUTF8(caminho.c_str())));
  if (!raiz || raiz->GetName() != "Teste") return 0;
  int n = 0;
  for (const wxXmlNode* no = raiz->GetChildren(); no != nullptr; no = no->GetNext()) {
    if (no->GetType() == wxXML_ELEMENT_NODE && no->GetName() == "Grupo") ++n;
  }
  return n;
}

std::string ComandoScript::DescreveFalha(const GrupoComandoUPS& grupo) {
  const int posicao = grupo.PegaPosicaoFalha();
  const ComandoUPS* comando = grupo.PegaRaiz();
  for (int i = 0; i < posicao && comando != nullptr; ++i) comando = comando->PegaProximo();
  if (comando == nullptr) return "nenhum comando executado";
  std::string texto =
      "comando " + std::to_string(posicao + 1) + " de " + std::to_string(grupo.TotalEtapas(0));
  if (!comando->PegaComentario().empty())
    texto += " (" + comando->PegaComentario().utf8_string() + ")";
  if (comando->PegaTamanho() > 0) {
    texto += ", quadro " + Hex(comando->PegaPacote(), comando->PegaTamanho());
  }
  return texto + ", esperava a resposta " + std::to_string(comando->PegaRespostaEsperada());
}

int ComandoScript::Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                           AcaoHistorico& acao) {
  const std::string& caminho = pedido.argumentos[1];
  acao.pedido = ConteudoAcao::PedidoScript(caminho, pedido.continua);
  const Grupos grupos = Carrega(caminho);
  const int noArquivo = GruposNoArquivo(caminho);
  if (grupos.empty() || static_cast<int>(grupos.size()) < noArquivo) {
    erro << "zqx: o script " << caminho
         << (grupos.empty() ? " não pôde ser lido ou não tem grupos"
                            : " tem " + std::to_string(noArquivo) + " grupos, mas só os " +
                                  std::to_string(grupos.size()) +
                                  " primeiros puderam ser lidos (um grupo sem comandos ou um "
                                  "comando com Tamanho fora de -1 a 128)")
         << "; nada foi enviado\n";
    return SAIDA_ARQUIVO;
  }
  std::unique_ptr<Sessao> sessao = Sessao::Abre(pedido.argumentos[0], erro);
  if (!sessao) return SAIDA_PORTA;
  const size_t total = grupos.size();
  size_t passaram = 0;
  nlohmann::ordered_json resultados = nlohmann::ordered_json::array();
  std::optional<AcaoHistorico::Identidade> ultima;
  // The first group that failed ("2/3 (Limiar 120 V)") and how many did.
  std::string primeiraFalha;
  size_t falharam = 0;
  const auto conclui = [&](int codigo) {
    if (ultima) acao.Depois(*ultima);
    acao.confirmado = {{"grupos", total}, {"passaram", passaram}, {"resultados", resultados}};
    return codigo;
  };
  for (size_t i = 0; i < total; ++i) {
    GrupoComandoUPS& grupo = *grupos[i];
    const std::string titulo = grupo.PegaComentario().utf8_string();
    saida << "Grupo " << i + 1 << "/" << total << ": " << titulo << ": " << std::flush;
    const int resultado = sessao->Executa(grupo);
    Identifica(grupo, acao, &ultima);
    if (resultado == Sessao::INTERROMPIDO) {
      saida << "interrompido\n";
      return conclui(sessao->Conclusao(resultado, std::string(), erro));
    }
    if (resultado == CMDUPS_PASSOU) {
      ++passaram;
      resultados.push_back({{"grupo", titulo}, {"passou", true}});
      saida << "passou\n";
      continue;
    }
    const std::string falha = DescreveFalha(grupo);
    if (falharam++ == 0) {
      primeiraFalha = std::to_string(i + 1) + "/" + std::to_string(total) + " (" + titulo + ")";
    }
    resultados.push_back({{"grupo", titulo}, {"passou", false}, {"falha", falha}});
    saida << "FALHOU no " << falha << "\n";
    if (!pedido.continua) break;
  }
  saida << passaram << " de " << total << " grupos passaram\n";
  if (passaram == total) return conclui(SAIDA_OK);
  erro << "zqx: o script " << caminho << " falhou no grupo " << primeiraFalha;
  if (falharam > 1) erro << " e em mais " << falharam - 1;
  erro << "\n";
  return conclui(SAIDA_DISPOSITIVO);
}
