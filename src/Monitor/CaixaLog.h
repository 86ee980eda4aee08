// The main window's log box as the Log's second output: every text the Log
// hands on is appended to the box as it is, in order. The box follows new
// lines only while its view shows the last line, as a terminal does: once the
// technician has scrolled back to read (or to select and copy a line), what
// arrives waits, and the view and the selection stay where they are; as soon
// as the view is at the last line again, the next text brings everything that
// waited. (Appending to a GTK text box moves its cursor to the end, and GTK
// then scrolls there on its own, some time after the append: the box cannot
// take text while someone reads it.)
#ifndef ZQX_CAIXALOG_H
#define ZQX_CAIXALOG_H

#include <wx/string.h>

#include "DestinoLog.h"

class wxTextCtrl;

class CaixaLog : public DestinoLog {
 public:
  // `caixa` (not owned) must outlive this object; never null.
  explicit CaixaLog(wxTextCtrl* caixa) : caixa(caixa) {}
  void Acrescenta(const wxString& texto) override;

 private:
  // The last line is in view (a box whose text does not fill it included).
  bool NoFim() const;

  wxTextCtrl* const caixa;
  // What arrived while the view was away from the last line, in order.
  wxString retido;
  // Where the view was right after the last append that followed; -1 before.
  int rolagemAoSeguir = -1;
};

#endif
