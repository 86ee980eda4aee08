// The window built for Windows, under Wine, against the simulated device mapped
// as COM12 of the Wine prefix: janela_dispositivo_gui connects, polls, sets the
// preferred network and flashes an image srec_cat made, checking what the
// window shows; this test checks what the device received and holds
// afterwards, the flash byte for byte (in memory and in the file the
// simulator writes after an update, as zqx-sim --flash-out does).
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio_wine.h"
#include "file_util.h"
#include "hex_bytes.h"
#include "srec_cat.h"

namespace {

using zqxtest::Dispositivo;

const int kCom = 12;

std::vector<uint8_t> Binario(size_t tamanho) {
  std::mt19937 gerador(20241215);
  std::vector<uint8_t> bytes(tamanho);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(gerador());
  return bytes;
}

// Where `frame` first reached the device, or -1.
int Posicao(const std::vector<zqxsim::Quadro>& quadros, const std::string& frame) {
  const std::vector<uint8_t> bytes = zqxtest::Hex(frame);
  for (size_t i = 0; i < quadros.size(); ++i) {
    if (quadros[i].bytes == bytes) return static_cast<int>(i);
  }
  return -1;
}

TEST(JanelaWine, ConectaMedeAjustaEAtualizaOFirmware) {
  ASSERT_FALSE(zqxtest::Ambiente("WINEPREFIX").empty()) << "WINEPREFIX is not set";
  const std::vector<uint8_t> binario = Binario(2048);
  const std::vector<std::string> srec = zqxtest::SRecCat(binario, 32, "firmware");
  ASSERT_GT(srec.size(), 64u) << "srec_cat (package srecord) made no image";

  zqxsim::Configuracao cfg = Dispositivo::Padrao();
  cfg.atrasoCabecalhoMs = 100;
  // A slow flash write: each XON in a step after its XOFF (flash_wine_test
  // has the XON that comes with it).
  cfg.atrasoXonMs = 100;
  cfg.arquivoFlash = zqxtest::PastaAtual() + "/flash.bin";
  std::remove(cfg.arquivoFlash.c_str());
  Dispositivo d(zqxtest::NaCom(kCom, cfg));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  // REDE 1 at 220.1 V feeds a load of 500 W and 550 VA (2.5 A).
  for (const char* c : {"set v1 2201", "set f1 600", "input2 off", "load 500 550"}) {
    ASSERT_TRUE(d.Comando(c));
  }

  zqxtest::ProgramaWine janela(
      zqxtest::ProgramaWindows("janela_dispositivo_gui"), {},
      {"ZQX_PORTA=\\\\.\\COM" + std::to_string(kCom),
       "ZQX_IMAGEM=" + zqxtest::CaminhoWindows(zqxtest::PastaAtual() + "/firmware.srec")});
  ASSERT_TRUE(janela.Iniciado());
  ASSERT_EQ(janela.Termina(600000), 0) << "the window's own checks failed (see its output)";

  const std::vector<zqxsim::Quadro> quadros = d.Quadros();
  // The connection's status request came first; the poll's SEC requests, the
  // preferred network and the bootloader's enable request followed.
  ASSERT_FALSE(quadros.empty());
  EXPECT_EQ(zqxtest::TextoHex(quadros[0].bytes), "FF 09 53 83 00 00 00 DF FE");
  int sec = 0;
  std::vector<std::string> recebidas;
  for (const zqxsim::Quadro& q : quadros) {
    sec += q.tipo == zqxsim::TipoQuadro::SEC ? 1 : 0;
    if (q.tipo == zqxsim::TipoQuadro::SREC) recebidas.emplace_back(q.bytes.begin(), q.bytes.end());
    EXPECT_NE(q.tipo, zqxsim::TipoQuadro::INVALIDO) << zqxtest::TextoHex(q.bytes);
  }
  EXPECT_GE(sec, 3);
  const int rede2 = Posicao(quadros, "FF 09 53 00 00 55 0A BB FE");
  const int habilita = Posicao(quadros, "FF 09 53 00 00 55 04 B5 FE");
  EXPECT_GT(rede2, 0);
  EXPECT_GT(habilita, rede2);
  EXPECT_EQ(recebidas, srec);
  EXPECT_EQ(d.Sim().Ajustes().flags & 0x02, 0x02) << "REDE 2 preferred";

  uint32_t inicio = 1;
  EXPECT_EQ(d.Sim().Flash(&inicio), binario);
  EXPECT_EQ(inicio, 0u);
  const std::string arquivo = zqxtest::LeArquivo(cfg.arquivoFlash);
  EXPECT_EQ(std::vector<uint8_t>(arquivo.begin(), arquivo.end()), binario);
}

}  // namespace
