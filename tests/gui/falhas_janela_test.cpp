// The window under a misbehaving device: it keeps polling while the simulator
// falls silent, corrupts every reply, pads them with noise, holds them back,
// hangs the line up and comes back. The window must never freeze, never show
// a dialog, never show a failed poll's old values as live, and show the
// device's values again once the fault is gone.
//
// "Never freezes" is measured, not assumed: an event filter times every tick
// of WxTimer1 (the gap since the tick before, and how long the window's handler
// took) and every tick of WxTimer2. The machine these tests run on is shared
// and noisy, so a gap between ticks can come from the scheduler or from
// another program: the test asserts only on the time spent in the window's own
// handlers, against a generous 500 ms (ten times the 50 ms a tick may take),
// and prints the gaps and handler times it saw. Their real maximum and
// distribution are recorded in bench/README.md.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/filefn.h>

#include "monitor_janela.h"

namespace {

using zqxtest::Dispositivo;
using zqxtest::Janela;
using zqxtest::kEspera;
using zqxtest::kEsperaFalha;
using zqxtest::PumpUntil;
using M = MonitorFrm;
using Relogio = std::chrono::steady_clock;

// Longest a handler of the window may take before the window counts as frozen.
constexpr double kLimiteHandlerMs = 500;

double Ms(Relogio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Times the ticks of the window's two timers. Each tick is handed to the
// window from here, so that the time its handler takes can be measured.
class RelogioTiques : public wxEventFilter {
 public:
  explicit RelogioTiques(wxEvtHandler* janela) : janela_(janela) { wxEvtHandler::AddFilter(this); }
  ~RelogioTiques() override { wxEvtHandler::RemoveFilter(this); }
  RelogioTiques(const RelogioTiques&) = delete;
  RelogioTiques& operator=(const RelogioTiques&) = delete;

  int FilterEvent(wxEvent& evento) override {
    const int id = evento.GetId();
    if (repassando_ || evento.GetEventType() != wxEVT_TIMER ||
        (id != M::ID_WXTIMER1 && id != M::ID_WXTIMER2)) {
      return Event_Skip;
    }
    const Relogio::time_point inicio = Relogio::now();
    if (id == M::ID_WXTIMER1) {
      if (ultimoTique_) intervalos_.push_back(Ms(inicio - *ultimoTique_));
      ultimoTique_ = inicio;
    }
    repassando_ = true;
    janela_->ProcessEvent(evento);
    repassando_ = false;
    (id == M::ID_WXTIMER1 ? handler1_ : handler2_).push_back(Ms(Relogio::now() - inicio));
    return Event_Processed;
  }

  // Gaps between consecutive WxTimer1 ticks, in ms.
  const std::vector<double>& Intervalos() const { return intervalos_; }
  // Time in WxTimer1Timer and WxTimer2Timer, in ms, one entry a tick.
  const std::vector<double>& Handler1() const { return handler1_; }
  const std::vector<double>& Handler2() const { return handler2_; }

 private:
  wxEvtHandler* const janela_;
  bool repassando_ = false;
  std::optional<Relogio::time_point> ultimoTique_;
  std::vector<double> intervalos_;
  std::vector<double> handler1_;
  std::vector<double> handler2_;
};

double Maior(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The value below which the fraction `f` of `v` lies.
double Percentil(std::vector<double> v, double f) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(f * (v.size() - 1))];
}

void Imprime(const char* nome, const std::vector<double>& v) {
  const long acima50 = std::count_if(v.begin(), v.end(), [](double x) { return x > 50; });
  std::printf("%-28s n=%zu median %.2f p90 %.2f p99 %.2f p99.9 %.2f max %.2f ms; over 50 ms: %ld\n",
              nome, v.size(), Percentil(v, 0.5), Percentil(v, 0.9), Percentil(v, 0.99),
              Percentil(v, 0.999), Maior(v), acima50);
}

// One fault and how the poll that meets it ends.
struct Fase {
  const char* liga;
  const char* desliga;
  // The poll fails (the values shown go) or recovers by itself.
  bool derrubaLeitura;
};

class FalhasJanela : public ::testing::Test {
 protected:
  static zqxsim::Configuracao ComLink() {
    zqxsim::Configuracao cfg = Dispositivo::Padrao();
    cfg.link = wxGetCwd().ToStdString() + "/porta-falhas";
    return cfg;
  }

  void SetUp() override { ASSERT_TRUE(dispositivo.Iniciado()) << dispositivo.Erro(); }
  void TearDown() override {
    EXPECT_EQ(dialogos.Quantos(), 0) << "a dialog was shown";
    EXPECT_TRUE(avisos.Messages().empty())
        << "the toolkit's log would have shown: " << avisos.Messages().front();
  }

  // Sets the voltage of REDE 1, in tenths, and returns the text the window
  // shows for it once a poll has passed.
  std::string NovaTensao(int decimos) {
    EXPECT_TRUE(dispositivo.Comando("set v1 " + std::to_string(decimos)));
    char texto[32];
    std::snprintf(texto, sizeof texto, "Tensão: %g V", decimos / 10.0);
    return texto;
  }

  // Presses the connect button and returns how long its handler took, in ms.
  double ClicaConecta(const Janela& j) {
    const Relogio::time_point inicio = Relogio::now();
    j.Clica(M::ID_WXBUTTON1);
    return Ms(Relogio::now() - inicio);
  }

  Dispositivo dispositivo{ComLink()};
  zqxtest::ContaDialogos dialogos;
  zqxtest::LogCapture avisos;
};

TEST_F(FalhasJanela, SegueTicandoSemDialogoERecuperaAposCadaFalha) {
  Janela j(zqxtest::Portas(ComLink().link));
  RelogioTiques relogio(j.Frame());
  std::vector<double> cliques;

  cliques.push_back(ClicaConecta(j));
  ASSERT_TRUE(j.EsperaPronto());
  std::string mostrada = NovaTensao(2201);
  ASSERT_TRUE(j.Mede());
  ASSERT_EQ(j.Texto(M::ID_WXEDIT6), mostrada);

  const Fase fases[] = {
      {"silent on", "silent off", true},
      {"corrupt on", "corrupt off", true},
      {"noise 20", "noise 0", false},
      // Held back 100 ms, well within the 200 ticks a request waits.
      {"late 100", "late 0", false},
  };
  int decimos = 2201;
  for (const Fase& fase : fases) {
    SCOPED_TRACE(fase.liga);
    ASSERT_TRUE(dispositivo.Comando(fase.liga));
    const std::string nova = NovaTensao(++decimos);
    const size_t tiques = relogio.Handler1().size();
    ASSERT_TRUE(PumpUntil([&] { return j.Status() == "Pronto"; }, kEspera));
    j.Tique(M::ID_WXTIMER2);
    ASSERT_TRUE(j.EsperaPronto(kEsperaFalha));
    EXPECT_GT(relogio.Handler1().size(), tiques) << "the window stopped ticking";
    EXPECT_EQ(j.Texto(M::ID_WXEDIT6), fase.derrubaLeitura ? "" : nova);

    // The fault gone, the next poll shows the device again.
    ASSERT_TRUE(dispositivo.Comando(fase.desliga));
    mostrada = NovaTensao(++decimos);
    ASSERT_TRUE(j.Mede());
    EXPECT_EQ(j.Texto(M::ID_WXEDIT6), mostrada);
  }

  // The line hangs up: polls fail while the window goes on ticking; once the
  // device is back behind the same link, disconnecting and connecting again
  // brings the values back.
  ASSERT_TRUE(dispositivo.Comando("hangup 2000"));
  ASSERT_TRUE(PumpUntil([&] { return dispositivo.Porta().empty(); }, kEspera));
  NovaTensao(++decimos);
  const size_t tiques = relogio.Handler1().size();
  j.Tique(M::ID_WXTIMER2);
  ASSERT_TRUE(j.EsperaPronto(kEsperaFalha));
  EXPECT_GT(relogio.Handler1().size(), tiques) << "the window stopped ticking";
  EXPECT_EQ(j.Texto(M::ID_WXEDIT6), "");
  ASSERT_TRUE(PumpUntil([&] { return !dispositivo.Porta().empty(); }, kEspera));
  cliques.push_back(ClicaConecta(j));
  ASSERT_EQ(j.Rotulo(M::ID_WXBUTTON1), "CONECTA");
  cliques.push_back(ClicaConecta(j));
  ASSERT_TRUE(j.EsperaPronto());
  mostrada = NovaTensao(++decimos);
  ASSERT_TRUE(j.Mede());
  EXPECT_EQ(j.Texto(M::ID_WXEDIT6), mostrada);

  EXPECT_LT(Maior(relogio.Handler1()), kLimiteHandlerMs) << "WxTimer1Timer froze the window";
  EXPECT_LT(Maior(relogio.Handler2()), kLimiteHandlerMs) << "WxTimer2Timer froze the window";
  EXPECT_LT(Maior(cliques), kLimiteHandlerMs) << "WxButton1Click froze the window";
  Imprime("WxTimer1 gap between ticks", relogio.Intervalos());
  Imprime("WxTimer1Timer handler", relogio.Handler1());
  Imprime("WxTimer2Timer handler", relogio.Handler2());
  Imprime("WxButton1Click handler", cliques);
}

}  // namespace
