/*
 * Builds the main window, hands it the ports named on the command line and, if the environment
 * asks, queues a button press for it.
 */
#include "MonitorFrmApp.h"

#include <wx/utils.h>

#include "MonitorFrm.h"

wxIMPLEMENT_APP(MonitorFrmApp);

bool MonitorFrmApp::OnInit() {
  MonitorFrm* frame = new MonitorFrm(nullptr);
  SetTopWindow(frame);
  frame->Show();

  wxArrayString portas;
  // From 1, since argv[0] is the program's own name.
  for (int i = 1; i < argc; ++i) portas.Add(argv[i]);
  frame->AdicionaPortas(portas);

  wxString auto_;
  if (!portas.empty() && wxGetEnv(wxT("ZQX_AUTOCONNECT"), &auto_) && auto_ == wxT("1")) {
    // Queued, not called: the click runs once the event loop has started.
    wxCommandEvent clique(wxEVT_BUTTON, MonitorFrm::ID_WXBUTTON1);
    wxPostEvent(frame, clique);
  }
  return true;
}

int MonitorFrmApp::OnExit() { return 0; }
