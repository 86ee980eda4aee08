// The main window's log box as the Log's second output: every text the Log
// hands on is appended to the box as it is, in order. The box follows new
// lines only while its view shows the last line, as a terminal does: once the
// technician has scrolled back to read (or to select and copy a line), what
// arrives waits, and the view and the selection stay where they are; as soon
// as the view is at the last line again, everything that waited is appended
// (within ESPERA_MS, whether or not more text comes). Appending to a GTK text
// box moves its cursor to the end, and GTK then scrolls there on its own,
// some time after the append: the box cannot take text while someone reads it.
#ifndef ZQX_CAIXALOG_H
#define ZQX_CAIXALOG_H

#include <memory>

#include <wx/event.h>
#include <wx/string.h>

#include "DestinoLog.h"

class wxTextCtrl;
class wxTimer;

class CaixaLog : public DestinoLog {
 public:
  // How often, while text waits, the box looks whether its view is back at
  // the last line, in ms.
  static constexpr int ESPERA_MS = 200;

  // `caixa` (not owned) must outlive this object; never null.
  explicit CaixaLog(wxTextCtrl* caixa);
  ~CaixaLog() override;
  CaixaLog(const CaixaLog&) = delete;
  CaixaLog& operator=(const CaixaLog&) = delete;

  void Acrescenta(const wxString& texto) override;

 private:
  // The view follows: it shows the last line (a box its text does not fill,
  // or one not on the screen, included), or nobody moved it since the last
  // append that followed (GTK has not scrolled to the end yet).
  bool Seguindo() const;
  // Appends what waited, and notes where the view then is.
  void Solta();

  wxTextCtrl* const caixa;
  // What arrived while the view was away from the last line, in order.
  wxString retido;
  // Where the view was right after the last append that followed; -1 before.
  int rolagemAoSeguir = -1;
  // Carries the timer's events; the timer runs only while text waits.
  wxEvtHandler eventos;
  std::unique_ptr<wxTimer> espera;
};

#endif
