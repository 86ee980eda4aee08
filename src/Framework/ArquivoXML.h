// Reading and writing the XML files of the framework (the model table, the
// firmware packages and the command scripts) as a bare element tree, without
// keeping a document; the one bound on how deep a file we read may nest; and
// the text attributes that carry any text, even characters XML cannot hold.
#ifndef ZQX_FRAMEWORK_ARQUIVOXML_H
#define ZQX_FRAMEWORK_ARQUIVOXML_H

#include <string>

#include <wx/string.h>

class wxXmlNode;

// Deepest nesting of elements a file we read may have. Ours nest four levels
// at most (a script: Teste, Grupo, Comando, Condicao). The XML library frees a
// tree by recursion, so a file nested some hundred thousand levels deep (a
// megabyte or two) would overflow the stack; such a file is refused before
// any tree is built.
const int PROFUNDIDADE_MAXIMA_XML = 64;

// The whole file `filename` in `*conteudo` (which is replaced). False when it
// cannot be opened or a read fails (a directory opens but cannot be read);
// nothing is reported.
bool LeArquivo(const wxString& filename, std::string* conteudo);

// The root element of the XML file `filename`, parsed as UTF-8 with
// whitespace-only text dropped, detached from its document: the caller owns
// it. Null when the file is missing, which is not reported (the library would
// show an error dialog, and the model table is read at every status record),
// and null when it cannot be read, nests deeper than PROFUNDIDADE_MAXIMA_XML
// or is not well-formed XML, each reported through the toolkit's log (the
// XML library says where the parse failed).
wxXmlNode* CarregaRaizXML(const wxString& filename);

// Writes the tree under `raiz` to `filename` as an XML document (UTF-8,
// indentation step 1). `raiz` is not owned and is left as it was. Returns
// false when `raiz` is null or the file could not be written (not reported:
// the caller reports it), true otherwise.
bool SalvaRaizXML(wxXmlNode* raiz, const wxString& filename);

// Adds the text attribute `nome` = `texto` to `elemento` (not owned). A text
// XML 1.0 can hold is written as it is. One holding characters it cannot (the
// control characters other than tab, line feed and carriage return, and the
// code points that are no characters) is written with U+FFFD in their place,
// so any reader still gets a readable text, and whole in a second attribute,
// `nome` + "Codificado", where '\' is written "\\" and each such character
// "\u" and four hexadecimal digits ("\U" and eight above U+FFFF).
void EscreveTexto(wxXmlNode* elemento, const char* nome, const wxString& texto);
// The text attribute `nome` of `elemento` as EscreveTexto wrote it: from
// `nome` + "Codificado" when there is one, else `nome` itself (empty when
// absent). A '\' that starts no sequence above is kept as it is.
wxString LeTexto(const wxXmlNode* elemento, const char* nome);

// True when `no` (not owned, never null) is an element named `nome`; text,
// comments and other nodes never are.
bool EhElemento(const wxXmlNode* no, const char* nome);

#endif
