// The simulator in application mode, spoken to from the wire: every frame of
// the command catalogue, the thresholds it accepts and refuses, the frames it
// must not answer, and the SEC status records.
#include <gtest/gtest.h>

#include "SimuladorNaLinha.h"

namespace {

using zqxtest::Ajuste;
using zqxtest::Bytes;
using zqxtest::ComChecksum;
using zqxtest::kConsulta;
using zqxtest::LinhaTeste;
using zqxtest::RegistroEsperado;

const std::string kSerie = "ZQX0000000000001";

class Aplicacao : public zqxtest::SimuladorNaLinha {
 protected:
  void SetUp() override {
    zqxsim::Configuracao cfg;
    cfg.dispositivo.limiares[0] = 90;
    Inicia(cfg);
  }
};

// The catalogue, in one conversation: each frame and the record the device
// must answer with, holding what it then keeps.
TEST_F(Aplicacao, AnswersEveryCatalogueFrameWithTheRecordItThenHolds) {
  struct Caso {
    const char* nome;
    Bytes quadro;
    uint8_t flags;
    Bytes limiares;
    std::string serie;
  };
  const Bytes abc = ComChecksum({0xFF, 0x16, 0x4E, 0x03, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H',
                                 'I', 'J', 'K', 'L', 'M', 'N', 0x00, 0x00});
  const Caso casos[] = {
      {"PacoteConsulta", kConsulta, 0x00, {90, 135, 190, 245}, kSerie},
      {"software on", {0xFF, 0x09, 0x53, 0x00, 0x00, 0x55, 0x0B, 0xBC, 0xFE}, 0x04, {90, 135, 190, 245}, kSerie},
      {"OEM on", {0xFF, 0x09, 0x53, 0x00, 0x00, 0x55, 0x01, 0xB2, 0xFE}, 0x05, {90, 135, 190, 245}, kSerie},
      {"REDE 2", {0xFF, 0x09, 0x53, 0x00, 0x00, 0x55, 0x0A, 0xBB, 0xFE}, 0x07, {90, 135, 190, 245}, kSerie},
      {"software off", {0xFF, 0x09, 0x53, 0x00, 0x00, 0xAA, 0x0B, 0x11, 0xFE}, 0x03, {90, 135, 190, 245}, kSerie},
      {"OEM off", {0xFF, 0x09, 0x53, 0x00, 0x00, 0xAA, 0x01, 0x07, 0xFE}, 0x02, {90, 135, 190, 245}, kSerie},
      {"REDE 1", {0xFF, 0x09, 0x53, 0x00, 0x00, 0xAA, 0x0A, 0x10, 0xFE}, 0x00, {90, 135, 190, 245}, kSerie},
      {"under120 100", {0xFF, 0x09, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC2, 0xFE}, 0x00, {100, 135, 190, 245}, kSerie},
      {"over120 140", Ajuste(0x00, 0x04, 140, 0x00), 0x00, {100, 140, 190, 245}, kSerie},
      {"under220 200", Ajuste(0x00, 0x08, 200, 0x00), 0x00, {100, 140, 200, 245}, kSerie},
      {"over220 255", {0xFF, 0x09, 0x53, 0x00, 0x10, 0xFF, 0x00, 0x6B, 0xFE}, 0x00, {100, 140, 200, 255}, kSerie},
      {"under220 256 sent as 0, refused", {0xFF, 0x09, 0x53, 0x00, 0x08, 0x00, 0x00, 0x64, 0xFE}, 0x00, {100, 140, 200, 255}, kSerie},
      {"calibrate input 1 to 127.3", {0xFF, 0x0B, 0x41, 0x03, 0x54, 0x7F, 0x03, 0x00, 0x00, 0x25, 0xFE}, 0x00, {100, 140, 200, 255}, kSerie},
      {"store input 2 at 127.3", {0xFF, 0x0B, 0x43, 0x03, 0x47, 0x7F, 0x03, 0x00, 0x00, 0x1A, 0xFE}, 0x00, {100, 140, 200, 255}, kSerie},
      {"input 1 calibration reset", {0xFF, 0x0B, 0x41, 0x03, 0x54, 0x00, 0x00, 0x00, 0x00, 0xA3, 0xFE}, 0x00, {100, 140, 200, 255}, kSerie},
      {"serial from 20 characters",
       {0xFF, 0x16, 0x4E, 0x03, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30,
        0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0xA9, 0xFE},
       0x00, {100, 140, 200, 255}, "1234567890123456"},
      {"serial from 14 characters", abc, 0x00, {100, 140, 200, 255}, "ABCDEFGHIJKLMN"},
      {"bootloader enable", {0xFF, 0x09, 0x53, 0x00, 0x00, 0x55, 0x04, 0xB5, 0xFE}, 0x10, {100, 140, 200, 255}, "ABCDEFGHIJKLMN"},
      {"reset: indicator set, enable dropped", {0xFF, 0x09, 0x53, 0x00, 0x00, 0x00, 0x0C, 0x68, 0xFE}, 0x08, {100, 140, 200, 255}, "ABCDEFGHIJKLMN"},
      {"query after reset: indicator clear", kConsulta, 0x00, {100, 140, 200, 255}, "ABCDEFGHIJKLMN"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(linha->PedeZQX(c.quadro), RegistroEsperado(5, 2, 14, c.flags, c.limiares, c.serie))
        << c.nome;
  }
  const zqxsim::EstadoDispositivo ajustes = sim->Ajustes();
  EXPECT_EQ(ajustes.calibracao[0], 0) << "only stored with G";
  EXPECT_EQ(ajustes.calibracao[1], 1273 - 2190) << "input 2 set to 219.0 V reads 127.3 V";
}

// Each threshold at the edges of what the device accepts; a refused value
// leaves the record holding the value the device had.
TEST_F(Aplicacao, RefusedThresholdKeepsTheValueTheDeviceHolds) {
  struct Caso {
    uint8_t seletor;
    int indice;
    uint8_t valor;
    bool aceito;
  };
  const Caso casos[] = {
      {0x02, 0, 79, false},  {0x02, 0, 80, true},   {0x02, 0, 115, true},  {0x02, 0, 116, false},
      {0x04, 1, 124, false}, {0x04, 1, 125, true},  {0x04, 1, 150, true},  {0x04, 1, 151, false},
      {0x08, 2, 159, false}, {0x08, 2, 160, true},  {0x08, 2, 210, true},  {0x08, 2, 211, false},
      // A byte cannot carry the over-voltage range's top (260): 255 is the
      // highest value that can arrive.
      {0x10, 3, 229, false}, {0x10, 3, 230, true},  {0x10, 3, 255, true},  {0x10, 3, 0, false},
  };
  Bytes limiares = {90, 135, 190, 245};
  for (const Caso& c : casos) {
    if (c.aceito) limiares[c.indice] = c.valor;
    const Bytes r = linha->PedeZQX(Ajuste(0x00, c.seletor, c.valor, 0x00));
    EXPECT_EQ(r, RegistroEsperado(5, 2, 14, 0, limiares, kSerie))
        << "selector " << int{c.seletor} << " value " << int{c.valor};
  }
}

// Frames the device must not answer: malformed ones and ones outside the
// catalogue; nothing they carry is applied, and the device still answers the
// next good frame.
TEST_F(Aplicacao, GivesNoAnswerToBadOrUnknownFramesNorToThePauseByte) {
  struct Caso {
    const char* nome;
    Bytes quadro;
  };
  const Caso casos[] = {
      {"bad checksum", {0xFF, 0x09, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC3, 0xFE}},
      {"bad end byte", {0xFF, 0x09, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC2, 0xFD}},
      {"length byte too short", {0xFF, 0x04, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC2, 0xFE}},
      {"length byte says 10 for 9 bytes", {0xFF, 0x0A, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC3, 0xFE}},
      {"unknown function code", Ajuste(0x00, 0x00, 0x55, 0x07)},
      {"threshold with two selector bits", Ajuste(0x00, 0x06, 100, 0x00)},
      {"switch value neither 55 nor AA", Ajuste(0x00, 0x00, 0x12, 0x0B)},
      {"unknown frame type", ComChecksum({0xFF, 0x09, 0x51, 0x00, 0x02, 0x64, 0x00})},
      {"pause byte", {0x5E}},
  };
  for (const Caso& c : casos) {
    linha->Escreve(c.quadro);
    EXPECT_TRUE(linha->Escuta().empty()) << c.nome;
    EXPECT_EQ(linha->PedeZQX(kConsulta), RegistroEsperado(5, 2, 14, 0, {90, 135, 190, 245}, kSerie))
        << c.nome;
    EXPECT_TRUE(linha->Escuta(std::chrono::milliseconds(100)).empty()) << c.nome;
  }
  const std::vector<zqxsim::Quadro> quadros = sim->Quadros();
  ASSERT_FALSE(quadros.empty());
  EXPECT_EQ(quadros.front().bytes, casos[0].quadro);
  EXPECT_EQ(quadros.front().tipo, zqxsim::TipoQuadro::INVALIDO);
  EXPECT_TRUE(quadros.front().resposta.empty());
}

// A "^" right before a frame is a pause, and the frame after it is answered.
TEST_F(Aplicacao, PauseByteFollowedAtOnceByAFrameIsAPauseAndTheFrame) {
  Bytes pausaEConsulta = {0x5E};
  pausaEConsulta.insert(pausaEConsulta.end(), kConsulta.begin(), kConsulta.end());
  EXPECT_EQ(linha->PedeZQX(pausaEConsulta), RegistroEsperado(5, 2, 14, 0, {90, 135, 190, 245}, kSerie));
  const std::vector<zqxsim::Quadro> quadros = sim->Quadros();
  ASSERT_EQ(quadros.size(), 2u);
  EXPECT_EQ(quadros[0].tipo, zqxsim::TipoQuadro::PAUSA);
  EXPECT_EQ(quadros[1].tipo, zqxsim::TipoQuadro::ZQX);
  EXPECT_EQ(quadros[1].bytes, kConsulta);
}

// The three SEC records carry the model's values at the positions the monitor
// reads: ST2 fields 3, 4, 7, 8; ST3 fields 4, 5, 6; ST5 fields 4 and 7.
TEST_F(Aplicacao, SecRecordsCarryTheValuesAtTheirPositions) {
  Cenario("set v1 2201");
  Cenario("input2 off");
  Cenario("load 500 550");
  const std::string st2 = linha->PedeSEC("^P003ST2");
  EXPECT_EQ(st2, "^D0201,1,600,2201,2,0,0,0");
  const std::string st3 = linha->PedeSEC("^P003ST3");
  EXPECT_EQ(zqxtest::CampoSEC(st3, 4), 2201) << st3;
  EXPECT_EQ(zqxtest::CampoSEC(st3, 5), 25) << st3 << ": 550 VA at 220.1 V is 2.5 A";
  EXPECT_EQ(zqxtest::CampoSEC(st3, 6), 500) << st3;
  const std::string st5 = linha->PedeSEC("^P003ST5");
  EXPECT_EQ(zqxtest::CampoSEC(st5, 4), 0) << st5;
  EXPECT_EQ(zqxtest::CampoSEC(st5, 7), 0) << st5;
  EXPECT_EQ(std::stoul(st2.substr(2, 3)), st2.size() - 5) << "length digits";

  Cenario("short on");
  linha->PedeSEC("^P003ST2");
  const std::string curto3 = linha->PedeSEC("^P003ST3");
  const std::string curto5 = linha->PedeSEC("^P003ST5");
  EXPECT_EQ(zqxtest::CampoSEC(curto3, 4), 0) << curto3 << ": output shut down";
  EXPECT_EQ(zqxtest::CampoSEC(curto5, 4), 1) << curto5;
  EXPECT_EQ(zqxtest::CampoSEC(curto5, 7), 1) << curto5;
}

// Which input feeds the output, told by Vs equal to that input's V: the
// preferred one while healthy, the other when it fails, none when both do.
TEST_F(Aplicacao, OutputVoltageIsExactlyThatOfTheFeedingInput) {
  struct Caso {
    const char* comandos[3];
    int alimentadora;  // 1, 2 or 0
  };
  const Caso casos[] = {
      {{"input1 on", "input2 on", nullptr}, 1},
      {{"input1 off", nullptr, nullptr}, 2},
      {{"input1 low", nullptr, nullptr}, 2},
      {{"input1 high", nullptr, nullptr}, 2},
      {{"input1 on", "input2 off", nullptr}, 1},
      {{"input1 off", nullptr, nullptr}, 0},
  };
  Cenario("jitter 5");
  for (const Caso& c : casos) {
    for (const char* comando : c.comandos) {
      if (comando) Cenario(comando);
    }
    // With noise on, every poll must still give Vs equal to the feeding V.
    for (int volta = 0; volta < 3; ++volta) {
      const std::string st2 = linha->PedeSEC("^P003ST2");
      const std::string st3 = linha->PedeSEC("^P003ST3");
      const long vs = zqxtest::CampoSEC(st3, 4);
      const long esperado = c.alimentadora == 0 ? 0 : zqxtest::CampoSEC(st2, c.alimentadora == 1 ? 4 : 8);
      EXPECT_EQ(vs, esperado) << c.comandos[0] << ": " << st2 << " / " << st3;
      EXPECT_NE(esperado, -1) << st2;
    }
  }
  // "REDE 2" preferred: input 2 feeds while both are healthy.
  Cenario("input1 on");
  Cenario("input2 on");
  linha->PedeZQX({0xFF, 0x09, 0x53, 0x00, 0x00, 0x55, 0x0A, 0xBB, 0xFE});
  const std::string st2 = linha->PedeSEC("^P003ST2");
  const std::string st3 = linha->PedeSEC("^P003ST3");
  EXPECT_EQ(zqxtest::CampoSEC(st3, 4), zqxtest::CampoSEC(st2, 8)) << st2 << " / " << st3;
  EXPECT_EQ(zqxtest::CampoSEC(st3, 2), 2) << st3;
}

TEST_F(Aplicacao, UnknownSecNameGetsANegativeAcknowledge) {
  EXPECT_EQ(linha->PedeSEC("^P003XYZ"), "^0");
  EXPECT_EQ(linha->PedeSEC("^S006AB112,7"), "^0");
}

// A calibration shows in the input's reading.
TEST_F(Aplicacao, CalibrationMovesTheInputReading) {
  linha->PedeZQX({0xFF, 0x0B, 0x41, 0x03, 0x54, 0x7F, 0x03, 0x00, 0x00, 0x25, 0xFE});
  EXPECT_EQ(zqxtest::CampoSEC(linha->PedeSEC("^P003ST2"), 4), 1273);
  linha->PedeZQX({0xFF, 0x0B, 0x41, 0x03, 0x54, 0x00, 0x00, 0x00, 0x00, 0xA3, 0xFE});
  EXPECT_EQ(zqxtest::CampoSEC(linha->PedeSEC("^P003ST2"), 4), 2200);
}

}  // namespace
