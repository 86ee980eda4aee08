// The faults a test or technician can inject, seen from the wire.
#include <gtest/gtest.h>

#include "SimuladorNaLinha.h"
#include "Texto.h"

namespace {

using zqxtest::Bytes;
using zqxtest::kConsulta;
using zqxtest::LinhaTeste;
using zqxtest::RegistroEsperado;

// Each test sets a fault with a scenario command, sends frames from the monitor's end of the line
// and compares the bytes that come back with the default record. The fixture starts a simulator
// with the default configuration for each test, so a fault set in one does not reach another.
// Faults set with "next" must be spent on one answer, while the on/off ones last until turned
// back, which is why a good query usually closes the test.
const Bytes& kRegistro = zqxtest::kRegistroPadrao;

class Falhas : public zqxtest::SimuladorNaLinha {
 protected:
  void SetUp() override { Inicia(zqxsim::Configuracao()); }
};

TEST_F(Falhas, DropNextLosesOneAnswerOnly) {
  Cenario("drop next");
  linha->Escreve(kConsulta);
  EXPECT_TRUE(linha->Escuta().empty());
  EXPECT_EQ(linha->PedeZQX(kConsulta), kRegistro);
  // The dropped command still reached the device, and was answered there.
  const std::vector<zqxsim::Quadro> quadros = sim->Quadros();
  ASSERT_EQ(quadros.size(), 2u);
  EXPECT_EQ(quadros[0].resposta, kRegistro);
  std::string mensagem;
  ASSERT_EQ(sim->Comando("frames 1", &mensagem), 0);
  // The checksum in the logged query adds up the bytes after FF: 09 + 53 + 83 = DF. Both logged
  // exchanges are the same, so the text fits whichever one is listed.
  EXPECT_EQ(mensagem, "ZQX FF095383000000DFFE -> " + zqxsim::ParaHex(kRegistro));
  sim->LimpaQuadros();
  EXPECT_TRUE(sim->Quadros().empty());
}

TEST_F(Falhas, CorruptNextSpoilsTheChecksumOfOneAnswer) {
  Cenario("corrupt next");
  Bytes esperado = kRegistro;
  // Byte 32 is the checksum, just before the end byte of the 34-byte record. The cast wraps FF + 1
  // to 00.
  esperado[32] = static_cast<uint8_t>(esperado[32] + 1);
  EXPECT_EQ(linha->PedeZQX(kConsulta), esperado);
  EXPECT_EQ(linha->PedeZQX(kConsulta), kRegistro);
  Cenario("corrupt next");
  EXPECT_EQ(linha->PedeSEC("^P003ST5").substr(0, 2), "^X");
}

TEST_F(Falhas, LateHoldsTheAnswerBackAndThenSendsItWhole) {
  Cenario("late next 1500");
  linha->Escreve(kConsulta);
  // Held back at least as long as asked: nothing may come before.
  EXPECT_TRUE(linha->Escuta(std::chrono::milliseconds(700)).empty());
  // The query is already out, so this only reads; sending it again would ask for a second answer.
  EXPECT_EQ(linha->LeZQX(), kRegistro);
}

TEST_F(Falhas, NoiseBytesPrecedeTheAnswerAndNeverLookLikeAFrameStart) {
  Cenario("noise 40");
  linha->Escreve(kConsulta);
  const Bytes ruido = linha->Le(40);
  ASSERT_EQ(ruido.size(), 40u);
  for (uint8_t b : ruido) {
    EXPECT_TRUE(b != 0x00 && b != 0xFF && b != 0x5E && b != 0x11 && b != 0x13) << int{b};
  }
  EXPECT_EQ(linha->LeZQX(), kRegistro);
  Cenario("noise 0");
  EXPECT_EQ(linha->PedeZQX(kConsulta), kRegistro);
}

TEST_F(Falhas, SilentDeviceAnswersNothingUntilTurnedBack) {
  Cenario("silent on");
  linha->Escreve(kConsulta);
  linha->Escreve("^P003ST2");
  EXPECT_TRUE(linha->Escuta().empty());
  Cenario("silent off");
  EXPECT_EQ(linha->PedeZQX(kConsulta), kRegistro);
}

// "drop on" holds until turned off; the settings the commands carry still
// take effect in the device.
TEST_F(Falhas, DropOnLosesEveryAnswerButTheDeviceStillActs) {
  Cenario("drop on");
  // Selector 0x02 with 0x64 sets under120 to 100, and the next frame turns the software flag
  // (0x04) on. Two losses in a row tell "drop on" from "drop next".
  linha->Escreve(Bytes{0xFF, 0x09, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC2, 0xFE});
  EXPECT_TRUE(linha->Escuta().empty());
  linha->Escreve(Bytes{0xFF, 0x09, 0x53, 0x00, 0x00, 0x55, 0x0B, 0xBC, 0xFE});
  EXPECT_TRUE(linha->Escuta().empty());
  Cenario("drop off");
  EXPECT_EQ(linha->PedeZQX(kConsulta),
            RegistroEsperado(5, 2, 14, 0x04, {100, 135, 190, 245}, "ZQX0000000000001"));
}

// "mute-settings on" leaves a setting unanswered, carried out all the same,
// while the status query is still answered.
TEST_F(Falhas, MuteSettingsLeavesOnlyTheSettingsUnanswered) {
  // SUBTENSÃO EM 120V = 90.
  const Bytes kSubtensao90{0xFF, 0x09, 0x53, 0x00, 0x02, 0x5A, 0x00, 0xB8, 0xFE};
  Cenario("mute-settings on");
  linha->Escreve(kSubtensao90);
  EXPECT_TRUE(linha->Escuta().empty());
  const Bytes depois = RegistroEsperado(5, 2, 14, 0x00, {90, 135, 190, 245}, "ZQX0000000000001");
  EXPECT_EQ(linha->PedeZQX(kConsulta), depois);
  Cenario("mute-settings off");
  EXPECT_EQ(linha->PedeZQX(kSubtensao90), depois);
}

TEST_F(Falhas, ScenarioCommandsRefuseWhatTheyDoNotKnow) {
  struct Caso {
    const char* linha;
    int resultado;
  };
  const Caso casos[] = {
      {"", 0},
      {"# a comment", 0},
      {"frobnicate", -1},
      {"input3 off", -1},
      {"input1 sideways", -2},
      {"load", -2},
      {"load -5", -2},
      {"late next", -2},
      {"drop sometimes", -2},
      {"mute-settings next", -2},
      {"set v1 abc", -2},
      {"set color 3", -2},
      {"set flags 0x08", -2},
      {"set serial 12345678901234567", -2},
      {"wait", -2},
      {"wait 10", 0},
      {"set under120 20", 0},
      {"set serial ABC", 0},
  };
  for (const Caso& c : casos) {
    std::string mensagem;
    EXPECT_EQ(sim->Comando(c.linha, &mensagem), c.resultado) << c.linha << ": " << mensagem;
  }
  // "set" writes the device's memory as it is, bypassing the ranges the
  // monitor's settings must respect.
  const zqxsim::EstadoDispositivo ajustes = sim->Ajustes();
  EXPECT_EQ(ajustes.limiares[0], 20);
  EXPECT_EQ(std::string(ajustes.serie.begin(), ajustes.serie.begin() + 4), std::string("ABC\0", 4));
}

}  // namespace
