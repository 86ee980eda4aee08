#include "CaixaLog.h"

#include <wx/textctrl.h>
#include <wx/timer.h>

namespace {

// How far inside the box's bottom edge its last visible line is looked for,
// in pixels: clear of the frame, within a line's height.
const int MARGEM = 4;

}  // namespace

CaixaLog::CaixaLog(wxTextCtrl* caixa) : caixa(caixa), espera(new wxTimer(&eventos)) {
  eventos.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    if (Seguindo()) Solta();
  });
}

CaixaLog::~CaixaLog() { espera->Stop(); }

void CaixaLog::Acrescenta(const wxString& texto) {
  retido += texto;
  if (Seguindo()) {
    Solta();
  } else if (!espera->IsRunning()) {
    espera->Start(ESPERA_MS);
  }
}

void CaixaLog::Solta() {
  espera->Stop();
  if (retido.empty()) return;
  // The caret stays at the end from one append to the next unless the
  // technician put it elsewhere. Moving it to the end again (AppendText) costs
  // GTK a scroll to the caret and a layout of its line before the text even
  // goes in, on every append; writing at the caret puts the text in the same
  // place then. A caret elsewhere, or a selection, which writing at the caret
  // would replace, takes the move to the end.
  long de = 0, ate = 0;
  caixa->GetSelection(&de, &ate);
  if (de == ate && ate == caixa->GetLastPosition()) {
    caixa->WriteText(retido);
  } else {
    caixa->AppendText(retido);
  }
  retido.clear();
  rolagemAoSeguir = caixa->GetScrollPos(wxVERTICAL);
}

bool CaixaLog::Seguindo() const {
  // Nobody reads a box that is not on the screen.
  if (!caixa->IsShownOnScreen()) return true;
  if (caixa->GetScrollPos(wxVERTICAL) == rolagemAoSeguir) return true;
  long posicao = 0;
  const wxTextCtrlHitTestResult achado =
      caixa->HitTest(wxPoint(MARGEM, caixa->GetClientSize().y - MARGEM), &posicao);
  // Below the text: it does not fill the box. Unknown: nothing to go by, so
  // the box follows, as it always did.
  if (achado == wxTE_HT_BELOW || achado == wxTE_HT_UNKNOWN) return true;
  long coluna = 0, linha = 0;
  if (!caixa->PositionToXY(posicao, &coluna, &linha)) return true;
  return linha >= caixa->GetNumberOfLines() - 1;
}
