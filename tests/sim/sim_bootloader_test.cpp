// The simulator's bootloader, spoken to from the wire the way a firmware
// update does it: enable at 2400 baud, reopen at 19200, header, S-records
// paced by XOFF and XON, restart at 2400 with the new firmware version.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Cenario.h"
#include "SimuladorNaLinha.h"
#include "srecord_texto.h"

namespace {

using zqxtest::Bytes;
using zqxtest::kConsulta;
using zqxtest::LinhaTeste;
using zqxtest::RegistroEsperado;
using zqxtest::SRecord;

constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
const Bytes kHabilita = {0xFF, 0x09, 0x53, 0x00, 0x00, 0x55, 0x04, 0xB5, 0xFE};

class Bootloader : public zqxtest::SimuladorNaLinha {
 protected:
  // Starts the simulator with its header 50 ms after the line is held at 19200.
  void Inicia(zqxsim::Configuracao base) {
    base.atrasoCabecalhoMs = 50;
    SimuladorNaLinha::Inicia(base);
  }
  // Enables the bootloader at 2400 baud, then reopens the line at 19200 as
  // the monitor does, and returns the header (or what came of it).
  Bytes HabilitaEReabre(size_t tamanhoCabecalho = 70) {
    const Bytes registro = linha->PedeZQX(kHabilita);
    EXPECT_EQ(registro.size(), 34u);
    if (registro.size() == 34) {
      EXPECT_EQ(registro[6] & 0x10, 0x10) << "bootloader flag";
    }
    return Reabre(B19200, tamanhoCabecalho);
  }
  Bytes Reabre(speed_t baud, size_t aLer) {
    linha.reset();
    linha = std::make_unique<LinhaTeste>(sim->Porta(), baud);
    return linha->Le(aLer);
  }
  // Sends one line as the monitor does (no terminator) and returns what came
  // back: XOFF and XON, or nothing. A line expected to be refused is only
  // listened to for a while.
  Bytes EnviaLinha(const std::string& registro, bool recusada = false) {
    linha->Escreve(registro);
    if (recusada) return linha->Escuta();
    Bytes resposta = linha->Le(1);
    if (!resposta.empty() && resposta[0] == kXoff) {
      const Bytes xon = linha->Le(1);
      resposta.insert(resposta.end(), xon.begin(), xon.end());
    }
    return resposta;
  }
};

TEST_F(Bootloader, HeaderCarriesModelAndHardwareOnceTheLineIsAt19200) {
  zqxsim::Configuracao base;
  base.dispositivo.modelo = 7;
  base.dispositivo.hardware = 3;
  Inicia(base);
  const Bytes cabecalho = HabilitaEReabre();
  ASSERT_EQ(cabecalho.size(), 70u);
  EXPECT_EQ(cabecalho[67], 7);
  EXPECT_EQ(cabecalho[68], 3);
  EXPECT_TRUE(linha->Escuta().empty()) << "exactly 70 bytes";
  EXPECT_EQ(sim->Modo(), zqxsim::Dispositivo::Modo::BOOTLOADER);
}

// A bootloader built for other values announces them, whatever the status
// record says.
TEST_F(Bootloader, HeaderIdentityCanDifferFromTheStatusRecord) {
  Inicia(zqxsim::Configuracao());
  Cenario("header-id 9 4");
  const Bytes cabecalho = HabilitaEReabre();
  ASSERT_EQ(cabecalho.size(), 70u);
  EXPECT_EQ(cabecalho[67], 9);
  EXPECT_EQ(cabecalho[68], 4);
  EXPECT_EQ(sim->Comando("header-id 256 1"), zqxsim::Cenario::kArgumentoInvalido);
}

TEST_F(Bootloader, NoHeaderWithoutTheEnableRequest) {
  Inicia(zqxsim::Configuracao());
  Reabre(B19200, 0);
  EXPECT_TRUE(linha->Escuta(std::chrono::milliseconds(600)).empty());
  EXPECT_EQ(sim->Modo(), zqxsim::Dispositivo::Modo::APLICACAO);
}

// The whole transfer of a small image with a gap between two blocks, a record
// refused for its checksum on the way, and the restart with the new version.
TEST_F(Bootloader, TakesAnImageLineByLineAndRestartsWithTheNewFirmware) {
  zqxsim::Configuracao base;
  const std::string flashArquivo = "flash_out.bin";
  std::remove(flashArquivo.c_str());
  base.arquivoFlash = flashArquivo;
  Inicia(base);
  ASSERT_EQ(HabilitaEReabre().size(), 70u);

  const Bytes bloco1 = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE, 0x11, 0x13};
  const Bytes bloco2 = {0xA0, 0xA1, 0xA2};
  const Bytes bloco3 = {0x55};
  std::string ruim = SRecord('1', 2, 0x1000, bloco2);
  ruim[ruim.size() - 1] = ruim.back() == '0' ? '1' : '0';

  struct Passo {
    std::string linha;
    bool aceita;
  };
  const Passo passos[] = {
      {SRecord('0', 2, 0x0000, {'h', 'd', 'r'}), true},
      {SRecord('1', 2, 0x1000, bloco1), true},
      {ruim, false},
      {SRecord('2', 3, 0x001010, bloco2), true},
      {SRecord('3', 4, 0x00001014, bloco3), true},
      {SRecord('5', 2, 0x0003, {}), true},
      {SRecord('9', 2, 0x1000, {}), true},
  };
  for (const Passo& p : passos) {
    const Bytes resposta = EnviaLinha(p.linha, !p.aceita);
    if (p.aceita) {
      EXPECT_EQ(resposta, (Bytes{kXoff, kXon})) << p.linha;
    } else {
      EXPECT_TRUE(resposta.empty()) << p.linha << " must be refused in silence";
    }
  }

  Bytes esperado = bloco1;                          // 0x1000 to 0x1007
  esperado.insert(esperado.end(), 8, 0xFF);         // 0x1008 to 0x100F: never written
  esperado.insert(esperado.end(), bloco2.begin(), bloco2.end());  // 0x1010 to 0x1012
  esperado.push_back(0xFF);                         // 0x1013
  esperado.push_back(0x55);                         // 0x1014
  uint32_t inicio = 0;
  EXPECT_EQ(sim->Flash(&inicio), esperado);
  EXPECT_EQ(inicio, 0x1000u);

  // Back at 2400 baud the application answers with the new firmware version
  // and the bootloader flag cleared.
  Reabre(B2400, 0);
  EXPECT_EQ(linha->PedeZQX(kConsulta),
            RegistroEsperado(5, 2, 15, 0x00, {100, 135, 190, 245}, "ZQX0000000000001"));
  EXPECT_EQ(sim->Modo(), zqxsim::Dispositivo::Modo::APLICACAO);

  std::ifstream arquivo(flashArquivo, std::ios::binary);
  const Bytes gravado((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  EXPECT_EQ(gravado, esperado) << "--flash-out file";
}

TEST_F(Bootloader, NewFirmwareVersionCanBeChosen) {
  zqxsim::Configuracao base;
  base.novoFirmware = 40;
  Inicia(base);
  ASSERT_EQ(HabilitaEReabre().size(), 70u);
  EXPECT_EQ(EnviaLinha(SRecord('1', 2, 0x0000, {0x42})), (Bytes{kXoff, kXon}));
  EXPECT_EQ(EnviaLinha(SRecord('7', 4, 0x0000, {})), (Bytes{kXoff, kXon}));
  Reabre(B2400, 0);
  const Bytes registro = linha->PedeZQX(kConsulta);
  ASSERT_EQ(registro.size(), 34u);
  EXPECT_EQ(registro[5], 40);
}

TEST_F(Bootloader, StartedInTheBootloaderSendsTheHeaderAt19200) {
  zqxsim::Configuracao base;
  base.iniciaNoBootloader = true;
  Inicia(base);
  EXPECT_EQ(Reabre(B19200, 70).size(), 70u);
}

// At 2400 baud the bootloader's bytes do not reach the monitor as sent, and
// its frames do not reach the bootloader.
TEST_F(Bootloader, WrongBaudRateGarblesTheLineBothWays) {
  zqxsim::Configuracao base;
  base.iniciaNoBootloader = true;
  Inicia(base);
  ASSERT_EQ(Reabre(B19200, 70).size(), 70u);
  linha->MudaBaud(B2400);
  linha->Escreve(SRecord('1', 2, 0x0000, {0x42}));
  EXPECT_TRUE(linha->Escuta().empty());
  EXPECT_TRUE(sim->Flash().empty());
  // And the application at 2400 does not understand a monitor at 19200.
  sim->Comando("restart");
  linha->MudaBaud(B19200);
  linha->Escreve(kConsulta);
  EXPECT_TRUE(linha->Escuta().empty());
  const std::vector<zqxsim::Quadro> quadros = sim->Quadros();
  ASSERT_FALSE(quadros.empty());
  EXPECT_EQ(quadros.back().tipo, zqxsim::TipoQuadro::INVALIDO);
  EXPECT_EQ(quadros.back().bytes, kConsulta);
}

TEST_F(Bootloader, ShortHeaderFaultSendsSixtyNineBytes) {
  Inicia(zqxsim::Configuracao());
  ASSERT_EQ(sim->Comando("short-header next"), 0);
  const Bytes cabecalho = HabilitaEReabre(70);
  EXPECT_EQ(cabecalho.size(), 69u);
}

TEST_F(Bootloader, BurstFaultSendsXoffAndXonTogether) {
  zqxsim::Configuracao base;
  base.iniciaNoBootloader = true;
  base.atrasoXonMs = 2000;
  Inicia(base);
  ASSERT_EQ(Reabre(B19200, 70).size(), 70u);
  ASSERT_EQ(sim->Comando("burst next"), 0);
  // Without the burst the XON would come 2 s after the XOFF; with it both
  // are already there when the XOFF is.
  linha->Escreve(SRecord('1', 2, 0x0000, {0x42}));
  EXPECT_EQ(linha->Le(2, std::chrono::milliseconds(1500)), (Bytes{kXoff, kXon}));
}

}  // namespace
