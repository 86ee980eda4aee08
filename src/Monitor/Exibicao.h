// Display writes that touch a control only when what it shows changes. GTK
// measures, lays out and redraws a control on every set, even of the text it
// already shows, and the measurement poll rewrites most of the window every
// 5 s with values that seldom change; the toolkit already skips an enable
// state or a colour that is unchanged, but not a text or a label.
//
// The controls are not owned; each must be alive for the call.
#ifndef ZQX_EXIBICAO_H
#define ZQX_EXIBICAO_H

#include <wx/colour.h>
#include <wx/string.h>

class wxControl;
class wxTextCtrl;
class wxWindow;

class Exibicao {
 public:
  // Sets the text of `caixa` to `texto` (as SetValue, with its text event)
  // unless it already holds it. Returns true when it changed.
  static bool Texto(wxTextCtrl* caixa, const wxString& texto);
  // Sets the label of `controle` (a label or a button) to `rotulo` unless it
  // already shows it. Returns true when it changed.
  static bool Rotulo(wxControl* controle, const wxString& rotulo);
  // Sets the text colour (foreground) of `controle` to `cor`, redrawing it,
  // unless it already has it; an invalid `cor` is the platform's own. Returns
  // true when it changed.
  static bool CorDoTexto(wxWindow* controle, const wxColour& cor);
  // The same for the background colour.
  static bool Fundo(wxWindow* controle, const wxColour& cor);

  // Turns the toolkit's animations off for the whole process, as a desktop's
  // own "animations off" setting does: changes of state show at once instead
  // of fading. On GTK the theme fades a button for 200 ms whenever it is
  // enabled or disabled, and a log box's scroll indicator for a second each
  // way after every new line, each fade a redraw per display frame; the poll
  // disables and enables 14 buttons and writes 9 lines every 5 s, so the
  // window redrew some 25 times a second, all day. Does nothing elsewhere.
  static void DesligaAnimacoes();
};

#endif  // ZQX_EXIBICAO_H
