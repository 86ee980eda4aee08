// What `zqx status` prints: the record and the measurements as the window
// shows them, and the same as one JSON object that a program can read back
// field by field; and the JSON writer's escaping.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BufferResposta.h"
#include "Medicoes.h"
#include "ObjetoJson.h"
#include "RegistroStatus.h"
#include "RelatorioStatus.h"
#include "TextoJson.h"

namespace {

using nlohmann::json;

// Model 7, hardware 0, firmware 21, flags OEM and REDE 2 and bootloader,
// thresholds 95 130 180 240, serial "AB\"C\\1".
RegistroStatus Registro() {
  // The bytes left at zero matter: the six serial characters fill offsets 16 to 21, and the zeros
  // behind them must not show up in the serial the tests expect.
  std::vector<unsigned char> r(34, 0);
  // The second byte repeats the buffer's length, 34, so the two must change together. 0x13 sets
  // bits 0, 1 and 4; software mode and reset are expected off because their bits stay clear.
  const unsigned char cabeca[] = {0xFF, 34, 'S', 7, 0, 21, 0x13, 0, 95, 130, 180, 240};
  std::copy(std::begin(cabeca), std::end(cabeca), r.begin());
  const std::string serie = "AB\"C\\1";
  std::copy(serie.begin(), serie.end(), r.begin() + 16);
  r[33] = 0xFE;
  return RegistroStatus(BufferResposta(r.data(), static_cast<int>(r.size())));
}

// Input 1 at 220.1 V 60 Hz feeds the output (2.5 A, 500 W); input 2 at
// 127.3 V 59.9 Hz; a short-circuit alarm.
Medicoes Medicao() {
  // Voltages, frequencies and the current are written in tenths, power in whole watts: 2201 is
  // 220.1 V, 599 is 59.9 Hz, 25 is 2.5 A, but 500 is 500 W.
  return Medicoes("1,1,600,2201,2,1,599,1273", "1,1,600,2201,25,500,16", "0,0,0,1,0,35,0,0");
}

TEST(RelatorioStatus, TextoComoAJanela) {
  RelatorioStatus r(Registro(), "NB 1200");
  const std::string registro =
      "MODELO: NB 1200 (código 7)\n"
      "VERSÃO: 0.21\n"
      "SERIAL: AB\"C\\1\n"
      "MODO SOFTWARE: DESATIVAD0\n"
      "MODO OEM: ATIVADO\n"
      "REDE PREFERENCIAL: REDE 2\n"
      "RESET: DESATIVADO\n"
      "BOOTLOADER: HABILITADO\n"
      "FLAGS: 0x13\n"
      "SUBTENSÃO EM 120V: 95\n"
      "SOBRETENSÃO EM 120V: 130\n"
      "SUBTENSÃO EM 220V: 180\n"
      "SOBRETENSÃO EM 220V: 240\n";
  // Without measurements the text ends after the thresholds; adding them later must leave these
  // lines as they are and only append.
  EXPECT_EQ(r.Texto(), registro);
  r.AdicionaMedicoes(Medicao());
  // The last two output figures are derived: 220.1 V x 2.5 A = 550.25 VA, and 500 / 550.25 =
  // 0.908678, rounded here to six digits.
  EXPECT_EQ(r.Texto(), registro +
                           "REDE 1: Tensão: 220.1 V, Freq: 60 Hz\n"
                           "REDE 2: Tensão: 127.3 V, Freq: 59.9 Hz\n"
                           "SAÍDA: Corrente: 2.5 A, Potência: 500 W, Pot: 550.25 VA, FP: 0.908678\n"
                           "PROTEÇÃO: DESLIG. POR CURTO-CIRCUITO\n"
                           "ALIMENTAÇÃO DA SAÍDA: REDE 1\n");
}

TEST(RelatorioStatus, ModeloForaDaTabela) {
  // An empty model text stands for a code the table lacks. The cut at 60 counts bytes, not
  // characters: the expected text is exactly 60 bytes long because ó, ã and Ã take two each in
  // UTF-8.
  EXPECT_EQ(
      RelatorioStatus(Registro(), "").Texto().substr(0, 60),
      std::string("MODELO: código 7, não listado na tabela de modelos\nVERSÃO").substr(0, 60));
}

TEST(RelatorioStatus, JsonLidoCampoACampo) {
  RelatorioStatus r(Registro(), wxString::FromUTF8("Nobreak Onça"));
  // The key is absent, not null or empty, until measurements are added, so a reader can test for
  // its presence.
  EXPECT_FALSE(r.Objeto().contains("medicoes"));
  r.AdicionaMedicoes(Medicao());
  const std::string texto = TextoJson::De(r.Objeto());
  EXPECT_EQ(texto.find('\n'), std::string::npos) << "one line";
  const json j = json::parse(texto);
  // Twelve members come from the record and one is "medicoes"; the count makes a field added
  // without a check here fail the test.
  EXPECT_EQ(j.size(), 13u);
  EXPECT_EQ(j["modelo"], 7);
  EXPECT_EQ(j["textoModelo"], "Nobreak Onça");
  EXPECT_EQ(j["versaoHardware"], 0);
  EXPECT_EQ(j["versaoFirmware"], 21);
  EXPECT_EQ(j["numeroSerie"], "AB\"C\\1");
  EXPECT_EQ(j["flags"], 0x13);
  EXPECT_EQ(j["modoOEM"], true);
  EXPECT_EQ(j["redePreferencial"], 2);
  EXPECT_EQ(j["modoSoftware"], false);
  EXPECT_EQ(j["reset"], false);
  EXPECT_EQ(j["bootloader"], true);
  EXPECT_EQ(j["limiares"], json({{"subtensao120", 95},
                                 {"sobretensao120", 130},
                                 {"subtensao220", 180},
                                 {"sobretensao220", 240}}));
  const json& m = j["medicoes"];
  EXPECT_EQ(m.size(), 5u);
  // Numbers compare by value in nlohmann::json, so 60 and 60.0 both pass; the order of the keys
  // does not matter either.
  EXPECT_EQ(m["rede1"], json({{"tensao", 220.1}, {"frequencia", 60.0}}));
  EXPECT_EQ(m["rede2"], json({{"tensao", 127.3}, {"frequencia", 59.9}}));
  EXPECT_EQ(m["saida"]["tensao"], 220.1);
  EXPECT_EQ(m["saida"]["corrente"], 2.5);
  EXPECT_EQ(m["saida"]["potencia"], 500.0);
  EXPECT_EQ(m["saida"]["potenciaAparente"], 550.25);
  // Unlike the six digits of the text, the JSON number must read back as the very same double, so
  // the writer may not round it.
  EXPECT_EQ(m["saida"]["fatorPotencia"], 500 / 550.25);
  EXPECT_EQ(m["saida"].size(), 5u);
  EXPECT_EQ(m["curtoCircuito"], true);
  EXPECT_EQ(m["alimentacao"], "rede1");
}

TEST(ObjetoJson, EscreveCadaTipoEEscapaOsTextos) {
  ObjetoJson dentro;
  dentro.Inteiro("n", -3);
  ObjetoJson o;
  // Infinity and NaN go in because JSON has no number for them: the writer must put null to keep
  // the output parseable.
  o.Texto("t", wxString::FromUTF8("aspas \" barra \\ tab\t nova\n ç"))
      .Inteiro("i", 42)
      .Numero("d", 0.1)
      .Numero("inf", std::numeric_limits<double>::infinity())
      .Numero("nan", std::nan(""))
      .Logico("l", false)
      .Objeto("o", dentro);
  EXPECT_EQ(TextoJson::De(o.Valor()),
            "{\"t\":\"aspas \\\" barra \\\\ tab\\t nova\\n ç\",\"i\":42,\"d\":0.1,"
            "\"inf\":null,\"nan\":null,\"l\":false,\"o\":{\"n\":-3}}");
  EXPECT_EQ(json::parse(TextoJson::De(o.Valor()))["t"], "aspas \" barra \\ tab\t nova\n ç");
  EXPECT_EQ(TextoJson::De(ObjetoJson().Valor()), "{}");
}

}  // namespace
