// The setting actions of the main window against the simulated device: the
// switches, the preferred network, the reset and the serial number put exactly
// their frames on the wire and the window then shows what the device holds; a
// reset the device leaves unanswered; and the serial-number box in the cases
// where nothing can or may be sent, or where it replaces a pending poll.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ajustes_janela.h"
#include "firmware_dialogos.h"

namespace {

using zqxtest::AcaoTabela;
using zqxtest::Conta;
using zqxtest::Digita;
using zqxtest::Dispara;
using zqxtest::Escolhe;
using zqxtest::ExpectMensagem;
using zqxtest::Mensagem;
using zqxtest::Janela;
using zqxtest::kEspera;
using zqxtest::kEsperaFalha;
using zqxtest::Nada;
using zqxtest::PumpFor;
using zqxtest::PumpUntil;
using zqxtest::Recebidos;
using M = MonitorFrm;
using A = AcoesAjuste;

const char* const kPausa = "5E";
const char* const kReset = "FF 09 53 00 00 00 0C 68 FE";

class Ajustes : public zqxtest::TesteAjustes {};

// The last line of `log` that contains `prefixo`, from `prefixo` to its end.
std::string UltimaLinha(const std::string& log, const std::string& prefixo) {
  const size_t inicio = log.rfind(prefixo);
  if (inicio == std::string::npos) return "";
  const size_t fim = log.find('\n', inicio);
  return log.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
}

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

// "RESET" has one resend: two sends, no pause, then back to idle quietly.
TEST_F(Ajustes, ResetSemRespostaFalhaDepoisDeDoisEnvios) {
  ASSERT_TRUE(dispositivo.Comando("silent on"));
  dispositivo.Sim().LimpaQuadros();
  janela->Clica(M::ID_WXBUTTON5);
  EXPECT_EQ(janela->Status(), "Comunicando...");
  ASSERT_TRUE(janela->EsperaPronto(kEsperaFalha));
  EXPECT_EQ(Recebidos(dispositivo), (std::vector<std::string>{kReset, kReset}));
  EXPECT_EQ(janela->Habilitados(Janela::BotoesHabilitacao()), Janela::BotoesNaLista());
  EXPECT_EQ(janela->Habilitados(Janela::Limiares()), Janela::LimiaresNaLista());
  EXPECT_EQ(janela->Rotulo(M::ID_WXSTATICTEXT4), "DESATIVADO") << "the last record stays shown";
}

// ---------------------------------------------------------------- serial box

// The rule the refusals repeat after their first line.
const char* const kRegra =
    "\n\nAceita 14 ou 16 caracteres, gravados como digitados (ex.: ABCDEFGHIJKLMN,\n"
    "ZQX0000000000002), ou 20 no formato NS12.34.567890123456 (as duas letras\n"
    "e os dois pontos não são gravados). Use só letras sem acento, algarismos,\n"
    "espaços e sinais ASCII.";
// The lengths a refusal for its length repeats.
const std::string kTamanhos =
    "; o número de série tem 14, 16 (como ZQX0000000000002) ou 20 (como NS12.34.567890123456).";

// Enter on an entry that makes no serial number (another length, or a character
// the record cannot carry as one byte): refused, logged and told in a message
// box with the rule, nothing sent, the entry kept in the box to be corrected,
// the window left idle.
TEST_F(Ajustes, SerieDeOutroTamanhoRecusada) {
  const struct {
    const char* entrada;
    int bytes;
    std::string mensagem;
  } casos[] = {
      {"", 0, "Nenhum número de série foi digitado."},
      {"ABCDEFGHIJKLM", 13,
       "O número de série \"ABCDEFGHIJKLM\" foi recusado: tem 13 caracteres" + kTamanhos},
      {"ABCDEFGHIJKLMNO", 15,
       "O número de série \"ABCDEFGHIJKLMNO\" foi recusado: tem 15 caracteres" + kTamanhos},
      {"NS12.34.56789012345", 19,
       "O número de série \"NS12.34.56789012345\" foi recusado: tem 19 caracteres" + kTamanhos},
      {"NS12.34.5678901234567", 21,
       "O número de série \"NS12.34.5678901234567\" foi recusado: tem 21 caracteres" + kTamanhos},
      // 14 characters, one of them two bytes: the record carries one byte each.
      {"ÇBCDEFGHIJKLMN", 15,
       "O número de série \"ÇBCDEFGHIJKLMN\" foi recusado: o caractere \"Ç\" (U+00C7, o 1º) "
       "não é gravado: o dispositivo guarda um byte por caractere, só letras sem acento, "
       "algarismos, espaços e sinais ASCII."},
  };
  dispositivo.Sim().LimpaQuadros();
  int recusas = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    zqxtest::Digita(M::ID_WXEDIT4, c.entrada)(*janela);
    std::vector<Mensagem> vistas;
    wxTEST_DIALOG(Dispara(*janela, M::ID_WXEDIT4, wxEVT_TEXT_ENTER), ExpectMensagem(&vistas));
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].texto, c.mensagem + kRegra);
    EXPECT_EQ(vistas[0].titulo, "Número de série");
    EXPECT_EQ(janela->Texto(M::ID_WXEDIT4), c.entrada) << "kept to be corrected";
    EXPECT_EQ(janela->Status(), "Pronto");
    EXPECT_EQ(janela->Habilitados(Janela::BotoesHabilitacao()), Janela::BotoesNaLista());
    const std::string log = janela->Log();
    EXPECT_EQ(Conta(log, "[MonitorFrm::WxEdit4Enter1]"), ++recusas);
    EXPECT_EQ(UltimaLinha(log, "[MonitorFrm::WxEdit4Enter1]"),
              "[MonitorFrm::WxEdit4Enter1]Numero de serie invalido: " + std::to_string(c.bytes));
  }
  PumpFor(500);
  for (const zqxsim::Quadro& q : dispositivo.Quadros()) {
    EXPECT_NE(q.tipo, zqxsim::TipoQuadro::ZQX) << zqxtest::TextoHex(q.bytes);
  }
}

// Without a connection there is nothing to queue: the entry stays, a line
// and a message box say nothing was sent, and the window neither changes nor
// keeps a group (the next connection and poll run as usual).
TEST_F(Ajustes, SerieSemConexaoNaoEnviaNada) {
  janela->Clica(M::ID_WXBUTTON1);
  ASSERT_EQ(janela->Rotulo(M::ID_WXBUTTON1), "CONECTA");
  const size_t antes = dispositivo.Quadros().size();

  zqxtest::Digita(M::ID_WXEDIT4, "NS12.34.567890123456")(*janela);
  std::vector<Mensagem> vistas;
  wxTEST_DIALOG(Dispara(*janela, M::ID_WXEDIT4, wxEVT_TEXT_ENTER), ExpectMensagem(&vistas));
  ASSERT_EQ(vistas.size(), 1u);
  EXPECT_EQ(vistas[0].texto,
            "O número de série não foi enviado: não há conexão com o dispositivo.");
  EXPECT_EQ(janela->Texto(M::ID_WXEDIT4), "NS12.34.567890123456") << "kept to be sent later";
  EXPECT_EQ(janela->Status(), "Pronto");
  EXPECT_EQ(Conta(janela->Log(), "[MonitorFrm::EnviaAjuste]Sem conexão: nada enviado"), 1);
  PumpFor(500);
  EXPECT_EQ(dispositivo.Quadros().size(), antes);

  ASSERT_TRUE(janela->Conecta());
  ASSERT_TRUE(janela->Mede());
  EXPECT_NE(janela->Texto(M::ID_WXEDIT6), "");
}

// The same on a window that never had a connection (no executor at all).
TEST(AjustesSemDispositivo, SerieNuncaConectadoNaoEnviaNada) {
  zqxtest::ContaDialogos dialogos;
  Janela j;
  zqxtest::Digita(M::ID_WXEDIT4, "ABCDEFGHIJKLMN")(j);
  std::vector<Mensagem> vistas;
  wxTEST_DIALOG(Dispara(j, M::ID_WXEDIT4, wxEVT_TEXT_ENTER), ExpectMensagem(&vistas));
  EXPECT_EQ(vistas.size(), 1u);
  PumpFor(200);
  EXPECT_EQ(j.Texto(M::ID_WXEDIT4), "ABCDEFGHIJKLMN");
  EXPECT_EQ(j.Status(), "Pronto");
  EXPECT_EQ(Conta(j.Log(), "[MonitorFrm::EnviaAjuste]Sem conexão: nada enviado"), 1);
  EXPECT_EQ(dialogos.Quantos(), 0);
}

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
