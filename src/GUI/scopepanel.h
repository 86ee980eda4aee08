// A two-trace oscilloscope screen drawn on an ordinary panel window.
#ifndef ZQX_GUI_SCOPEPANEL_H
#define ZQX_GUI_SCOPEPANEL_H

#include <memory>

#include <wx/event.h>
#include <wx/string.h>

#include "MathFunction.h"
#include "TabelaMath.h"

class wxDC;
class wxPanel;
class wxColour;

// Not a window: an event handler that puts itself at the head of its host
// panel's handler chain, paints the host (black field, dotted centre cross and
// grid, a yellow trace for Funcao1 and a cyan one for Funcao2) and logs a few
// mouse gestures through LogMaster. Both traces share the horizontal scale and
// offset; each has its own vertical scale and offset.
//
// Ownership: the panel shares ownership of its functions. A function handed to
// two panels (the scope dialog shows one table on both) is deleted when the
// last of them lets go of it, so no table is ever deleted twice. The host is
// not owned: it must outlive the panel, and the panel must be destroyed before
// the host is (the toolkit requires a window's pushed handlers to be gone before
// the window is destroyed). The destructor takes the panel out of the host's
// chain itself.
class wxScopePanel : public wxEvtHandler {
 public:
  // Pushes the panel onto `p`'s handler chain and connects the host's left
  // button down and up, enter, leave and wheel events to OnMouse. Either
  // function may be null (that trace is not drawn).
  wxScopePanel(wxPanel* p, std::shared_ptr<MathFunction> funcao1,
               std::shared_ptr<MathFunction> funcao2, double scalaY1, double scalaY2,
               double scalaX, double offsetY1, double offsetY2, double offsetX);
  // Disconnects the mouse events, removes the panel from the host's chain and
  // releases its share of both functions.
  ~wxScopePanel() override;

  wxScopePanel(const wxScopePanel&) = delete;
  wxScopePanel& operator=(const wxScopePanel&) = delete;

  // Paints the host on a paint event and returns true without passing the event
  // on; every other event goes to the normal processing, whose result it returns.
  // The toolkit calls this only on the first handler of the host's chain, so
  // nothing may be pushed onto the host above the panel.
  bool ProcessEvent(wxEvent& event) override;
  // Records drags and logs them with a calendar stamp ("Inicio:x,y" and
  // "Fim:x,y" on a left release after a left press, "Wheel n" on a wheel turn
  // while the pointer is inside); the event is skipped so the host still sees it.
  void OnMouse(wxMouseEvent& event);

  // Writes one line "x,y1,y2" per point of Funcao1's table, y2 being the point
  // of Funcao2's table at the same position; once Funcao2's table runs out the
  // lines carry "x,y1" only. Numbers as "%g" prints them, with a decimal point
  // whatever the locale. With either function missing the file is left empty.
  // Creates or truncates `filename`. Returns true when every line was written,
  // false when the file could not be opened or written.
  bool Salva(const wxString& filename) const;

  // Each step changes one scale or offset and repaints the whole host.
  void ZoomIn1();      // ScalaY1 halved
  void ZoomOut1();     // ScalaY1 doubled
  void ZoomIn2();      // ScalaY2 halved
  void ZoomOut2();     // ScalaY2 doubled
  void ZoomIn();       // ScalaX halved
  void ZoomOut();      // ScalaX doubled
  void OffsetUp1();    // OffsetY1 raised by a tenth of ScalaY1: the trace moves up
  void OffsetDown1();  // OffsetY1 lowered by a tenth of ScalaY1
  void OffsetUp2();    // the same for the second trace
  void OffsetDown2();

  // The first trace's values at the top and bottom edges, and the second's.
  double MaxY1() const { return ScalaY1 - OffsetY1; }
  double MinY1() const { return -ScalaY1 - OffsetY1; }
  double MaxY2() const { return ScalaY2 - OffsetY2; }
  double MinY2() const { return -ScalaY2 - OffsetY2; }
  // Width of the abscissa range shown across the host.
  double EscalaX() const { return ScalaX; }

  // Row of value `v` on a field `h` pixels high: `escala` plus `offset` on row
  // 0, -`offset` on row h/2, -`escala` minus `offset` on row h (h/2 an integer
  // division, the row truncated toward zero). Rows of values far outside the
  // field are held at -h or 2h, where they are still clipped, so that every
  // result is an int; a value that is not a number lands on -h.
  static int Linha(double v, double offset, double escala, int h);
  // Abscissa shown at pixel column `coluna` of a field `w` (> 0) pixels wide:
  // `offsetX` at column 0, `offsetX` + `escalaX` at column w.
  static double Abscissa(int coluna, double escalaX, double offsetX, int w);

  // Draws the field and both traces on `dc`, which covers w x h pixels. The
  // paint event uses it on the host; it needs no window.
  void Desenha(wxDC& dc, int w, int h) const;

 private:
  // Draws one function in `cor`, one segment per pixel column.
  void DesenhaTraco(wxDC& dc, const MathFunction& funcao, double offsetY, double scalaY,
                    const wxColour& cor, int w, int h) const;
  // Asks the host to repaint itself entirely, background included.
  void Redesenha();
  // Binds (true) or unbinds (false) the host's mouse events to OnMouse.
  void LigaMouse(bool liga);

  std::shared_ptr<MathFunction> Funcao1;
  std::shared_ptr<MathFunction> Funcao2;
  // The first trace's value, once its offset is added, that reaches the top
  // edge; the bottom edge shows its negative.
  double ScalaY1;
  double ScalaY2;
  // Width of the abscissa range across the host.
  double ScalaX;
  // Added to every value of the first trace before scaling.
  double OffsetY1;
  double OffsetY2;
  // Abscissa at the left edge.
  double OffsetX;
  // The left button went down in the host and has not come up since.
  bool DragStart;
  // The pointer is inside the host.
  bool ZoomOn;
  // Where the left button last went down and last came up, in pixels.
  int dragx1, dragy1;
  int dragx2, dragy2;
  // The host; not owned.
  wxPanel* const WxPanel;
};

#endif
