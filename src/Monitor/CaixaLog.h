// The main window's log box as the Log's second output: every text the Log
// hands on is appended to the box as it is.
#ifndef ZQX_CAIXALOG_H
#define ZQX_CAIXALOG_H

#include "DestinoLog.h"

class wxTextCtrl;

class CaixaLog : public DestinoLog {
 public:
  // `caixa` (not owned) must outlive this object; never null.
  explicit CaixaLog(wxTextCtrl* caixa) : caixa(caixa) {}
  void Acrescenta(const wxString& texto) override;

 private:
  wxTextCtrl* const caixa;
};

#endif
