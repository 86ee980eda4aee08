// Click to display: from a click in the real window to the device's status
// record shown (status back to "Pronto", the spinner of the under-voltage
// threshold showing what the device holds), against the simulated device at
// 2400 baud, and the ratio of that time to what the line itself needs.
//
// The action clicked is "SUBTENSÃO EM 120V" (WxButton6) when its handler
// queues a group in this build; otherwise "CONECTA", which queues the same
// kind of group (the configuration query and its pause; "DESCONECTA" is
// clicked between runs). The line's floor for either group: the 9-byte frame
// out, the 34-byte record back, the pause byte out, each at 10 bits a byte,
// and the pause's 20 quiet ticks of 5 ms. The simulator paces only what it
// sends (a pseudo-terminal hands the monitor's bytes over at once), so the
// floor it can reach leaves out the frame and the pause byte; both ratios are
// printed.
//
// The measurement poll (WxTimer2) is held back while the bench runs, so that
// no poll shares the line with the group measured; every other event of the
// window is handled as in the program. Needs a display (run under xvfb-run).
//
// Usage: clique_bench [--repeticoes N]     (20 runs by default)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <wx/event.h>

#include "Simulador.h"
#include "apoio_janela.h"

namespace {

using zqxbench::Janela;
using Relogio = std::chrono::steady_clock;
using M = MonitorFrm;

constexpr double kBaud = 2400;
constexpr double kBitsPorByte = 10;
constexpr int kQuadro = 9;
constexpr int kPausaTiques = 20;
constexpr double kTiqueMs = 5;
// Generous: a run that takes this long has failed.
constexpr int kEsperaMs = 30000;

double MsNaLinha(size_t bytes) { return bytes * kBitsPorByte / kBaud * 1000; }

// Swallows the ticks of WxTimer2 while it lives.
class SemMedicao : public wxEventFilter {
 public:
  SemMedicao() { wxEvtHandler::AddFilter(this); }
  ~SemMedicao() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& evento) override {
    return evento.GetEventType() == wxEVT_TIMER && evento.GetId() == M::ID_WXTIMER2 ? Event_Ignore
                                                                                   : Event_Skip;
  }
};

int Repeticoes(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--repeticoes") == 0) return std::atoi(argv[2]);
  return argc == 1 ? 20 : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeticoes = Repeticoes(argc, argv);
  if (repeticoes <= 0) {
    std::fprintf(stderr, "usage: clique_bench [--repeticoes N]\n");
    return 2;
  }
  zqxbench::PastaDeTrabalho pasta;
  zqxbench::Toolkit toolkit(argc, argv);
  if (!pasta.Ok() || !toolkit.Ok()) {
    std::fprintf(stderr, "clique_bench: no working folder or no display (run under xvfb-run)\n");
    return 2;
  }
  zqxsim::Configuracao cfg;
  cfg.ruido = 0;
  zqxsim::Simulador sim(cfg);
  std::string erro;
  if (sim.Inicia(&erro) != zqxsim::Simulador::kOk) {
    std::fprintf(stderr, "clique_bench: the simulator did not start: %s\n", erro.c_str());
    return 2;
  }
  const size_t registro = sim.Ajustes().RegistroStatus(0).size();

  std::vector<double> tempos;
  bool porAjuste = false;
  {
    Janela j(sim.Porta());
    SemMedicao semMedicao;
    wxSpinCtrl* limiar = j.Controle<wxSpinCtrl>(M::ID_WXSPINCTRL1);
    j.Clica(M::ID_WXBUTTON1);
    if (!toolkit.EsperaAte([&] { return j.Pronto(); }, kEsperaMs)) {
      std::fprintf(stderr, "clique_bench: the window did not connect\n");
      return 1;
    }
    j.Clica(M::ID_WXBUTTON6);
    porAjuste = j.Status() != wxT("Pronto");
    toolkit.EsperaAte([&] { return j.Pronto(); }, kEsperaMs);

    for (int i = 0; i < repeticoes; ++i) {
      // A value the device accepts, other than the one it holds.
      const int valor = 80 + (i % 2 == 0 ? 10 : 20) + i % 5;
      if (porAjuste) {
        limiar->SetValue(valor);
      } else {
        j.Clica(M::ID_WXBUTTON1);
        sim.Comando("set under120 " + std::to_string(valor));
      }
      toolkit.Bombeia(300);  // the line quiet, the window idle
      const Relogio::time_point inicio = Relogio::now();
      j.Clica(porAjuste ? M::ID_WXBUTTON6 : M::ID_WXBUTTON1);
      if (!toolkit.EsperaAte([&] { return j.Pronto() && limiar->GetValue() == valor; }, kEsperaMs)) {
        std::fprintf(stderr, "clique_bench: run %d did not show the record\n", i + 1);
        return 1;
      }
      tempos.push_back(std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count());
    }
  }
  sim.Para();

  const double envio = MsNaLinha(kQuadro), volta = MsNaLinha(registro), pausa = MsNaLinha(1);
  const double espera = kPausaTiques * kTiqueMs;
  const double piso = envio + volta + pausa + espera;
  const double pisoSimulador = volta + espera;
  std::vector<double> ordenados = tempos;
  const double mediana = zqxbench::Mediana(ordenados);
  const double maximo = ordenados.back();
  std::printf("Click to display, %d runs at 2400 baud, clicking %s\n", repeticoes,
              porAjuste ? "\"SUBTENSÃO EM 120V\" (WxButton6)"
                        : "\"CONECTA\" (WxButton1; the setting handlers queue nothing in this build)");
  std::printf("  median %.1f ms, min %.1f ms, max %.1f ms\n", mediana, ordenados.front(), maximo);
  std::printf("  line floor %.1f ms: frame out %.1f + record back %.1f (%zu bytes) + pause byte %.1f"
              " + pause %.1f (%d ticks of %.0f ms)\n",
              piso, envio, volta, registro, pausa, espera, kPausaTiques, kTiqueMs);
  std::printf("  ratio to the floor: median %.2f, max %.2f\n", mediana / piso, maximo / piso);
  std::printf("  the simulator's floor %.1f ms (record back and pause; it does not pace what it "
              "receives): ratio median %.2f, max %.2f\n",
              pisoSimulador, mediana / pisoSimulador, maximo / pisoSimulador);
  std::printf("  runs (ms):");
  for (double t : tempos) std::printf(" %.1f", t);
  std::printf("\n");
  return 0;
}
