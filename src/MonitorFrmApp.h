// The application object: starts the program by showing the one main window.
//
// Command line: zqx-monitor [PORT...]
//   Each PORT (a device path such as /dev/ttyUSB0) is added to the port choice
//   after the ports the machine reports, and the first one given is selected.
// Environment: ZQX_AUTOCONNECT=1 presses "CONECTA" once the window is up, for
//   unattended runs such as the demo; it needs a PORT.
#ifndef ZQX_MONITORFRMAPP_H
#define ZQX_MONITORFRMAPP_H

#include <wx/app.h>

class MonitorFrmApp : public wxApp {
 public:
  // Creates, shows and makes top the main window; always true.
  bool OnInit() override;
  // Always 0.
  int OnExit() override;
};

#endif
