// The Windows build's zqx.exe under Wine flashing the simulated device, mapped
// as COM12 of the Wine prefix, whose XON comes right behind each XOFF: straight
// on the line, and through a USB adapter that hands bytes over every 16 ms, so
// that the Windows port finds both queued in one step. The package is built by
// the same program (`zqx pacote criar`) from an image srec_cat made; the
// device must hold the image byte for byte.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio_wine.h"
#include "srec_cat.h"
#include "srecord_texto.h"

namespace {

using zqxtest::Dispositivo;
using zqxtest::ProgramaWine;

const int kCom = 12;
// An update of a few kilobytes under Wine on a loaded machine.
constexpr int kEsperaAtualizacao = 300000;

std::vector<uint8_t> Binario(size_t tamanho) {
  std::mt19937 gerador(20261216);
  std::vector<uint8_t> bytes(tamanho);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(gerador());
  return bytes;
}

TEST(FlashWine, XonLogoAposOXoffGravaAImagem) {
  ASSERT_FALSE(zqxtest::Ambiente("WINEPREFIX").empty()) << "WINEPREFIX is not set";
  const std::vector<uint8_t> binario = Binario(2048);
  const std::vector<std::string> srec = zqxtest::SRecCat(binario, 32, "firmware");
  ASSERT_GT(srec.size(), 64u) << "srec_cat (package srecord) made no image";
  std::string pacote;
  ASSERT_EQ(zqxtest::CriaPacoteWindows(&pacote), 0) << "zqx pacote criar";

  const struct {
    const char* caso;
    int latencia;
  } casos[] = {{"straight", 0}, {"16 ms adapter", 16}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    zqxsim::Configuracao cfg = Dispositivo::Padrao();
    cfg.atrasoCabecalhoMs = 100;
    cfg.atrasoXonMs = 0;
    cfg.latenciaUsbMs = c.latencia;
    Dispositivo d(zqxtest::NaCom(kCom, cfg));
    ASSERT_TRUE(d.Iniciado()) << d.Erro();
    ProgramaWine flash(zqxtest::ZqxWindows(), {"flash", "\\\\.\\COM" + std::to_string(kCom), pacote});
    ASSERT_TRUE(flash.Iniciado());
    EXPECT_EQ(flash.Termina(kEsperaAtualizacao), 0) << "zqx flash (its messages are above)";
    uint32_t inicio = 1;
    EXPECT_EQ(d.Sim().Flash(&inicio), binario);
    EXPECT_EQ(inicio, 0u);
    EXPECT_EQ(d.Sim().Ajustes().firmware, 15);
    int registros = 0;
    for (const zqxsim::Quadro& q : d.Quadros()) {
      registros += q.tipo == zqxsim::TipoQuadro::SREC ? 1 : 0;
      EXPECT_NE(q.tipo, zqxsim::TipoQuadro::INVALIDO);
    }
    EXPECT_EQ(registros, static_cast<int>(srec.size())) << "every line once";
  }
}

}  // namespace
