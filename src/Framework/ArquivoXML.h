// Reading and writing the XML files of the framework (the model table and the
// firmware packages) as a bare element tree, without keeping a document.
#ifndef ZQX_FRAMEWORK_ARQUIVOXML_H
#define ZQX_FRAMEWORK_ARQUIVOXML_H

#include <wx/string.h>

class wxXmlNode;

// The root element of the XML file `filename`, parsed as UTF-8 with
// whitespace-only text dropped, detached from its document: the caller owns
// it. Null when the file is missing, which is not reported (the library would
// show an error dialog, and the model table is read at every status record),
// and null when it cannot be read or is not well-formed XML, which the XML
// library reports itself (with the place the parse failed).
wxXmlNode* CarregaRaizXML(const wxString& filename);

// Writes the tree under `raiz` to `filename` as an XML document (UTF-8,
// indentation step 1). `raiz` is not owned and is left as it was. Returns
// false when `raiz` is null or the file could not be written (not reported:
// the caller reports it), true otherwise.
bool SalvaRaizXML(wxXmlNode* raiz, const wxString& filename);

// True when `no` (not owned, never null) is an element named `nome`; text,
// comments and other nodes never are.
bool EhElemento(const wxXmlNode* no, const char* nome);

#endif
