// What the window benchmarks share: the toolkit started as the program starts
// it, the real main window, a working folder of their own, and waits that
// dispatch the toolkit's events. They need a display (Xvfb will do).
#ifndef ZQX_BENCH_APOIO_JANELA_H
#define ZQX_BENCH_APOIO_JANELA_H

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "MonitorFrm.h"

namespace zqxbench {

// The toolkit, from construction to destruction, with an event loop active
// (timers need one). Ok() is false when it could not start (no display).
class Toolkit {
 public:
  Toolkit(int argc, char** argv) {
    wxApp::SetInstance(new App);
    iniciado = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    if (iniciado) ativador = new wxEventLoopActivator(&laco);
  }
  ~Toolkit() {
    if (!iniciado) return;
    // Windows closed last go before the toolkit does.
    wxTheApp->ProcessIdle();
    delete ativador;
    wxTheApp->OnExit();
    wxEntryCleanup();
  }
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  bool Ok() const { return iniciado; }

  // Runs the real event loop for `ms` milliseconds: the program's idle
  // state, blocked in the toolkit until an event comes.
  void Roda(int ms) {
    wxTimer fim;
    fim.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { laco.Exit(); });
    fim.StartOnce(ms);
    laco.Run();
  }

  // Runs the real event loop until `pronto` holds (checked every
  // `intervaloMs` by a timer of its own, a cost far below the window's 5 ms
  // ticks) or `ms` milliseconds have passed; returns what `pronto` returned
  // last.
  bool RodaAte(const std::function<bool()>& pronto, int ms, int intervaloMs = 100) {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    wxTimer verifica;
    verifica.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (pronto() || std::chrono::steady_clock::now() >= fim) laco.Exit();
    });
    if (pronto()) return true;
    verifica.Start(intervaloMs);
    laco.Run();
    return pronto();
  }

  // Dispatches events until `pronto` holds (checked after every event) or
  // `ms` milliseconds have passed; returns what `pronto` returned last.
  // Between events it sleeps 0.1 ms, so the moment `pronto` starts to hold is
  // seen within a fraction of a millisecond.
  bool EsperaAte(const std::function<bool()>& pronto, int ms) {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pronto()) {
      if (std::chrono::steady_clock::now() >= fim) return pronto();
      if (laco.Pending()) {
        laco.Dispatch();
      } else {
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    }
    return true;
  }
  void Bombeia(int ms) {
    EsperaAte([] { return false; }, ms);
  }

 private:
  class App : public wxApp {
   public:
    bool OnInit() override { return true; }
  };

  bool iniciado = false;
  wxGUIEventLoop laco;
  wxEventLoopActivator* ativador = nullptr;
};

// The main window on port `porta`, as the program shows it; closed by the
// destructor.
class Janela {
 public:
  explicit Janela(const std::string& porta) : frame(new MonitorFrm(nullptr)) {
    frame->Show();
    wxArrayString portas;
    portas.Add(wxString::FromUTF8(porta));
    frame->AdicionaPortas(portas);
  }
  ~Janela() {
    frame->Close();
    wxTheApp->ProcessIdle();
  }
  Janela(const Janela&) = delete;
  Janela& operator=(const Janela&) = delete;

  MonitorFrm* Frame() const { return frame; }
  template <class T = wxWindow>
  T* Controle(int id) const {
    return dynamic_cast<T*>(wxWindow::FindWindowById(id, frame));
  }
  // A click on the button `id`, delivered as the toolkit delivers one.
  void Clica(int id) const {
    wxWindow* botao = Controle(id);
    wxCommandEvent evento(wxEVT_BUTTON, id);
    evento.SetEventObject(botao);
    botao->GetEventHandler()->ProcessEvent(evento);
  }
  wxString Status() const { return Controle(MonitorFrm::ID_WXSTATICTEXT5)->GetLabel(); }
  bool Pronto() const {
    return Status() == wxT("Pronto") && Controle(MonitorFrm::ID_WXBUTTON2)->IsEnabled();
  }
  wxTextCtrl* Memo() const { return Controle<wxTextCtrl>(MonitorFrm::ID_WXMEMO1); }

 private:
  MonitorFrm* const frame;
};

// A fresh folder in /tmp made the working folder for the program's life (the
// window writes "ZQXLog.txt" in it); the files named with Remove() and the
// folder go at the end.
class PastaDeTrabalho {
 public:
  PastaDeTrabalho() {
    char modelo[] = "/tmp/zqx-bench-XXXXXX";
    if (mkdtemp(modelo) != nullptr && chdir(modelo) == 0) caminho = modelo;
  }
  ~PastaDeTrabalho() {
    if (caminho.empty()) return;
    for (const std::string& nome : arquivos) unlink((caminho + "/" + nome).c_str());
    unlink((caminho + "/ZQXLog.txt").c_str());
    if (chdir("/") == 0) rmdir(caminho.c_str());
  }
  PastaDeTrabalho(const PastaDeTrabalho&) = delete;
  PastaDeTrabalho& operator=(const PastaDeTrabalho&) = delete;

  bool Ok() const { return !caminho.empty(); }
  const std::string& Caminho() const { return caminho; }
  void Remove(const std::string& nome) { arquivos.push_back(nome); }

 private:
  std::string caminho;
  std::vector<std::string> arquivos;
};

// The median of `valores` (which it sorts).
inline double Mediana(std::vector<double>& valores) {
  if (valores.empty()) return 0;
  std::sort(valores.begin(), valores.end());
  return valores[valores.size() / 2];
}

}  // namespace zqxbench

#endif
