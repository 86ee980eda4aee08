// A whole file's bytes, for the signatures: what is signed and checked is
// the file exactly as it lies on disk, never a parsed or re-encoded form.
#ifndef ZQX_CONTEUDOARQUIVO_H
#define ZQX_CONTEUDOARQUIVO_H

#include <cstddef>
#include <string>

#include <wx/string.h>

class ConteudoArquivo {
 public:
  // Results of Le.
  enum class Leitura {
    OK,
    AUSENTE,     // no file of that name
    ILEGIVEL,    // it exists but cannot be opened or read (a folder, no
                 // permission, a read error)
    GRANDE,      // longer than the `maximo` bytes the caller allows
  };
  // Reads the file `caminho` whole into `*conteudo` (never null; emptied
  // unless OK). Returns OK, AUSENTE, ILEGIVEL or GRANDE.
  static Leitura Le(const wxString& caminho, std::size_t maximo, std::string* conteudo);
  // Writes `conteudo` to `caminho`, replacing the file; false when it cannot
  // be written whole.
  static bool Escreve(const wxString& caminho, const std::string& conteudo);
};

#endif
