#include "ComandoAjuste.h"

#include <memory>

#include "AcaoHistorico.h"
#include "CodigoSaida.h"
#include "ConteudoAcao.h"
#include "GruposMonitor.h"
#include "Identificacao.h"
#include "LinhaComandoZqx.h"
#include "PedidoAjuste.h"
#include "RegistroStatus.h"
#include "Sessao.h"
#include "GrupoComandoUPS.h"
#include "Log.h"

namespace {

// The device did not take the value: said on `erro` and in the log.
void NaoAceito(std::ostream& erro, const wxString& frase) {
  erro << "zqx: " << frase.utf8_string() << "\n";
  RegistraLinha("[ComandoAjuste]", frase);
}

// Reads the calibrated input once more and compares it with the voltage asked.
int ConfereMedicao(Sessao& sessao, const PedidoAjuste& ajuste, std::ostream& saida,
                   std::ostream& erro, AcaoHistorico& acao) {
  sessao.Enlace().Mede();
  const std::optional<Sessao::Efeito> medicao = sessao.Espera();
  const int codigo = sessao.Conclusao(medicao, PedidoAjuste::LEITURA_MEDICOES, erro);
  if (codigo != SAIDA_OK) return codigo;
  wxString lido;
  if (!ajuste.Confere(*medicao->medicoes, &lido)) {
    NaoAceito(erro, ajuste.NaoAceito(wxString::FromUTF8("a entrada lê ") + lido));
    return SAIDA_DISPOSITIVO;
  }
  acao.confirmado = ConteudoAcao::AjusteConfirmado(lido.utf8_string());
  saida << ajuste.Rotulo().utf8_string() << ": " << ajuste.TextoPedido().utf8_string()
        << " (a entrada lê " << lido.utf8_string() << ")\n";
  return SAIDA_OK;
}

int ConfereRegistro(const RegistroStatus& registro, const PedidoAjuste& ajuste, std::ostream& saida,
                    std::ostream& erro, AcaoHistorico& acao) {
  wxString mantido;
  if (!ajuste.Confere(registro, &mantido)) {
    NaoAceito(erro, ajuste.NaoAceito(wxString::FromUTF8("mantém ") + mantido));
    return SAIDA_DISPOSITIVO;
  }
  acao.confirmado = ConteudoAcao::AjusteConfirmado(mantido.utf8_string());
  saida << ajuste.Rotulo().utf8_string() << ": " << mantido.utf8_string()
        << " (confirmado pelo dispositivo)\n";
  return SAIDA_OK;
}

}  // namespace

int ComandoAjuste::Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                           AcaoHistorico& acao) {
  PedidoAjuste ajuste;
  std::string problema;
  const std::string valor = pedido.argumentos.size() > 2 ? pedido.argumentos[2] : std::string();
  acao.pedido = ConteudoAcao::PedidoAjuste(pedido.argumentos[1], valor);
  if (ajuste.Le(pedido.argumentos[1], valor, &problema) != PedidoAjuste::Resultado::AJUSTE_OK) {
    erro << "zqx: " << problema << "\n";
    return SAIDA_USO;
  }
  // A value taken is recorded as the window records it ("ativar" for
  // "Ativar"); one refused above, as typed.
  acao.pedido = ConteudoAcao::PedidoAjuste(AcoesAjuste::Da(ajuste.Acao()), ajuste.Valor());
  // The frame is built before the port opens: a value its builder refuses
  // sends nothing.
  if (!std::unique_ptr<GrupoComandoUPS>(GruposMonitor::Ajuste(ajuste.Acao(), ajuste.Valor()))) {
    erro << "zqx: o valor \"" << valor << "\" não forma um quadro para " << pedido.argumentos[1]
         << "\n";
    return SAIDA_USO;
  }
  std::unique_ptr<Sessao> sessao = Sessao::Abre(pedido.argumentos[0], erro);
  if (!sessao) return SAIDA_PORTA;
  // The device's identity before the setting, as the window has it from its
  // connection: a new serial number is then recorded with the old one.
  std::optional<RegistroStatus> antes;
  int codigo = Identificacao::Le(*sessao, erro, acao, &antes);
  if (codigo != SAIDA_OK) return codigo;
  std::optional<Sessao::Efeito> resposta;
  codigo = sessao->Ajusta(ajuste, erro, &resposta);
  if (codigo != SAIDA_OK) return codigo;
  // Every setting is answered with the status record.
  const RegistroStatus& registro = *resposta->registro;
  acao.Depois(AcaoHistorico::Identidade::De(registro));
  switch (ajuste.Como()) {
    case AcoesAjuste::PELO_REGISTRO: return ConfereRegistro(registro, ajuste, saida, erro, acao);
    case AcoesAjuste::PELA_MEDICAO: return ConfereMedicao(*sessao, ajuste, saida, erro, acao);
    case AcoesAjuste::SEM_CONFERENCIA: break;
  }
  saida << ajuste.Rotulo().utf8_string() << ": enviado; o dispositivo respondeu com seu registro\n";
  return SAIDA_OK;
}
