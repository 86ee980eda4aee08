#include "LogDoToolkit.h"

#include "Log.h"

namespace {

// The toolkit's phrases that reach a technician, and ours for them. The XML
// library's errors come from reading a package, a script or the model table.
const struct {
  const char* ingles;
  const char* portugues;
} FRASES[] = {
    {"XML parsing error", "erro de leitura do XML"},
    {" at line ", " na linha "},
    {"can't open file", "não foi possível abrir o arquivo"},
    {"File '", "o arquivo '"},
    {"' doesn't exist", "' não existe"},
};

}  // namespace

void LogDoToolkit::Instala() { delete wxLog::SetActiveTarget(new LogDoToolkit); }

wxString LogDoToolkit::Traduz(wxLogLevel nivel, const wxString& texto) {
  wxString traduzido = texto;
  for (const auto& f : FRASES) {
    traduzido.Replace(f.ingles, wxString::FromUTF8(f.portugues));
  }
  if (nivel <= wxLOG_Error) return "Erro: " + traduzido;
  if (nivel == wxLOG_Warning) return "Aviso: " + traduzido;
  return traduzido;
}

void LogDoToolkit::DoLogRecord(wxLogLevel nivel, const wxString& texto, const wxLogRecordInfo&) {
  if (nivel > wxLOG_Info) return;
  RegistraLinha("[wxWidgets]", Traduz(nivel, texto));
}
