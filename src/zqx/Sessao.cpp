#include "Sessao.h"

#include <thread>

#include "AvisosJanela.h"
#include "CodigoSaida.h"
#include "Interrupcao.h"
#include "PortasDisponiveis.h"

Sessao::Sessao(const std::string& p) : porta(p), proximo(Relogio::now()) {}

bool Sessao::Abre(std::ostream& erro) {
  // The port described as the window's choice describes it.
  const wxString nome = wxString::FromUTF8(porta.c_str());
  PortasDisponiveis portas;
  portas.Lista();
  const Efeito efeito = enlace.Conecta(nome, portas.Registro(nome));
  if (enlace.Conectado()) return true;
  erro << "zqx: " << efeito.aviso.utf8_string() << "\n";
  return false;
}

std::unique_ptr<Sessao> Sessao::Abre(const std::string& porta, std::ostream& erro) {
  std::unique_ptr<Sessao> sessao(new Sessao(porta));
  if (!sessao->Abre(erro)) return nullptr;
  return sessao;
}

int Sessao::Ajusta(const PedidoAjuste& ajuste, std::ostream& erro,
                   std::optional<Efeito>* resposta) {
  enlace.EnviaAjuste(ajuste.Acao(), ajuste.Valor());
  *resposta = Espera();
  // Unanswered, in the sentence the window records for it too.
  if (*resposta && !(*resposta)->passou && !enlace.PortaPerdida()) {
    erro << "zqx: " << ajuste.SemResposta().utf8_string() << "\n";
    return SAIDA_DISPOSITIVO;
  }
  return Conclusao(*resposta, "ao ajuste " + ajuste.Rotulo().utf8_string(), erro);
}

int Sessao::Conclusao(const std::optional<Efeito>& resultado, const std::string& oQue,
                      std::ostream& erro) const {
  if (!resultado) {
    erro << "zqx: interrompido (" << Interrupcao::Motivo() << ")\n";
    return SAIDA_INTERROMPIDO;
  }
  if (resultado->passou) return SAIDA_OK;
  if (enlace.PortaPerdida()) {
    erro << "zqx: "
         << AvisosJanela::PortaPerdida(wxString::FromUTF8(porta.c_str()), enlace.MotivoPerda())
                .utf8_string()
         << "\n";
    return SAIDA_PORTA;
  }
  erro << "zqx: " << PedidoAjuste::SemRespostaNaPorta(porta, oQue) << "\n";
  return SAIDA_DISPOSITIVO;
}

std::optional<Sessao::Efeito> Sessao::Espera(bool interrompivel) {
  for (int passos = 1; enlace.Ocupado(); ++passos) {
    Efeito efeito = Passo();
    // A group that failed may have lost its port: then it is said so, as the
    // window says it (an update's group says so itself).
    if (efeito.terminou && !efeito.passou && !enlace.PortaPerdida()) enlace.Vigia();
    if (efeito.terminou) return efeito;
    // As the window's 1 s tick: a port lost during a long wait (the
    // bootloader's header may take a minute) is noticed within a second.
    if (passos % PASSOS_VIGIA == 0) {
      Efeito vigia = enlace.Vigia();
      if (vigia.terminou) return vigia;
    }
    if (!Interrupcao::Pedida()) continue;
    if (interrompivel) {
      enlace.Cancela();
      return std::nullopt;
    }
    enlace.InterrompeAtualizacao();
  }
  return Efeito();
}

Sessao::Efeito Sessao::Passo() {
  std::this_thread::sleep_until(proximo);
  // As the window's timer: the next step is due one period after this one
  // starts, however late this one came (no burst of steps to catch up).
  proximo = Relogio::now() + std::chrono::milliseconds(PERIODO_MS);
  return enlace.Passo();
}
