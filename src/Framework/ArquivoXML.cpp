#include "ArquivoXML.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

wxXmlNode* CarregaRaizXML(const wxString& filename) {
  if (!wxFileName::FileExists(filename)) return nullptr;
  wxXmlDocument doc;
  if (!doc.Load(filename, "UTF-8")) return nullptr;
  return doc.DetachRoot();
}

bool SalvaRaizXML(wxXmlNode* raiz, const wxString& filename) {
  if (raiz == nullptr) return false;
  wxXmlDocument doc;
  doc.SetRoot(raiz);
  bool ok;
  {
    wxLogNull semDialogo;
    ok = doc.Save(filename, 1);
  }
  // The tree stays the caller's: the document must not delete it.
  doc.DetachRoot();
  return ok;
}

bool EhElemento(const wxXmlNode* no, const char* nome) {
  return no->GetType() == wxXML_ELEMENT_NODE && no->GetName() == nome;
}
