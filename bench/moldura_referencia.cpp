// The bare toolkit, as the floor the idle benchmark measures the window
// against: one frame of the main window's size and style, one multi-line text
// box, and a repeating 5 ms timer whose handler does nothing. Everything the
// window costs beyond this program is the window's own.
//
// Usage: moldura_referencia [--pronto PATH]
//   PATH: a file created once the frame is shown, so the benchmark knows
//         when to start counting.
#include <cstdio>
#include <cstring>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "MonitorFrm.h"

namespace {

constexpr int kPeriodoMs = 5;

class Moldura : public wxFrame {
 public:
  Moldura()
      : wxFrame(nullptr, wxID_ANY, wxT("Referência"), wxDefaultPosition, wxSize(780, 700),
                MonitorFrm::ESTILO),
        relogio(this) {
    new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(8, 336), wxSize(355, 83),
                   wxTE_MULTILINE);
    Bind(wxEVT_TIMER, [](wxTimerEvent&) {});
    relogio.Start(kPeriodoMs);
  }

 private:
  wxTimer relogio;
};

class Referencia : public wxApp {
 public:
  bool OnInit() override {
    Moldura* moldura = new Moldura;
    SetTopWindow(moldura);
    moldura->Show();
    for (int i = 1; i + 1 < argc; ++i) {
      if (std::strcmp(argv[i].utf8_str(), "--pronto") == 0) {
        if (FILE* f = std::fopen(argv[i + 1].utf8_str(), "w")) std::fclose(f);
      }
    }
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(Referencia);
