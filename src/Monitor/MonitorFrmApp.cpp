#include "MonitorFrmApp.h"

#include <iostream>
#include <string>
#include <vector>

#include <wx/iconbndl.h>
#include <wx/utils.h>

#include "LinhaComando.h"
#include "LogDoToolkit.h"
#include "MonitorFrm.h"
#include "PastaUsuario.h"
#include "TextosDoToolkit.h"
#include "Log.h"

wxIMPLEMENT_APP_NO_MAIN(MonitorFrmApp);

// The command line is answered before the toolkit starts, which needs a
// display.
int main(int argc, char** argv) {
  const int saida = LinhaComando::Responde(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
  if (saida != LinhaComando::INICIA_JANELA) return saida;
  TextosDoToolkit::Instala();
  return wxEntry(argc, argv);
}

bool MonitorFrmApp::OnInit() {
  // The toolkit's own messages go to the log, not to a box in English.
  LogDoToolkit::Instala();
  OpcoesMonitor opcoes;
  std::string erro;
  std::vector<std::string> argumentos;
  for (const wxString& argumento : argv.GetArguments()) argumentos.push_back(argumento.utf8_string());
  // main() has refused a line that does not read.
  LinhaComando::Le(argumentos, opcoes, erro);

  // Entered before the window exists: the window opens "ZQXLog.txt" in the
  // working folder.
  const wxString pasta = opcoes.pastaUsuario ? PastaUsuario::Caminho() : wxString();
  const PastaUsuario::Entrada resultadoPasta =
      opcoes.pastaUsuario ? PastaUsuario::Entra(pasta) : PastaUsuario::Entrada::PASTA_OK;

  MonitorFrm* frame = new MonitorFrm(nullptr);
#ifdef __WXMSW__
  // The title bar's, the taskbar's and Alt+Tab's icon: the program's own, in
  // every size its resources hold (Windows picks the one for the screen's DPI).
  frame->SetIcons(wxIconBundle(wxT("APLICACAO"), nullptr));
#endif
  SetTopWindow(frame);
  frame->Show();
  if (LogMaster != nullptr) PastaUsuario::Registra(*LogMaster, resultadoPasta, pasta);

  wxArrayString portas;
  for (const std::string& porta : opcoes.portas) portas.Add(wxString::FromUTF8(porta));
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
