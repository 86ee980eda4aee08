#include "CaixaLog.h"

#include <wx/textctrl.h>

namespace {

// How far inside the box's bottom edge its last visible line is looked for,
// in pixels: clear of the frame, within a line's height.
const int MARGEM = 4;

}  // namespace

void CaixaLog::Acrescenta(const wxString& texto) {
  // GTK scrolls to the end some time after the append: until it has, a view
  // nobody moved since is still following.
  const bool seguindo = NoFim() || caixa->GetScrollPos(wxVERTICAL) == rolagemAoSeguir;
  retido += texto;
  if (!seguindo) return;
  caixa->AppendText(retido);
  retido.clear();
  rolagemAoSeguir = caixa->GetScrollPos(wxVERTICAL);
}

bool CaixaLog::NoFim() const {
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
