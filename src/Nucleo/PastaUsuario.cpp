#include "PastaUsuario.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "Log.h"

namespace {

const char* const NOME_PASTA = "zqx-monitor";

// The folder under which each program keeps its per-user data.
wxString BaseDadosUsuario() {
  wxString base;
#ifdef __WINDOWS__
  if (wxGetEnv(wxT("LOCALAPPDATA"), &base) && !base.empty()) return base;
  // Without the variable (a service account, a stripped environment), the
  // roaming folder the toolkit asks the shell for.
  return wxStandardPaths::Get().GetUserConfigDir();
#else
  if (wxGetEnv(wxT("XDG_DATA_HOME"), &base) && wxIsAbsolutePath(base)) return base;
  wxFileName dados = wxFileName::DirName(wxGetHomeDir());
  dados.AppendDir(wxT(".local"));
  dados.AppendDir(wxT("share"));
  return dados.GetPath();
#endif
}

}  // namespace

wxString PastaUsuario::Caminho() {
  wxFileName pasta = wxFileName::DirName(BaseDadosUsuario());
  pasta.AppendDir(NOME_PASTA);
  return pasta.GetPath();
}

PastaUsuario::Entrada PastaUsuario::Entra(const wxString& pasta) {
  // The toolkit reports a failed mkdir or chdir in an error dialog; the caller
  // writes the failure to the window's log instead.
  wxLogNull silencio;
  if (!wxDirExists(pasta) && !wxFileName::Mkdir(pasta, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
    return Entrada::PASTA_FALHOU;
  return wxSetWorkingDirectory(pasta) ? Entrada::PASTA_OK : Entrada::PASTA_FALHOU;
}

void PastaUsuario::Registra(Log& log, Entrada resultado, const wxString& pasta) {
  if (resultado != Entrada::PASTA_OK) log << '\r' << "[PastaUsuario::Entra]Falha ao criar ou abrir a pasta " << pasta;
  log << '\r' << "[PastaUsuario::Registra]Pasta de trabalho " << wxGetCwd();
}
