// Reading and writing the XML files of the framework (the model table, the
// firmware packages and the command scripts) as a bare element tree, without
// keeping a document (their bytes read and written by ConteudoArquivo.h);
// the one bound on how deep a file we read may nest; and the text attributes
// that carry any text, even characters XML cannot hold.
#ifndef ZQX_FRAMEWORK_ARQUIVOXML_H
#define ZQX_FRAMEWORK_ARQUIVOXML_H

#include <cstddef>
#include <string>

#include <wx/string.h>

#include "ConteudoArquivo.h"

class wxXmlNode;

// Deepest nesting of elements a file we read may have. Ours nest four levels
// at most (a script: Teste, Grupo, Comando, Condicao). The XML library frees a
// tree by recursion, so a file nested some hundred thousand levels deep (a
// megabyte or two) would overflow the stack; such a file is refused before
// any tree is built.
const int PROFUNDIDADE_MAXIMA_XML = 64;

// The root element of the XML file `filename` (at most `limite` bytes),
// parsed as UTF-8 with whitespace-only text dropped, detached from its
// document: the caller owns it. Null when the file is missing, which is not
// reported (the library would show an error dialog, and the model table is
// read at every status record), and null when it is no regular file, is
// larger than `limite`, cannot be read, nests deeper than
// PROFUNDIDADE_MAXIMA_XML or is not well-formed XML, each reported through
// the toolkit's log (the XML library says where the parse failed). `motivo`,
// when not null, receives why (empty when the root was read or the file is
// missing): MotivoLeitura's words, or the XML parser's reason with its line
// and column ("não é XML bem formado: linha 3, coluna 7: mismatched tag").
wxXmlNode* CarregaRaizXML(const wxString& filename, size_t limite, wxString* motivo = nullptr);
// The same for a file already read whole: `conteudo`, the bytes of the file
// `filename` (named in the reports only). So what was checked in those bytes
// (a signature, a digest) is what is parsed, whatever the file on disk holds
// by now. Null, reported as above, when it nests too deep or is not
// well-formed XML.
wxXmlNode* RaizXMLDoConteudo(const std::string& conteudo, const wxString& filename,
                             wxString* motivo = nullptr);

// Writes the tree under `raiz` to `filename` as an XML document (UTF-8,
// indentation step 1). `raiz` is not owned and is left as it was. Returns
// false when `raiz` is null or the file could not be written whole (not
// reported: the caller reports it), true otherwise. `escrito`, when not null,
// receives the bytes written (emptied on failure): what the file held when
// it was closed, whatever it holds by the time they are used (signed).
bool SalvaRaizXML(wxXmlNode* raiz, const wxString& filename, std::string* escrito = nullptr);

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
