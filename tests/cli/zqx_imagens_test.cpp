// Images as toolchains write them, each built into a package by `zqx pacote
// criar` and flashed by `zqx flash` against the simulated device, which must
// hold the firmware byte for byte: objcopy's S-records with CR LF line ends,
// srec_cat's with a header, a count record and a gap, Intel HEX, and a raw
// binary placed with --endereco.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "DispositivoSimulado.h"
#include "file_util.h"
#include "pasta_temporaria.h"
#include "srec_cat.h"

namespace {

using zqxsim::TipoQuadro;
using zqxtest::Aspas;
using zqxtest::Execucao;
using zqxtest::LeArquivo;
using zqxtest::Zqx;

std::string Aleatorios(size_t n, unsigned semente) {
  std::mt19937 gerador(semente);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(gerador());
  return bytes;
}

class Imagens : public zqxtest::DispositivoSimulado {
 protected:
  void SetUp() override { ASSERT_FALSE(pasta.Pasta().empty()); }

  std::string Em(const std::string& nome) const { return pasta.Caminho(nome); }
  void Escreve(const std::string& nome, const std::string& bytes) const {
    std::ofstream(Em(nome), std::ios::binary) << bytes;
  }

  zqxtest::PastaTemporaria pasta;
};

TEST_F(Imagens, CadaFormatoGravadoIgualAoBinario) {
  const std::string a = Aleatorios(300, 1), b = Aleatorios(100, 2), c = Aleatorios(260, 3),
                    d = Aleatorios(250, 4);
  Escreve("a.bin", a);
  Escreve("b.bin", b);
  Escreve("c.bin", c);
  Escreve("d.bin", d);
  // GNU objcopy writes S-records with CR LF line ends and its file name in
  // the S0 header.
  const std::string objcopy = "objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x1000 " +
                              Aspas(Em("a.bin")) + " " + Aspas(Em("objcopy.srec"));
  ASSERT_EQ(std::system(objcopy.c_str()), 0) << objcopy << " (package binutils)";
  ASSERT_NE(LeArquivo(Em("objcopy.srec")).find("\r\n"), std::string::npos) << "objcopy wrote no CR LF";
  // srec_cat writes a header with text and an S5 count record; the two
  // blocks leave a gap the device keeps erased.
  ASSERT_FALSE(zqxtest::RodaSRecCat(Aspas(Em("a.bin")) + " -binary -offset 0x2000 " +
                                        Aspas(Em("b.bin")) + " -binary -offset 0x2200",
                                    Em("srec_cat.s37"),
                                    "-motorola -address-length=4 -execution-start-address=0x2000")
                   .empty());
  ASSERT_FALSE(zqxtest::RodaSRecCat(Aspas(Em("c.bin")) + " -binary -offset 0x08000000", Em("intel.hex"),
                                    "-intel -execution-start-address=0x08000000")
                   .empty());
  const std::string srecCat = LeArquivo(Em("srec_cat.s37"));
  ASSERT_EQ(srecCat.rfind("S0", 0), 0u) << srecCat;
  ASSERT_NE(srecCat.find("\nS5"), std::string::npos) << srecCat;

  const struct {
    const char* imagem;
    std::vector<std::string> opcoes;
    std::string flash;  // what the device must hold, lowest address first
  } casos[] = {
      {"objcopy.srec", {}, a},
      {"srec_cat.s37", {}, a + std::string(0x200 - a.size(), '\xFF') + b},
      {"intel.hex", {}, c},
      {"d.bin", {"--endereco", "0x4000"}, d},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.imagem);
    const std::string pacote = Em(std::string(caso.imagem) + ".zqx");
    std::vector<std::string> criar = {"pacote", "criar", Em(caso.imagem), "--modelo", "5", "--hardware",
                                      "2", "--firmware", "15", "-o", pacote};
    criar.insert(criar.end(), caso.opcoes.begin(), caso.opcoes.end());
    const Execucao criado = Zqx(criar);
    ASSERT_EQ(criado.codigo, 0) << criado.erro;
    const Execucao info = Zqx({"pacote", "info", pacote});
    ASSERT_EQ(info.codigo, 0) << info.erro;

    zqxsim::Configuracao cfg;
    cfg.arquivoFlash = Em("flash.bin");
    cfg.atrasoCabecalhoMs = 100;
    // XON well after XOFF, so that a late step on a loaded machine cannot
    // read both at once.
    cfg.atrasoXonMs = 100;
    std::remove(cfg.arquivoFlash.c_str());
    Inicia(cfg);
    const Execucao r = Zqx({"flash", Porta(), pacote});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(LeArquivo(cfg.arquivoFlash) == caso.flash) << "the device's flash, byte for byte";
    EXPECT_EQ(Conta(TipoQuadro::INVALIDO), 0) << "every record reached the device whole";
    const std::string final = "TERMINA COM S7: sim (linha " +
                              std::to_string(Conta(TipoQuadro::SREC)) + ")";
    EXPECT_NE(info.saida.find(final), std::string::npos)
        << "every line up to the S7 record sent: " << info.saida;
  }
}

}  // namespace
