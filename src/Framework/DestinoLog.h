// Where the Log shows what it writes besides its file: the main window's log
// box. The framework knows no window, so the window hands the Log one of these
// (Monitor/CaixaLog) and the Log needs nothing of the toolkit's GUI part.
#ifndef ZQX_FRAMEWORK_DESTINOLOG_H
#define ZQX_FRAMEWORK_DESTINOLOG_H

#include <wx/string.h>

class DestinoLog {
 public:
  virtual ~DestinoLog() = default;
  // Adds `texto` at the end of what is shown: one or more pieces as the file
  // got them, line breaks and stamps included, in order.
  virtual void Acrescenta(const wxString& texto) = 0;
};

#endif
