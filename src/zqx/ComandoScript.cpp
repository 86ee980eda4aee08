#include "ComandoScript.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "AcaoHistorico.h"
#include "BufferResposta.h"
#include "CodigoSaida.h"
#include "ConteudoAcao.h"
#include "LinhaComandoZqx.h"
#include "ProtocoloUPS.h"
#include "RegistroStatus.h"
#include "Sessao.h"
#include "ComandoUPS.h"
#include "GrupoComandoUPS.h"
#include "Log.h"
#include "RespostaUPS.h"

namespace {

using Grupos = std::vector<std::unique_ptr<GrupoComandoUPS>>;

// The groups of the script, owned; empty when it gives none. `*recusa`: where
// and why the reading stopped before the end (GrupoComandoUPS::Load).
Grupos Carrega(const std::string& caminho, wxString* recusa) {
  Grupos grupos;
  std::unique_ptr<GrupoComandoUPSList> lista(
      GrupoComandoUPS::Load(wxString::FromUTF8(caminho.c_str()), recusa));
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

// What the groups run so far gave, for the summary and the history.
struct Placar {
  explicit Placar(size_t t) : total(t) {}

  void Passou(const std::string& titulo) {
    ++passaram;
    resultados.push_back({{"grupo", titulo}, {"passou", true}});
  }
  // Group `indice` (from 0) failed where `falha` says.
  void Falhou(size_t indice, const std::string& titulo, const std::string& falha) {
    if (falharam++ == 0) {
      primeiraFalha =
          std::to_string(indice + 1) + "/" + std::to_string(total) + " (" + titulo + ")";
    }
    resultados.push_back({{"grupo", titulo}, {"passou", false}, {"falha", falha}});
  }
  // Puts the results and the device's last identity in `acao`; returns `codigo`.
  int Conclui(int codigo, AcaoHistorico& acao) const {
    if (ultima) acao.Depois(*ultima);
    acao.confirmado = {{"grupos", total}, {"passaram", passaram}, {"resultados", resultados}};
    return codigo;
  }

  const size_t total;
  size_t passaram = 0;
  size_t falharam = 0;
  // "2/3 (Limiar 120 V)": the first group that failed.
  std::string primeiraFalha;
  nlohmann::ordered_json resultados = nlohmann::ordered_json::array();
  // The identity of the last status record read.
  std::optional<AcaoHistorico::Identidade> ultima;
};

}  // namespace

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
  return texto + ", " + grupo.MotivoFalha().utf8_string();
}

int ComandoScript::Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                           AcaoHistorico& acao) {
  const std::string& caminho = pedido.argumentos[1];
  acao.pedido = ConteudoAcao::PedidoScript(caminho, pedido.continua);
  wxString recusa;
  Grupos grupos = Carrega(caminho, &recusa);
  // A script that would run only in part, or with a frame other than written,
  // is refused whole.
  if (grupos.empty() || !recusa.empty()) {
    const std::string motivo = recusa.empty() ? " não pôde ser lido ou não tem grupos"
                                              : ", " + recusa.utf8_string();
    erro << "zqx: o script " << caminho << motivo << "; nada foi enviado\n";
    RegistraLinha(wxString::FromUTF8("[ComandoScript]O script " + caminho + motivo +
                                     "; nada foi enviado"));
    return SAIDA_ARQUIVO;
  }
  std::unique_ptr<Sessao> sessao = Sessao::Abre(pedido.argumentos[0], erro);
  if (!sessao) return SAIDA_PORTA;
  Placar placar(grupos.size());
  for (size_t i = 0; i < placar.total; ++i) {
    const std::string titulo = grupos[i]->PegaComentario().utf8_string();
    saida << "Grupo " << i + 1 << "/" << placar.total << ": " << titulo << ": " << std::flush;
    // The controller owns the group while it runs and hands it back at its
    // end; a group dropped on Ctrl-C is not read.
    sessao->Enlace().Executa(std::move(grupos[i]));
    const std::optional<Sessao::Efeito> resultado = sessao->Espera();
    if (!resultado) {
      saida << "interrompido\n";
      return placar.Conclui(sessao->Conclusao(resultado, std::string(), erro), acao);
    }
    Identifica(*resultado->grupo, acao, &placar.ultima);
    if (resultado->passou) {
      placar.Passou(titulo);
      saida << "passou\n";
      continue;
    }
    const std::string falha = DescreveFalha(*resultado->grupo);
    placar.Falhou(i, titulo, falha);
    saida << "FALHOU no " << falha << "\n";
    if (!pedido.continua) break;
  }
  saida << placar.passaram << " de " << placar.total << " grupos passaram\n";
  if (placar.passaram == placar.total) return placar.Conclui(SAIDA_OK, acao);
  erro << "zqx: o script " << caminho << " falhou no grupo " << placar.primeiraFalha;
  if (placar.falharam > 1) erro << " e em mais " << placar.falharam - 1;
  erro << "\n";
  return placar.Conclui(SAIDA_DISPOSITIVO, acao);
}
