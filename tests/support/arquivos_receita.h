// The files a test recipe names: a firmware package the bootloader takes
// (one S3 data record, the S7 last) and a settings profile of one setting;
// and the writing of a test's file.
#ifndef ZQX_TESTS_ARQUIVOS_RECEITA_H
#define ZQX_TESTS_ARQUIVOS_RECEITA_H

#include <fstream>
#include <string>

namespace zqxtest {

// The package for model 5, hardware 2, firmware `firmware`: the same record
// whatever the version, as an older build of the same image would be.
inline std::string PacoteReceita(int firmware = 15) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<BootloaderZQX Modelo=\"5\" Hardware=\"2\" Firmware=\"" +
         std::to_string(firmware) +
         "\" Linhas=\"2\">\n"
         " <LinhaFirmware Conteudo=\"S31500001000000102030405060708090A0B0C0D0E0F62\"/>\n"
         " <LinhaFirmware Conteudo=\"S70500001000EA\"/>\n"
         "</BootloaderZQX>\n";
}

const char kPerfilReceita[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<zqxperfil versao=\"1\">\n"
    " <ajuste nome=\"subtensao-120\" valor=\"95\"/>\n"
    "</zqxperfil>\n";

// Writes `texto` to `caminho`, byte for byte.
inline void Escreve(const std::string& caminho, const std::string& texto) {
  std::ofstream(caminho, std::ios::binary) << texto;
}

}  // namespace zqxtest

#endif  // ZQX_TESTS_ARQUIVOS_RECEITA_H
