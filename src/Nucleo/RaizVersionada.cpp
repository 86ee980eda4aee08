/*
 * Parses XML from a path or from bytes already in memory and puts either result through one shared
 * set of checks: parsed at all, right root, right version. The parser's reason for a failure
 * travels beside the null root, and the checks turn both into the refusal. Ownership moves by
 * unique_ptr from the parser to the caller, so a refused tree is freed on return.
 */
#include "RaizVersionada.h"

#include <wx/log.h>

#include "ArquivoXML.h"

std::unique_ptr<wxXmlNode> RaizVersionada::Le(const wxString& caminho, const Nomes& nomes,
                                              wxString* recusa) {
  std::unique_ptr<wxXmlNode> raiz;
  wxString motivo;
  {
    // The XML library's own (English) words would reach the technician.
    wxLogNull semMensagens;
    raiz.reset(CarregaRaizXML(caminho, nomes.limite, &motivo));
  }
  return Confere(std::move(raiz), motivo, nomes, recusa);
}

std::unique_ptr<wxXmlNode> RaizVersionada::DoConteudo(const std::string& conteudo,
                                                      const wxString& caminho, const Nomes& nomes,
                                                      wxString* recusa) {
  std::unique_ptr<wxXmlNode> raiz;
  wxString motivo;
  {
    // wxLogNull silences the log only while it lives; the inner braces bring logging back as soon
    // as the parse ends.
    wxLogNull semMensagens;
    raiz.reset(RaizXMLDoConteudo(conteudo, caminho, &motivo));
  }
  return Confere(std::move(raiz), motivo, nomes, recusa);
}

std::unique_ptr<wxXmlNode> RaizVersionada::Confere(std::unique_ptr<wxXmlNode> raiz,
                                                   const wxString& motivo, const Nomes& nomes,
                                                   wxString* recusa) {
  if (raiz == nullptr) {
    *recusa = nomes.onde + nomes.ilegivel + (motivo.empty() ? wxString() : " (" + motivo + ")");
    return nullptr;
  }
  if (raiz->GetName() != nomes.raiz) {
    *recusa = nomes.onde + nomes.naoE + wxString::FromUTF8(" (a raiz é <") + raiz->GetName() +
              wxString::FromUTF8(">, não <") + nomes.raiz + ">)";
    return nullptr;
  }
  const wxString versao = raiz->GetAttribute("versao");
  // Compared as text, not as a number: a missing attribute reads as empty and is refused, and so
  // is "01" when the version is 1.
  if (versao != wxString::Format("%d", nomes.versao)) {
    *recusa = nomes.onde + wxString::FromUTF8(" tem a versão \"") + versao +
              wxString::Format(wxString::FromUTF8("\", que este programa não lê (lê a %d)"),
                               nomes.versao);
    return nullptr;
  }
  return raiz;
}
