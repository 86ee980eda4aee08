// What the tests of the setting actions share: the window connected to the
// simulated device, a way to raise the event of any control (the hidden ones
// included), what the device received, and one row type for the tables of
// actions run one after the other on the same window.
#ifndef ZQX_TESTS_GUI_AJUSTES_JANELA_H
#define ZQX_TESTS_GUI_AJUSTES_JANELA_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "hex_bytes.h"
#include "dispositivo_simulado.h"
#include "monitor_janela.h"

namespace zqxtest {

using Bytes = std::vector<uint8_t>;

// The frames the device took since its record was last cleared, in hex, up
// to the first SEC request. Once the window is idle again its timer may start
// a measurement poll at any moment, so the SEC requests that follow are the
// poll's; anything else after them fails the test.
inline std::vector<std::string> Recebidos(const Dispositivo& d) {
  std::vector<std::string> r;
  bool medicao = false;
  for (const zqxsim::Quadro& q : d.Quadros()) {
    medicao = medicao || q.tipo == zqxsim::TipoQuadro::SEC;
    if (!medicao) {
      r.push_back(TextoHex(q.bytes));
    } else if (q.tipo != zqxsim::TipoQuadro::SEC) {
      ADD_FAILURE() << "after a poll request: " << TextoHex(q.bytes);
    }
  }
  return r;
}

// The event the control `id` sends its window (a click, a toggle click,
// Enter), raised as the toolkit raises it: hidden controls get no mouse.
inline void Dispara(const Janela& j, int id, wxEventType tipo) {
  wxWindow* controle = j.Controle(id);
  wxCommandEvent evento(tipo, id);
  evento.SetEventObject(controle);
  controle->GetEventHandler()->ProcessEvent(evento);
}

// The toolkit's event for the way a setting is sent.
inline wxEventType Evento(ControlesAjuste::Disparo disparo) {
  switch (disparo) {
    case ControlesAjuste::ALTERNANCIA: return wxEVT_TOGGLEBUTTON;
    case ControlesAjuste::ENTER: return wxEVT_TEXT_ENTER;
    case ControlesAjuste::CLIQUE: break;
  }
  return wxEVT_BUTTON;
}

// What a control shows: a label's text, a text box's value, a spinner's number.
inline std::string Mostrado(const Janela& j, int id) {
  if (auto* giro = j.Controle<wxSpinCtrl>(id)) return std::to_string(giro->GetValue());
  if (auto* texto = j.Controle<wxTextCtrl>(id)) return Janela::Utf8(texto->GetValue());
  return j.Rotulo(id);
}

// One action of a table: how its control is set, the setting it sends (whose
// row names the control and the event that start it), the frames the device
// must get for it and no others, and what the window shows afterwards.
struct AcaoTabela {
  const char* nome;
  std::function<void(const Janela&)> prepara;
  AcoesAjuste::Acao acao;
  std::vector<const char*> quadros;
  int mostrado;         // control that shows the result
  const char* esperado;  // what it shows
  // The result shows in the measurements: poll once before looking.
  bool mede = false;
};

// Setters for AcaoTabela::prepara.
inline std::function<void(const Janela&)> Escolhe(int id, const char* item) {
  return [=](const Janela& j) { ASSERT_TRUE(j.Controle<wxChoice>(id)->SetStringSelection(item)); };
}
inline std::function<void(const Janela&)> Digita(int id, const char* texto) {
  return [=](const Janela& j) { j.Controle<wxTextCtrl>(id)->ChangeValue(wxString::FromUTF8(texto)); };
}
// The technician puts `valor` in the threshold box `id` as the arrow keys
// would: the key the box gets, then its new text.
inline std::function<void(const Janela&)> Gira(int id, int valor) {
  return [=](const Janela& j) {
    wxSpinCtrl* giro = j.Controle<wxSpinCtrl>(id);
    wxKeyEvent tecla(wxEVT_CHAR);
    tecla.m_keyCode = WXK_UP;
    tecla.SetId(id);
    tecla.SetEventObject(giro);
    giro->GetEventHandler()->ProcessEvent(tecla);
    giro->SetValue(valor);
    wxCommandEvent muda(wxEVT_TEXT, id);
    muda.SetEventObject(giro);
    giro->GetEventHandler()->ProcessEvent(muda);
  };
}
inline void Nada(const Janela&) {}

// A started device, a window connected to it and idle, no dialog and nothing
// for the toolkit's log during the test.
class TesteAjustes : public ::testing::Test {
 protected:
  explicit TesteAjustes(const zqxsim::Configuracao& cfg = Dispositivo::Padrao())
      : dispositivo(cfg) {}
  void SetUp() override {
    ASSERT_TRUE(dispositivo.Iniciado()) << dispositivo.Erro();
    for (const char* c : ComandosIniciais()) ASSERT_TRUE(dispositivo.Comando(c));
    janela = std::make_unique<Janela>(Portas(dispositivo.Porta()));
    ASSERT_TRUE(janela->Conecta()) << janela->Log();
  }
  void TearDown() override {
    janela.reset();
    EXPECT_EQ(dialogos.Quantos(), 0) << "a dialog was shown";
    EXPECT_TRUE(avisos.Messages().empty())
        << "the toolkit's log would have shown: " << avisos.Messages().front();
  }
  // Scenario commands run on the device before the window connects.
  virtual std::vector<const char*> ComandosIniciais() const { return {}; }

  // Runs `a` on the idle window: the window must go busy at once without
  // touching anything but the enable list, the device must get exactly the
  // row's frames, and the window must come back idle showing the row's result.
  void Executa(const AcaoTabela& a) {
    SCOPED_TRACE(a.nome);
    const Janela& j = *janela;
    a.prepara(j);
    // No event may run between the clearing and the action, or a measurement
    // poll could slip in.
    dispositivo.Sim().LimpaQuadros();
    const ControlesAjuste::Linha& controles = ControlesAjuste::Da(a.acao);
    Dispara(j, controles.botao, Evento(controles.disparo));
    EXPECT_EQ(j.Status(), "Comunicando...");
    EXPECT_EQ(j.Habilitados(Janela::BotoesHabilitacao()), 0);
    EXPECT_EQ(j.Habilitados(Janela::Limiares()), Janela::LimiaresNaLista());
    for (int id : {MonitorFrm::ID_WXBUTTON1, MonitorFrm::ID_WXCHOICE2, MonitorFrm::ID_WXCHOICE4,
                   MonitorFrm::ID_WXEDIT4, MonitorFrm::ID_WXTOGGLEBUTTON1,
                   MonitorFrm::ID_WXTOGGLEBUTTON3}) {
      EXPECT_TRUE(j.Habilitado(id)) << "control " << id;
    }
    ASSERT_TRUE(j.EsperaPronto());
    EXPECT_EQ(Recebidos(dispositivo), std::vector<std::string>(a.quadros.begin(), a.quadros.end()));
    if (a.mede) {
      ASSERT_TRUE(j.Mede());
    }
    EXPECT_EQ(Mostrado(j, a.mostrado), a.esperado);
    EXPECT_EQ(j.Habilitados(Janela::Limiares()), Janela::LimiaresNaLista());
  }

  Dispositivo dispositivo;
  ContaDialogos dialogos;
  LogCapture avisos;
  std::unique_ptr<Janela> janela;
};

}  // namespace zqxtest

#endif
