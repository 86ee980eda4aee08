// Firmware packages whose "Linhas" lies, for the tests of everything that
// walks or measures a package's lines.
#ifndef ZQX_TESTS_PACOTE_LINHAS_H
#define ZQX_TESTS_PACOTE_LINHAS_H

#include <fstream>
#include <regex>
#include <string>

#include "file_util.h"

namespace zqxtest {

// Rewrites the package file `caminho` with `contagem` as its "Linhas", the
// lines left as they are: a file from elsewhere may claim any count. Returns
// false, leaving the file alone, when it holds no decimal count to replace.
inline bool DeclaraLinhas(const std::string& caminho, const std::string& contagem) {
  const std::string xml = LeArquivo(caminho);
  const std::string reescrito =
      std::regex_replace(xml, std::regex("Linhas=\"-?[0-9]+\""), "Linhas=\"" + contagem + "\"",
                         std::regex_constants::format_first_only);
  if (reescrito == xml) return false;
  std::ofstream(caminho, std::ios::binary) << reescrito;
  return true;
}

}  // namespace zqxtest

#endif
