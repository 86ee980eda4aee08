// The threshold boxes as a technician uses them on a bench, against the
// simulated device behind a USB adapter that hands bytes over every 16 ms:
// typed with the keyboard and sent with the mouse, as the toolkit delivers
// both (the click takes the focus, and the box rewrites its text before the
// click arrives). Nothing goes out that was not typed; a click during the
// poll is never lost; after every answer, or refusal, each box shows what the
// device holds. A setting the device did not answer, and the history after
// "DESCONECTA": tests/unit/painel_monitor_test.cpp.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/spinctrl.h>
#include <wx/uiaction.h>

#include "ajustes_janela.h"
#include "firmware_dialogos.h"
#include "limiares_recusados.h"

namespace {

using zqxtest::Conta;
using zqxtest::ExpectMensagem;
using zqxtest::Janela;
using zqxtest::kEspera;
using zqxtest::Mensagem;
using zqxtest::PumpFor;
using zqxtest::PumpUntil;
using M = MonitorFrm;
using A = AcoesAjuste;

zqxsim::Configuracao ComAdaptador() {
  zqxsim::Configuracao cfg = zqxtest::Dispositivo::Padrao();
  cfg.latenciaUsbMs = 16;
  return cfg;
}

class Bancada : public zqxtest::TesteAjustes {
 protected:
  Bancada() : TesteAjustes(ComAdaptador()) {}

  // Types `texto` over the whole of the threshold box `id` with the
  // keyboard; an empty `texto` deletes what the box holds.
  void DigitaNoGiro(int id, const std::string& texto) {
    wxSpinCtrl* giro = janela->Controle<wxSpinCtrl>(id);
    janela->Frame()->Raise();
    giro->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == giro; }, kEspera))
        << "the box never got the focus";
    giro->SetSelection(-1, -1);
    wxUIActionSimulator teclado;
    if (texto.empty()) {
      teclado.Char(WXK_BACK);
    } else {
      teclado.Text(texto.c_str());
    }
    PumpFor(300);
  }
  // A click with the mouse on the middle of the control `id`.
  void ClicaComMouse(int id) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(janela->Controle(id)->GetScreenRect().GetPosition() +
                    janela->Controle(id)->GetSize() / 2);
    PumpFor(100);
    mouse.MouseClick();
  }
  // The setting frames the device took since it was last cleared.
  std::vector<std::string> Ajustes() const {
    std::vector<std::string> r;
    for (const zqxsim::Quadro& q : dispositivo.Quadros()) {
      if (q.tipo == zqxsim::TipoQuadro::ZQX) r.push_back(zqxtest::TextoHex(q.bytes));
    }
    return r;
  }
  // Every threshold box shows what the device holds.
  void MostraOQueODispositivoGuarda() {
    const auto guardados = dispositivo.Sim().Ajustes().limiares;
    for (size_t i = 0; i < Janela::Limiares().size(); ++i) {
      EXPECT_EQ(janela->TextoGiro(Janela::Limiares()[i]), std::to_string(guardados[i]))
          << "threshold " << i;
    }
  }
};

// Typed, then clicked: refused before anything is built, in a box that names
// what was typed, and in the log; nothing sent; the box back at the device's
// value.
TEST_F(Bancada, DigitadoInvalidoERecusadoAntesDeMontar) {
  const ControlesAjuste::Linha& linha = ControlesAjuste::Da(A::SUBTENSAO_120);
  for (const zqxtest::LimiarRecusado& c : zqxtest::LimiaresRecusados()) {
    SCOPED_TRACE(std::string("typed \"") + c.digitado + "\"");
    ASSERT_TRUE(janela->EsperaPronto());
    ASSERT_NO_FATAL_FAILURE(DigitaNoGiro(linha.controle, c.digitado));
    dispositivo.Sim().LimpaQuadros();
    std::vector<Mensagem> vistas;
    const auto clica = [&] {
      ClicaComMouse(linha.botao);
      PumpUntil([&] { return !vistas.empty(); }, kEspera);
    };
    wxTEST_DIALOG(clica(), ExpectMensagem(&vistas));
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].texto, c.recusa);
    EXPECT_EQ(Conta(janela->Log(), std::string("[MonitorFrm::EnviaAjuste]") + c.recusa), 1);
    PumpFor(300);
    EXPECT_EQ(Ajustes(), std::vector<std::string>{});
    MostraOQueODispositivoGuarda();
  }
}

// A whole number typed goes out as typed, with the keyboard and the mouse;
// a second box typed and not sent shows the device's value again once the
// answer comes.
TEST_F(Bancada, DigitadoValidoVaiComoDigitado) {
  ASSERT_NO_FATAL_FAILURE(DigitaNoGiro(M::ID_WXSPINCTRLSOBRETENSAO120, "149"));
  ASSERT_NO_FATAL_FAILURE(DigitaNoGiro(M::ID_WXSPINCTRL1, "95"));
  dispositivo.Sim().LimpaQuadros();
  ClicaComMouse(ControlesAjuste::Da(A::SUBTENSAO_120).botao);
  ASSERT_TRUE(PumpUntil([&] { return !Ajustes().empty(); }, kEspera));
  ASSERT_TRUE(janela->EsperaPronto());
  EXPECT_EQ(Ajustes(), std::vector<std::string>{"FF 09 53 00 02 5F 00 BD FE"});
  EXPECT_EQ(dispositivo.Sim().Ajustes().limiares[0], 95);
  MostraOQueODispositivoGuarda();
}

// The poll leaves the buttons enabled: a setting clicked with the mouse while
// it runs, whether it has sent nothing yet or waits for an answer, waits for
// the poll to end and reaches the device exactly once: the poll's answer on
// its way never costs it a resend.
TEST_F(Bancada, CliqueDuranteAMedicaoNaoSePerde) {
  const struct {
    const char* nome;
    bool esperaPedido;
    int volts;
    const char* quadro;
  } casos[] = {
      {"poll queued, nothing sent", false, 90, "FF 09 53 00 02 5A 00 B8 FE"},
      {"poll waiting for an answer", true, 105, "FF 09 53 00 02 69 00 C7 FE"},
  };
  const ControlesAjuste::Linha& linha = ControlesAjuste::Da(A::SUBTENSAO_120);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(janela->EsperaPronto());
    ASSERT_NO_FATAL_FAILURE(DigitaNoGiro(linha.controle, std::to_string(c.volts)));
    dispositivo.Sim().LimpaQuadros();
    janela->Tique(M::ID_WXTIMER2);
    ASSERT_EQ(janela->Status(), "Comunicando...");
    EXPECT_EQ(janela->Habilitados(Janela::BotoesHabilitacao()), Janela::BotoesNaLista());
    if (c.esperaPedido) {
      ASSERT_TRUE(PumpUntil([&] { return !dispositivo.Quadros().empty(); }, kEspera));
    }
    ClicaComMouse(linha.botao);
    ASSERT_TRUE(PumpUntil([&] { return !Ajustes().empty(); }, kEspera)) << "the click was lost";
    ASSERT_TRUE(janela->EsperaPronto());
    EXPECT_EQ(Ajustes(), std::vector<std::string>{c.quadro});
    EXPECT_EQ(dispositivo.Sim().Ajustes().limiares[0], c.volts);
    MostraOQueODispositivoGuarda();
  }
}

}  // namespace
