/*
 * Saves a device's settings to a profile file and applies such a file to a device. Both commands
 * open a Sessao and read a status record first; saving builds the profile from that record, while
 * applying compares the profile with it and sends the differences through EnviaUmAUm. The history
 * entry is filled along the way, so a run that stops early keeps what it had reached.
 */
#include "ComandoPerfil.h"

#include <memory>
#include <optional>
#include <string>

#include "AcaoHistorico.h"
#include "AplicacaoPerfil.h"
#include "CodigoSaida.h"
#include "ConteudoAcao.h"
#include "Identificacao.h"
#include "LinhaComandoZqx.h"
#include "PerfilAjustes.h"
#include "RegistroStatus.h"
#include "Sessao.h"
#include "Log.h"

namespace {

std::string Utf8(const wxString& texto) { return texto.utf8_string(); }

// Argument 0 is the port and argument 1 the profile file; both must be present.
wxString Caminho(const Pedido& pedido) { return wxString::FromUTF8(pedido.argumentos[1].c_str()); }

// Sends the settings of `aplicacao` one by one, each answered before the
// next; a group that fails stops the sequence with its exit code.
int EnviaUmAUm(Sessao& sessao, AplicacaoPerfil& aplicacao, std::ostream& erro,
               AcaoHistorico& acao) {
  // Each setting taken from Proxima is closed by exactly one call to Resposta before the next is
  // asked for.
  while (const AplicacaoPerfil::Mudanca* m = aplicacao.Proxima()) {
    std::optional<Sessao::Efeito> resposta;
    const int codigo = sessao.Ajusta(m->ajuste, erro, &resposta);
    if (codigo != SAIDA_OK) {
      // A null record closes the pending setting as unanswered, so the report made by Aplica
      // afterwards includes it.
      aplicacao.Resposta(nullptr);
      return codigo;
    }
    // Done after every answer, so if the third setting fails the identity from the second has
    // already been handed over. The dereference relies on SAIDA_OK meaning that a record arrived.
    acao.Depois(AcaoHistorico::Identidade::De(*resposta->registro));
    aplicacao.Resposta(&*resposta->registro);
  }
  return SAIDA_OK;
}

// The settings the device did not take, said on `erro` and in the log as
// `zqx set` says one.
void AvisaRecusas(const AplicacaoPerfil& aplicacao, std::ostream& erro) {
  for (const AplicacaoPerfil::Mudanca& m : aplicacao.Mudancas()) {
    if (m.estado != AplicacaoPerfil::NAO_ACEITO) continue;
    const wxString frase = m.ajuste.NaoAceito(wxString::FromUTF8("mantém ") + m.depois);
    erro << "zqx: " << Utf8(frase) << "\n";
    RegistraLinha("[ComandoPerfil]", frase);
  }
}

}  // namespace

int ComandoPerfil::Salva(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                         AcaoHistorico& acao) {
  acao.pedido = ConteudoAcao::PedidoPerfil("salvar", pedido.argumentos[1]);
  std::unique_ptr<Sessao> sessao = Sessao::Abre(pedido.argumentos[0], erro);
  if (!sessao) return SAIDA_PORTA;
  std::optional<RegistroStatus> registro;
  const int codigo = Identificacao::Le(*sessao, erro, acao, &registro);
  if (codigo != SAIDA_OK) return codigo;
  const PerfilAjustes perfil = PerfilAjustes::DoRegistro(*registro);
  wxString falha;
  if (!perfil.Salva(Caminho(pedido), &falha)) {
    erro << "zqx: " << Utf8(falha) << "\n";
    return SAIDA_ARQUIVO;
  }
  acao.confirmado = ConteudoAcao::PerfilSalvo(perfil);
  for (const PedidoAjuste& ajuste : perfil.Ajustes()) {
    wxString mantido;
    // Called for the text it puts in mantido; the comparison result is not needed, since the
    // profile came from this same record.
    ajuste.Confere(*registro, &mantido);
    saida << Utf8(ajuste.Rotulo()) << ": " << Utf8(mantido) << "\n";
  }
  saida << "Perfil salvo em " << pedido.argumentos[1] << "\n";
  return SAIDA_OK;
}

int ComandoPerfil::Aplica(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                          AcaoHistorico& acao) {
  acao.pedido = ConteudoAcao::PedidoPerfil("aplicar", pedido.argumentos[1]);
  PerfilAjustes perfil;
  wxString recusa;
  if (!PerfilAjustes::Le(Caminho(pedido), &perfil, &recusa)) {
    erro << "zqx: " << Utf8(recusa) << "; nada foi enviado\n";
    return SAIDA_ARQUIVO;
  }
  std::unique_ptr<Sessao> sessao = Sessao::Abre(pedido.argumentos[0], erro);
  if (!sessao) return SAIDA_PORTA;
  std::optional<RegistroStatus> registro;
  int codigo = Identificacao::Le(*sessao, erro, acao, &registro);
  if (codigo != SAIDA_OK) return codigo;
  AplicacaoPerfil aplicacao(perfil, *registro);
  // The code is kept rather than returned at once: the history, the refusals and the line per
  // setting must come out even when the sequence stopped early.
  codigo = EnviaUmAUm(*sessao, aplicacao, erro, acao);
  acao.confirmado = ConteudoAcao::PerfilAplicado(aplicacao);
  AvisaRecusas(aplicacao, erro);
  for (const AplicacaoPerfil::Mudanca& m : aplicacao.Mudancas()) {
    saida << Utf8(AplicacaoPerfil::Linha(m)) << "\n";
  }
  // A failed exchange decides the exit code before refusals are considered, so an interruption is
  // not reported as SAIDA_DISPOSITIVO because of an earlier refused setting.
  if (codigo != SAIDA_OK) return codigo;
  return aplicacao.AlgumaRecusa() ? SAIDA_DISPOSITIVO : SAIDA_OK;
}
