// The files a production recipe of the tests names: a firmware package of
// model 5, hardware 2, firmware 15 that a bootloader takes (one data line,
// then the S7 last, "Linhas" as held), and a settings profile of one
// setting; and the writing of a test's file.
#ifndef ZQX_TESTS_RECEITA_AMOSTRA_H
#define ZQX_TESTS_RECEITA_AMOSTRA_H

#include <fstream>
#include <string>

namespace zqxtest {

inline constexpr char kPacoteAmostra[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<BootloaderZQX Modelo=\"5\" Hardware=\"2\" Firmware=\"15\" Linhas=\"2\">\n"
    " <LinhaFirmware Conteudo=\"S31500001000000102030405060708090A0B0C0D0E0F62\"/>\n"
    " <LinhaFirmware Conteudo=\"S70500001000EA\"/>\n"
    "</BootloaderZQX>\n";

inline constexpr char kPerfilAmostra[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<zqxperfil versao=\"1\">\n"
    " <ajuste nome=\"subtensao-120\" valor=\"95\"/>\n"
    "</zqxperfil>\n";

// Writes `texto` to `caminho`, byte for byte.
inline void Escreve(const std::string& caminho, const std::string& texto) {
  std::ofstream(caminho, std::ios::binary) << texto;
}

}  // namespace zqxtest

#endif
