// The application object: starts the program by showing the one main window.
//
// Command line: zqx-monitor [--pasta-usuario] [PORT...] (LinhaComando)
//   Each PORT (a device path such as /dev/ttyUSB0) is added to the port choice
//   after the ports the machine reports, and the first one given is selected.
//   --pasta-usuario: the log and the model table live in the per-user folder
//   (PastaUsuario) instead of the folder the program was started in.
// Environment: ZQX_AUTOCONNECT=1 presses "CONECTA" once the window is up, for
//   unattended runs such as the demo; it needs a PORT.
#ifndef ZQX_MONITORFRMAPP_H
#define ZQX_MONITORFRMAPP_H

#include <wx/app.h>

class MonitorFrmApp : public wxApp {
 public:
  // Enters the per-user folder if asked, then creates, shows and makes top
  // the main window, whose log names the folder it works in; always true.
  bool OnInit() override;
  // Always 0.
  int OnExit() override;
};

#endif
