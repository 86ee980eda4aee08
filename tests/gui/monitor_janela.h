// The real main window for GUI tests, created, shown and closed as the program
// does, with its controls found by their window ids. The simulated device for
// it to talk to is in dispositivo_simulado.h.
#ifndef ZQX_TESTS_GUI_MONITOR_JANELA_H
#define ZQX_TESTS_GUI_MONITOR_JANELA_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/debug.h>
#include <wx/modalhook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "ControlesAjuste.h"
#include "MonitorFrm.h"
#include "gui_pump.h"
#include "Log.h"
#include "wxlog_capture.h"

namespace zqxtest {

// Generous waits: the machine is shared and timer ticks stretch under load.
constexpr int kEspera = 30000;
// A group that gets no answer resends for several seconds of ticks.
constexpr int kEsperaFalha = 90000;

// A failed toolkit assertion would open a dialog and stall the run: it fails
// the test instead.
inline void AssercaoFalha(const wxString& arquivo, int linha, const wxString& funcao,
                          const wxString& condicao, const wxString& mensagem) {
  ADD_FAILURE() << "wx assertion at " << arquivo << ":" << linha << " in " << funcao << ": "
                << condicao << " " << mensagem;
}

// Counts the modal dialogs and message boxes shown while it lives, and closes
// each at once.
class ContaDialogos : public wxModalDialogHook {
 public:
  ContaDialogos() { Register(); }
  ~ContaDialogos() override { Unregister(); }
  int Quantos() const { return quantos_; }

 protected:
  int Enter(wxDialog*) override {
    ++quantos_;
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

 private:
  int quantos_ = 0;
};

inline wxArrayString Portas(const std::string& porta) {
  wxArrayString portas;
  portas.Add(wxString::FromUTF8(porta));
  return portas;
}

class Janela {
 public:
  // Builds the window as MonitorFrmApp does, with `portas` given as the
  // command-line port names.
  explicit Janela(const wxArrayString& portas = wxArrayString()) {
    wxSetAssertHandler(AssercaoFalha);
    frame_ = new MonitorFrm(nullptr);
    frame_->Show();
    frame_->AdicionaPortas(portas);
    PumpFor(100);
  }
  // Closes the window as the close box does and waits until it is gone.
  ~Janela() { Fecha(); }
  Janela(const Janela&) = delete;
  Janela& operator=(const Janela&) = delete;

  // Closes the window as the close box does; true once it is gone.
  bool Fecha() {
    if (frame_ == nullptr) return true;
    frame_->Close();
    return Esquece();
  }
  // "Arquivo" > "Sair"; true once the window is gone.
  bool Sai() {
    Menu(MonitorFrm::ID_MNU_SAIR);
    return Esquece();
  }

  MonitorFrm* Frame() const { return frame_; }

  template <class T = wxWindow>
  T* Controle(int id) const {
    return dynamic_cast<T*>(wxWindow::FindWindowById(id, frame_));
  }
  std::string Rotulo(int id) const { return Utf8(Controle(id)->GetLabel()); }
  std::string Texto(int id) const { return Utf8(Controle<wxTextCtrl>(id)->GetValue()); }
  std::string Status() const { return Rotulo(MonitorFrm::ID_WXSTATICTEXT5); }
  // The log box as it shows once it has caught up with what was written (the
  // Log appends what gathered at most every Log::INTERVALO_CAIXA_MS): a test
  // that reads it right after a handler hands the rest over first.
  std::string Log() const {
    if (LogMaster != nullptr) LogMaster->Descarrega();
    return Texto(MonitorFrm::ID_WXMEMO1);
  }
  bool Habilitado(int id) const { return Controle(id)->IsEnabled(); }
  int Valor(int id) const { return Controle<wxSpinCtrl>(id)->GetValue(); }
  // The text a spinner shows (empty while it shows no device's value).
  std::string TextoGiro(int id) const { return Utf8(Controle<wxSpinCtrl>(id)->GetTextValue()); }
  wxColour Cor(int id) const { return Controle(id)->GetForegroundColour(); }

  // A click on the control `id`, delivered as the toolkit delivers one.
  void Clica(int id) const {
    wxWindow* controle = Controle(id);
    wxCommandEvent evento(wxEVT_BUTTON, id);
    evento.SetEventObject(controle);
    controle->GetEventHandler()->ProcessEvent(evento);
  }
  // The menu item `id` chosen, delivered as the toolkit delivers it.
  void Menu(int id) const {
    wxCommandEvent evento(wxEVT_MENU, id);
    evento.SetEventObject(frame_);
    frame_->GetEventHandler()->ProcessEvent(evento);
  }
  // One tick of the window's timer `id`, without waiting for it.
  void Tique(int id) const {
    wxTimer relogio(frame_, id);
    wxTimerEvent evento(relogio);
    frame_->GetEventHandler()->ProcessEvent(evento);
  }

  // Presses "CONECTA" and waits for the first status record to be shown.
  bool Conecta() const {
    Clica(MonitorFrm::ID_WXBUTTON1);
    return EsperaPronto();
  }
  // Starts a measurement poll at once (as WxTimer2 does every 5 s) and waits
  // for it to end.
  bool Mede() const {
    if (!PumpUntil([this] { return Status() == "Pronto"; }, kEspera)) return false;
    Tique(MonitorFrm::ID_WXTIMER2);
    return EsperaPronto();
  }
  // Waits until the window is idle: status "Pronto" and the buttons enabled.
  bool EsperaPronto(int ms = kEspera) const {
    return PumpUntil(
        [this] { return Status() == "Pronto" && Habilitado(MonitorFrm::ID_WXBUTTON2); }, ms);
  }

  // The enable list and the threshold spinners, as the window's map of the
  // settings gives them, and how many of each there are.
  static const std::vector<int>& BotoesHabilitacao() { return ControlesAjuste::BotoesHabilitacao(); }
  static int BotoesNaLista() { return static_cast<int>(BotoesHabilitacao().size()); }
  static const std::vector<int>& Limiares() { return ControlesAjuste::Limiares(); }
  static int LimiaresNaLista() { return static_cast<int>(Limiares().size()); }
  // How many of `ids` are enabled.
  int Habilitados(const std::vector<int>& ids) const {
    int n = 0;
    for (int id : ids) n += Habilitado(id) ? 1 : 0;
    return n;
  }

  static std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

 private:
  // The window was asked to close: waits until it is gone.
  bool Esquece() {
    frame_ = nullptr;
    return PumpUntil([] { return wxTopLevelWindows.IsEmpty(); }, kEspera);
  }

  MonitorFrm* frame_;
};

// The least height at which a button, choice, spinner or entry draws its text
// whole: GTK pads the text (29 px with the theme the tests run under); Windows
// needs the font's line and the control's border.
inline int AlturaMinimaComTexto(const wxWindow* w) {
#ifdef __WXMSW__
  return w->GetCharHeight() + 4;
#else
  (void)w;
  return 29;
#endif
}

// Occurrences of `trecho` in `texto`.
inline int Conta(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

}  // namespace zqxtest

#endif
