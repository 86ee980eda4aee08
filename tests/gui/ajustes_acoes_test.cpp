// The setting actions of the main window against the simulated device: the
// switches, the preferred network, the reset and the serial number put exactly
// their frames on the wire and the window then shows what the device holds;
// and the serial-number box where it replaces a pending poll. What the
// presenter refuses and a setting left unanswered:
// tests/unit/painel_monitor_test.cpp.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ajustes_janela.h"

namespace {

using zqxtest::AcaoTabela;
using zqxtest::Digita;
using zqxtest::Dispara;
using zqxtest::Escolhe;
using zqxtest::kEspera;
using zqxtest::Nada;
using zqxtest::PumpUntil;
using M = MonitorFrm;
using A = AcoesAjuste;

const char* const kPausa = "5E";
const char* const kReset = "FF 09 53 00 00 00 0C 68 FE";

class Ajustes : public zqxtest::TesteAjustes {};

// One device, one window: each action changes what the one before left shown.
TEST_F(Ajustes, AcoesEnviamSeusQuadrosEMostramODispositivo) {
  const AcaoTabela acoes[] = {
      {"software ATIVAR", Escolhe(M::ID_WXCHOICE2, "ATIVAR"), A::MODO_SOFTWARE,
       {"FF 09 53 00 00 55 0B BC FE", kPausa}, M::ID_WXSTATICTEXT1, "ATIVADO"},
      {"software DESATIVAR", Escolhe(M::ID_WXCHOICE2, "DESATIVAR"), A::MODO_SOFTWARE,
       {"FF 09 53 00 00 AA 0B 11 FE", kPausa}, M::ID_WXSTATICTEXT1, "DESATIVAD0"},
      {"rede 2", Escolhe(M::ID_WXCHOICE4, "REDE 2"), A::REDE_PREFERENCIAL,
       {"FF 09 53 00 00 55 0A BB FE", kPausa}, M::ID_WXSTATICTEXT3, "REDE 2"},
      {"rede 1", Escolhe(M::ID_WXCHOICE4, "REDE 1"), A::REDE_PREFERENCIAL,
       {"FF 09 53 00 00 AA 0A 10 FE", kPausa}, M::ID_WXSTATICTEXT3, "REDE 1"},
      // Hidden: the choice and the label beside "MODO OEM".
      {"OEM ATIVAR", Escolhe(M::ID_WXCHOICE3, "ATIVAR"), A::MODO_OEM,
       {"FF 09 53 00 00 55 01 B2 FE", kPausa}, M::ID_WXSTATICTEXT2, "ATIVADO"},
      {"OEM DESATIVAR", Escolhe(M::ID_WXCHOICE3, "DESATIVAR"), A::MODO_OEM,
       {"FF 09 53 00 00 AA 01 07 FE", kPausa}, M::ID_WXSTATICTEXT2, "DESATIVADO"},
      // The device answers the reset with its restart flag set.
      {"reset", Nada, A::RESET, {kReset, kPausa}, M::ID_WXSTATICTEXT4,
       "ATIVADO"},
      {"serie 14", Digita(M::ID_WXEDIT4, "ABCDEFGHIJKLMN"), A::NUMERO_SERIE,
       {"FF 16 4E 03 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 00 00 50 FE"}, M::ID_WXEDIT3,
       "SERIAL: ABCDEFGHIJKLMN"},
      {"serie 20", Digita(M::ID_WXEDIT4, "NS12.34.567890123456"), A::NUMERO_SERIE,
       {"FF 16 4E 03 31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 A9 FE"},
       M::ID_WXEDIT3, "SERIAL: 1234567890123456"},
  };
  for (const AcaoTabela& a : acoes) {
    // Each result differs from what the window showed before it.
    ASSERT_NE(zqxtest::Mostrado(*janela, a.mostrado), a.esperado) << a.nome;
    ASSERT_NO_FATAL_FAILURE(Executa(a));
    EXPECT_EQ(janela->Texto(M::ID_WXEDIT4), "") << a.nome;
  }
  EXPECT_EQ(dispositivo.Sim().Ajustes().flags, 0);
}

// ---------------------------------------------------------------- serial box

// The serial box stays enabled while a poll is pending: Enter, whether the
// poll has sent nothing yet or is waiting for an answer, waits for the whole
// poll to be answered, and the serial number then goes through exactly once.
TEST_F(Ajustes, SerieEsperaMedicaoPendente) {
  const struct {
    const char* nome;
    bool esperaPedido;  // Enter once the poll's first request reached the device
    const char* entrada;
    const char* mostrado;
  } casos[] = {
      {"poll queued, nothing sent", false, "NS12.34.567890123456", "SERIAL: 1234567890123456"},
      {"poll waiting for an answer", true, "NS65.43.210987654321", "SERIAL: 6543210987654321"},
  };
  const std::vector<std::string> medicao = {"^P003ST2", "^P003ST3", "^P003ST5"};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(janela->EsperaPronto());
    dispositivo.Sim().LimpaQuadros();
    janela->Tique(M::ID_WXTIMER2);
    ASSERT_EQ(janela->Status(), "Comunicando...");
    if (c.esperaPedido) {
      ASSERT_TRUE(PumpUntil([&] { return !dispositivo.Quadros().empty(); }, kEspera));
    }
    ASSERT_EQ(janela->Status(), "Comunicando...") << "the poll ended too soon";

    zqxtest::Digita(M::ID_WXEDIT4, c.entrada)(*janela);
    Dispara(*janela, M::ID_WXEDIT4, wxEVT_TEXT_ENTER);
    EXPECT_EQ(janela->Texto(M::ID_WXEDIT4), "");
    ASSERT_TRUE(janela->EsperaPronto());
    EXPECT_EQ(janela->Texto(M::ID_WXEDIT3), c.mostrado);

    // Before the serial frame, the whole poll; then the serial frame once
    // (the next poll, if any, starts with ST2).
    size_t i = 0;
    const std::vector<zqxsim::Quadro> quadros = dispositivo.Quadros();
    for (; i < quadros.size() && quadros[i].tipo == zqxsim::TipoQuadro::SEC; ++i) {
      ASSERT_LT(i, medicao.size());
      EXPECT_EQ(std::string(quadros[i].bytes.begin(), quadros[i].bytes.end()), medicao[i]);
    }
    EXPECT_EQ(i, medicao.size()) << "poll requests sent before the serial number";
    ASSERT_LT(i, quadros.size()) << "the serial number never reached the device";
    EXPECT_EQ(quadros[i].bytes.size(), 22u) << zqxtest::TextoHex(quadros[i].bytes);
    ++i;
    if (i < quadros.size()) {
      EXPECT_EQ(std::string(quadros[i].bytes.begin(), quadros[i].bytes.end()), medicao[0]);
    }
  }
}

}  // namespace
