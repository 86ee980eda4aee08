// The root element of one of our versioned XML files (a settings profile, a
// production recipe): <raiz versao="N">, read whole and checked before any of
// its elements is, so the two refuse a file that is not theirs in the same
// words.
#ifndef ZQX_RAIZVERSIONADA_H
#define ZQX_RAIZVERSIONADA_H

#include <memory>
#include <string>

#include <wx/string.h>
#include <wx/xml/xml.h>

class RaizVersionada {
 public:
  // How a file names itself to the technician.
  struct Nomes {
    const char* raiz;     // the root element: "zqxperfil"
    int versao;           // the format's version this program reads
    size_t limite;        // the largest file read, in bytes (ArquivoXML.h)
    wxString onde;        // "o perfil F"
    wxString ilegivel;    // " não pôde ser lido ou não é XML"
    wxString naoE;        // " não é um perfil de ajustes"
  };

  // The root of the XML file `caminho` (owned by the caller). Null, with
  // `*recusa` (never null) a sentence starting with `nomes.onde`, when the
  // file cannot be read, is larger than `nomes.limite` or is not XML (the
  // reason, with the parser's line and column, in parentheses), has another
  // root, or has no versao or another than `nomes.versao`. The XML library's
  // messages do not reach the toolkit's log.
  static std::unique_ptr<wxXmlNode> Le(const wxString& caminho, const Nomes& nomes,
                                       wxString* recusa);
  // The same for `conteudo`, the bytes of the file `caminho` read whole by
  // the caller (who checked their signature or digest): not read again.
  static std::unique_ptr<wxXmlNode> DoConteudo(const std::string& conteudo,
                                               const wxString& caminho, const Nomes& nomes,
                                               wxString* recusa);

 private:
  // Both: the root parsed (or null, with `motivo` why) checked as above.
  static std::unique_ptr<wxXmlNode> Confere(std::unique_ptr<wxXmlNode> raiz,
                                            const wxString& motivo, const Nomes& nomes,
                                            wxString* recusa);
};

#endif
