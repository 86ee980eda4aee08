#include "Sessao.h"

#include <thread>

#include "AvisosJanela.h"
#include "CodigoSaida.h"
#include "Interrupcao.h"
#include "PortasDisponiveis.h"
#include "comandoups.h"
#include "grupocomandoups.h"
#include "serial.h"

Sessao::Sessao(const wxString& p)
    : porta(p.utf8_str()), master(p, VELOCIDADE), proximo(Relogio::now()) {}

std::unique_ptr<Sessao> Sessao::Abre(const std::string& porta, std::ostream& erro) {
  std::unique_ptr<Sessao> sessao(new Sessao(wxString::FromUTF8(porta.c_str())));
  if (sessao->Conecta()) return sessao;
  // The window's own sentence, the port described as the window's choice
  // describes it.
  const wxString nome = wxString::FromUTF8(porta.c_str());
  PortasDisponiveis portas;
  portas.Lista();
  erro << "zqx: "
       << AvisosJanela::FalhaAbertura(nome, sessao->master.PegaSerial()->Motivo(),
                                      portas.Descricao(nome))
              .utf8_string()
       << "\n";
  return nullptr;
}

bool Sessao::Conecta() { return master.Connect() == UPSMASTER_IDLE; }

int Sessao::Conclusao(int resultado, const std::string& oQue, std::ostream& erro) const {
  if (resultado == CMDUPS_PASSOU) return SAIDA_OK;
  if (resultado == INTERROMPIDO) {
    erro << "zqx: interrompido (Ctrl-C)\n";
    return SAIDA_INTERROMPIDO;
  }
  erro << "zqx: o dispositivo na porta " << porta << " não respondeu " << oQue
       << " (os detalhes estão no registro)\n";
  return SAIDA_DISPOSITIVO;
}

int Sessao::Executa(GrupoComandoUPS& grupo, bool interrompivel) {
  master.Add(&grupo);
  for (;;) {
    Passo();
    const int estado = grupo.Estado();
    if (estado == CMDUPS_PASSOU || estado == CMDUPS_FALHOU) return estado;
    // A group with no commands leaves the queue at its first step without
    // ever finishing: it ran nothing, which is no pass.
    if (!master.Contem(&grupo)) return CMDUPS_FALHOU;
    if (interrompivel && Interrupcao::Pedida()) {
      master.Retira(&grupo);
      return INTERROMPIDO;
    }
  }
}

void Sessao::Passo() {
  std::this_thread::sleep_until(proximo);
  // As the window's timer: the next step is due one period after this one
  // starts, however late this one came (no burst of steps to catch up).
  proximo = Relogio::now() + std::chrono::milliseconds(PERIODO_MS);
  master.Exec();
}
