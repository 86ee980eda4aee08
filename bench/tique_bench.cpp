// The window's 5 ms executor tick as the system delivers it. Two stretches in
// the toolkit's own event loop, one after the other in the same run:
//   reference: a bare 5 ms wxTimer, no timer resolution asked for;
//   window:    the real main window's WxTimer1 (on Windows the window holds
//              1 ms timer resolution while it lives and ticks WxTimer1 from
//              the system's timer queue: RitmoPreciso).
// For each it prints the ticks counted, the mean and 90th-percentile interval
// and the ticks per second. On Windows the reference shows the toolkit's
// window timer: never under 10 ms a tick, and about 15.6 ms on a PC at the
// default timer resolution.
// Needs a display (Xvfb will do).
//
// Usage: tique_bench [--segundos N]   N: length of each stretch (default 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

#include "MonitorFrm.h"

namespace {

using Relogio = std::chrono::steady_clock;

class App : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// Records the moment of every timer event `id` that reaches `alvo`.
class Marcador : public wxEvtHandler {
 public:
  Marcador(wxEvtHandler* alvo, int id) : alvo_(alvo), id_(id) {
    alvo_->Bind(wxEVT_TIMER, &Marcador::Tique, this, id_);
  }
  ~Marcador() override { alvo_->Unbind(wxEVT_TIMER, &Marcador::Tique, this, id_); }
  const std::vector<Relogio::time_point>& Instantes() const { return instantes_; }

 private:
  void Tique(wxTimerEvent& evento) {
    instantes_.push_back(Relogio::now());
    evento.Skip();
  }
  wxEvtHandler* const alvo_;
  const int id_;
  std::vector<Relogio::time_point> instantes_;
};

// Runs the event loop for `segundos`.
void Roda(wxGUIEventLoop& laco, int segundos) {
  wxTimer fim;
  fim.Bind(wxEVT_TIMER, [&laco](wxTimerEvent&) { laco.Exit(); });
  fim.StartOnce(segundos * 1000);
  laco.Run();
}

void Relata(const char* nome, const std::vector<Relogio::time_point>& instantes, int segundos) {
  std::vector<double> intervalos;
  for (size_t i = 1; i < instantes.size(); ++i) {
    intervalos.push_back(std::chrono::duration<double, std::milli>(instantes[i] - instantes[i - 1]).count());
  }
  if (intervalos.empty()) {
    std::printf("%-10s no ticks\n", nome);
    return;
  }
  double soma = 0;
  for (double v : intervalos) soma += v;
  std::sort(intervalos.begin(), intervalos.end());
  std::printf("%-10s %6zu ticks  mean %6.2f ms  p90 %6.2f ms  %6.1f ticks/s\n", nome,
              instantes.size(), soma / intervalos.size(), intervalos[intervalos.size() * 9 / 10],
              instantes.size() / static_cast<double>(segundos));
}

}  // namespace

int main(int argc, char** argv) {
  int segundos = 5;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--segundos") == 0) segundos = std::max(1, std::atoi(argv[i + 1]));
  }
  wxApp::SetInstance(new App);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "tique_bench: the toolkit did not start (no display?)\n");
    return 1;
  }
  {
    wxGUIEventLoop laco;
    wxEventLoopActivator ativador(&laco);
    std::printf("5 ms timer, %d s a stretch\n", segundos);
    {
      wxEvtHandler dono;
      wxTimer referencia(&dono, 1);
      Marcador marcas(&dono, 1);
      referencia.Start(5);
      Roda(laco, segundos);
      referencia.Stop();
      Relata("reference", marcas.Instantes(), segundos);
    }
    {
      MonitorFrm* janela = new MonitorFrm(nullptr);
      janela->Show();
      {
        Marcador marcas(janela, MonitorFrm::ID_WXTIMER1);
        Roda(laco, segundos);
        Relata("window", marcas.Instantes(), segundos);
      }
      janela->Destroy();
      wxTheApp->ProcessIdle();
    }
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
