// The Windows build's zqx.exe under Wine checking a package that Debian's
// minisign signed, against a key trusted through ZQX_CHAVES: accepted as
// signed; once a byte of it changed, refused by `pacote verificar` and by
// `flash`, which sends nothing to the simulated device on COM12.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio_wine.h"
#include "minisign_teste.h"
#include "srec_cat.h"

namespace {

using zqxtest::Dispositivo;
using zqxtest::ProgramaWine;

const int kCom = 12;
const int kArquivo = 4;  // zqx's exit code for a file refused

TEST(AssinaturaWine, VerificaOAssinadoERecusaOAlterado) {
  ASSERT_FALSE(zqxtest::Ambiente("WINEPREFIX").empty()) << "WINEPREFIX is not set";
  ASSERT_FALSE(zqxtest::SRecCat(std::vector<uint8_t>(256, 0x5A), 32, "firmware").empty());
  const std::string pasta = zqxtest::PastaAtual();
  std::string pacote;
  ASSERT_EQ(zqxtest::CriaPacoteWindows(&pacote), 0) << "zqx pacote criar";
  ASSERT_EQ(zqxtest::GeraChaves("linha", ""), 0);
  ASSERT_EQ(zqxtest::AssinaComMinisign("firmware.zqx", "linha", "", "firmware 15"), 0);
  ASSERT_EQ(std::system("rm -rf chaves && mkdir chaves && cp linha.pub chaves/"), 0);
  const std::vector<std::string> confia = {"ZQX_CHAVES=" +
                                           zqxtest::CaminhoWindows(pasta + "/chaves")};
  {
    ProgramaWine verificar(zqxtest::ZqxWindows(), {"pacote", "verificar", pacote}, confia);
    ASSERT_TRUE(verificar.Iniciado());
    EXPECT_EQ(verificar.Termina(zqxtest::kEsperaWine), 0) << "signed by a trusted key";
  }

  std::ofstream("firmware.zqx", std::ios::app) << " ";
  {
    ProgramaWine verificar(zqxtest::ZqxWindows(), {"pacote", "verificar", pacote}, confia);
    ASSERT_TRUE(verificar.Iniciado());
    EXPECT_EQ(verificar.Termina(zqxtest::kEsperaWine), kArquivo) << "changed since signed";
  }
  Dispositivo d(zqxtest::NaCom(kCom));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  ProgramaWine flash(zqxtest::ZqxWindows(), {"flash", "\\\\.\\COM" + std::to_string(kCom), pacote}, confia);
  ASSERT_TRUE(flash.Iniciado());
  EXPECT_EQ(flash.Termina(zqxtest::kEsperaWine), kArquivo) << "zqx flash of the changed package";
  EXPECT_TRUE(d.Quadros().empty()) << "nothing sent to the device";
}

}  // namespace
