#include "UpsConstraints.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "ArquivoXML.h"

UpsConstraints::UpsConstraints() : RaizXML(nullptr) {}

UpsConstraints::~UpsConstraints() { delete RaizXML; }

bool UpsConstraints::Load(const wxString& filename, wxString* motivo) {
  delete RaizXML;
  wxLogNull semMensagens;
  RaizXML = CarregaRaizXML(filename, LIMITE_TABELA, motivo);
  return true;
}

bool UpsConstraints::Save(const wxString& filename) { return SalvaRaizXML(RaizXML, filename); }

const wxXmlNode* UpsConstraints::Procura(int modelo) const {
  const wxString chave = wxString::Format("%d", modelo);
  const wxXmlNode* no = RaizXML;
  while (no != nullptr) {
    if (EhElemento(no, "modelos"))
      no = no->GetChildren();
    else if (EhElemento(no, "modelo") && no->GetAttribute("id", wxString()) == chave)
      return no;
    else
      no = no->GetNext();
  }
  return nullptr;
}

wxString UpsConstraints::getName(int modelo) const {
  const wxXmlNode* entrada = Procura(modelo);
  if (entrada == nullptr) return wxString();
  return entrada->GetAttribute("nome", "Nobreak Desconhecido");
}

wxString UpsConstraints::getPotencia(int modelo) const {
  const wxXmlNode* entrada = Procura(modelo);
  if (entrada == nullptr) return wxString();
  for (const wxXmlNode* filho = entrada->GetChildren(); filho != nullptr; filho = filho->GetNext())
    if (EhElemento(filho, "potencia")) return filho->GetAttribute("valor", "0");
  return wxString();
}
