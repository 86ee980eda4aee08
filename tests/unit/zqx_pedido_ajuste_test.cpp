// A setting asked for on the command line: names and values read into the
// window's actions (or refused before anything is sent), and the device's
// answer compared with what was asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BufferResposta.h"
#include "Medicoes.h"
#include "PedidoAjuste.h"
#include "RegistroStatus.h"
#include "registro_status.h"

namespace {

using A = AcoesAjuste;
using P = PedidoAjuste;

// Lets the results be compared with the tables' literals and printed on failure. The string is
// copied before the temporary buffer of `utf8_str()` goes away.
std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

using zqxtest::Registro;

// One accepted setting and all that `PedidoAjuste` must make of it. A value goes to the action as
// text or as a number: `subtensao-120 100` leaves `texto` empty and sets `numero` to 100, while
// `calibra-entrada-1 127.3` fills `texto` and leaves `numero` at 0.
struct Caso {
  const char* nome;
  const char* valor;
  A::Acao acao;
  const char* texto;  // what the window's control would give
  int numero;
  // The value as it will be shown and compared, which may differ from `texto`: `220` for a
  // calibration becomes `220.0 V`.
  const char* pedido;
  // Where the answer is looked for: in the status record, in the measurements, or nowhere, as for
  // the resets, which leave no value to compare.
  A::Conferencia como;
};

const Caso kCasos[] = {
    {"modo-software", "ativar", A::MODO_SOFTWARE, "ATIVAR", 0, "ATIVAR", A::PELO_REGISTRO},
    {"modo-software", "DESATIVAR", A::MODO_SOFTWARE, "DESATIVAR", 0, "DESATIVAR", A::PELO_REGISTRO},
    {"modo-oem", "Ativar", A::MODO_OEM, "ATIVAR", 0, "ATIVAR", A::PELO_REGISTRO},
    {"rede-preferencial", "2", A::REDE_PREFERENCIAL, "REDE 2", 0, "REDE 2", A::PELO_REGISTRO},
    {"rede-preferencial", "rede 1", A::REDE_PREFERENCIAL, "REDE 1", 0, "REDE 1", A::PELO_REGISTRO},
    {"reset", "", A::RESET, "", 0, "", A::SEM_CONFERENCIA},
    {"subtensao-120", "100", A::SUBTENSAO_120, "", 100, "100", A::PELO_REGISTRO},
    {"sobretensao-120", "0", A::SOBRETENSAO_120, "", 0, "0", A::PELO_REGISTRO},
    {"subtensao-220", "255", A::SUBTENSAO_220, "", 255, "255", A::PELO_REGISTRO},
    {"sobretensao-220", "245", A::SOBRETENSAO_220, "", 245, "245", A::PELO_REGISTRO},
    {"calibra-entrada-1", "127.3", A::CALIBRA_ENTRADA_1, "127.3", 0, "127.3 V", A::PELA_MEDICAO},
    {"grava-entrada-1", "220", A::GRAVA_ENTRADA_1, "220", 0, "220.0 V", A::PELA_MEDICAO},
    {"reset-entrada-1", "", A::ZERA_ENTRADA_1, "", 0, "", A::SEM_CONFERENCIA},
    {"calibra-entrada-2", "255.9", A::CALIBRA_ENTRADA_2, "255.9", 0, "255.9 V", A::PELA_MEDICAO},
    {"grava-entrada-2", "0.5", A::GRAVA_ENTRADA_2, "0.5", 0, "0.5 V", A::PELA_MEDICAO},
    {"reset-entrada-2", "", A::ZERA_ENTRADA_2, "", 0, "", A::SEM_CONFERENCIA},
    // The frame carries the sixteen digits of a 20-character entry.
    {"numero-serie", "NS12.34.567890123456", A::NUMERO_SERIE, "NS12.34.567890123456", 0,
     "1234567890123456", A::PELO_REGISTRO},
    {"numero-serie", "ABCDEFGHIJKLMN", A::NUMERO_SERIE, "ABCDEFGHIJKLMN", 0, "ABCDEFGHIJKLMN",
     A::PELO_REGISTRO},
    // The whole serial number as the device shows it.
    {"numero-serie", "ZQX0000000000002", A::NUMERO_SERIE, "ZQX0000000000002", 0,
     "ZQX0000000000002", A::PELO_REGISTRO},
};

TEST(PedidoAjuste, NomesEValoresViramAsAcoesDaJanela) {
  for (const Caso& c : kCasos) {
    const std::string caso = std::string(c.nome) + " " + c.valor;
    P p;
    std::string erro;
    ASSERT_EQ(p.Le(c.nome, c.valor, &erro), P::Resultado::AJUSTE_OK) << caso << ": " << erro;
    EXPECT_EQ(p.Acao(), c.acao) << caso;
    EXPECT_EQ(Utf8(p.Valor().texto), c.texto) << caso;
    EXPECT_EQ(p.Valor().numero, c.numero) << caso;
    EXPECT_EQ(Utf8(p.TextoPedido()), c.pedido) << caso;
    EXPECT_EQ(p.Como(), c.como) << caso;
  }
}

TEST(PedidoAjuste, TodasAsAcoesTemNome) {
  // Indexed by the action itself, which needs the actions to be numbered from 0 without gaps and
  // `TOTAL_ACOES` to come after the last.
  std::vector<bool> vista(A::TOTAL_ACOES, false);
  for (const Caso& c : kCasos) vista[c.acao] = true;
  for (int a = 0; a < A::TOTAL_ACOES; ++a) EXPECT_TRUE(vista[a]) << "action " << a;
  for (const char* nome : {"modo-software", "reset-entrada-2", "numero-serie"}) {
    EXPECT_NE(P::Lista().find(nome), std::string::npos) << nome;
  }
}

// Values the window would cut down to a byte, or a serial number it could not
// send, are refused here: nothing reaches the device.
TEST(PedidoAjuste, ValoresRecusadosAntesDeEnviar) {
  const struct {
    const char* nome;
    const char* valor;
    P::Resultado resultado;
    const char* noErro;
  } casos[] = {
      {"volume", "3", P::Resultado::AJUSTE_DESCONHECIDO, "ajuste desconhecido \"volume\""},
      {"modo-software", "", P::Resultado::VALOR_INVALIDO, "precisa de um valor: ativar ou desativar"},
      {"modo-software", "ligar", P::Resultado::VALOR_INVALIDO, "valor inválido para modo-software: \"ligar\""},
      {"rede-preferencial", "3", P::Resultado::VALOR_INVALIDO, "1 ou 2"},
      {"reset", "agora", P::Resultado::VALOR_INVALIDO, "não leva valor"},
      {"subtensao-120", "256", P::Resultado::VALOR_INVALIDO, "de 0 a 255"},
      {"subtensao-120", "300", P::Resultado::VALOR_INVALIDO, "\"300\""},
      {"subtensao-120", "-1", P::Resultado::VALOR_INVALIDO, "\"-1\""},
      {"subtensao-120", "10.5", P::Resultado::VALOR_INVALIDO, "um número inteiro"},
      {"subtensao-120", "1000", P::Resultado::VALOR_INVALIDO, "\"1000\""},
      {"calibra-entrada-1", "256", P::Resultado::VALOR_INVALIDO, "de 0 a 255.9"},
      {"calibra-entrada-1", "300.5", P::Resultado::VALOR_INVALIDO, "\"300.5\""},
      {"calibra-entrada-1", "127,3", P::Resultado::VALOR_INVALIDO, "ponto decimal"},
      {"calibra-entrada-1", "127.35", P::Resultado::VALOR_INVALIDO, "no máximo uma casa"},
      {"calibra-entrada-1", "127.", P::Resultado::VALOR_INVALIDO, "\"127.\""},
      {"calibra-entrada-1", ".5", P::Resultado::VALOR_INVALIDO, "\".5\""},
      {"grava-entrada-2", "abc", P::Resultado::VALOR_INVALIDO, "\"abc\""},
      {"numero-serie", "ABCDEFGHIJKLM", P::Resultado::VALOR_INVALIDO,
       "valor inválido para numero-serie: \"ABCDEFGHIJKLM\": tem 13 caracteres; o número de "
       "série tem 14, 16 (como ZQX0000000000002) ou 20 (como NS12.34.567890123456)"},
      {"numero-serie", "NS12.34.5678901234567", P::Resultado::VALOR_INVALIDO, "tem 21 caracteres;"},
      {"numero-serie", "ZQX00000000000021", P::Resultado::VALOR_INVALIDO, "tem 17 caracteres;"},
  };
  for (const auto& c : casos) {
    const std::string caso = std::string(c.nome) + " " + c.valor;
    P p;
    std::string erro;
    EXPECT_EQ(p.Le(c.nome, c.valor, &erro), c.resultado) << caso;
    EXPECT_NE(erro.find(c.noErro), std::string::npos) << caso << ": " << erro;
  }
}

// The record carries one byte per character: an entry of the right length
// with any other character is refused by that character, named with its code
// and place (a control character by its code alone), before its length is
// looked at. Non-UTF-8 bytes from a terminal are named as Latin-1.
TEST(PedidoAjuste, NumeroSerieSoComCaracteresDeUmByte) {
  const struct {
    const char* valor;
    const char* motivo;
  } casos[] = {
      {"\xC3\x81" "BCDEFGHIJKLM", "o caractere \"Á\" (U+00C1, o 1º) não é gravado"},
      {"ZQX000000000000\xC2\xBA", "o caractere \"º\" (U+00BA, o 16º) não é gravado"},
      {"NS12.34.56789\xE2\x82\xAC" "23456", "o caractere \"€\" (U+20AC, o 14º) não é gravado"},
      {"ABC\tEFGHIJKLMN", "o caractere U+0009 (o 4º) não é gravado"},
      {"ABCDEFGHIJKLM\x7F", "o caractere U+007F (o 14º) não é gravado"},
      {"\xC1" "BCDEFGHIJKLM", "o caractere \"Á\" (U+00C1, o 1º) não é gravado"},
      // The character first, whatever the length.
      {"\xC3\x81" "B", "o caractere \"Á\" (U+00C1, o 1º) não é gravado"},
  };
  for (const auto& c : casos) {
    P p;
    std::string erro;
    EXPECT_EQ(p.Le("numero-serie", c.valor, &erro), P::Resultado::VALOR_INVALIDO) << c.valor;
    EXPECT_EQ(erro, "valor inválido para numero-serie: \"" + std::string(c.valor) + "\": " +
                        c.motivo +
                        ": o dispositivo guarda um byte por caractere, só letras sem acento, "
                        "algarismos, espaços e sinais ASCII")
        << c.valor;
  }
  EXPECT_EQ(Utf8(P::RecusaNumeroSerie("ZQX0000000000002")), "");
  EXPECT_EQ(Utf8(P::RecusaNumeroSerie("AB CD~FGHIJKLM")), "");
  EXPECT_EQ(Utf8(P::RecusaNumeroSerie("")), "");
}

// The record holds the value asked, or another one, which is named.
// A threshold's value as typed in the window's box or given to zqx: whole
// volts in digits, or what is wrong with it, and the window's sentence naming
// what was typed.
TEST(PedidoAjuste, LimiarDigitado) {
  using F = P::FalhaLimiar;
  const A::Linha& linha = A::Da(A::SUBTENSAO_120);
  const struct {
    const char* texto;
    F falha;
    int volts;
    const char* recusa;
  } casos[] = {
      {"100", F::NENHUMA, 100, ""},
      {"0", F::NENHUMA, 0, ""},
      {"255", F::NENHUMA, 255, ""},
      {"007", F::NENHUMA, 7, ""},
      {"", F::VAZIO, 0,
       "SUBTENSÃO EM 120V está vazio: digite um número inteiro de volts (0 a 255): nada foi "
       "enviado."},
      {"195.6", F::NAO_INTEIRO, 0,
       "SUBTENSÃO EM 120V = \"195.6\" não é um número inteiro de volts (0 a 255): nada foi "
       "enviado."},
      {"abc", F::NAO_INTEIRO, 0,
       "SUBTENSÃO EM 120V = \"abc\" não é um número inteiro de volts (0 a 255): nada foi "
       "enviado."},
      {"12a", F::NAO_INTEIRO, 0, nullptr},
      {" 12", F::NAO_INTEIRO, 0, nullptr},
      {"+5", F::NAO_INTEIRO, 0, nullptr},
      {"-", F::NAO_INTEIRO, 0, nullptr},
      {"1e3", F::NAO_INTEIRO, 0, nullptr},
      {"-5", F::FORA_DA_FAIXA, 0,
       "SUBTENSÃO EM 120V = -5 está fora da faixa aceita (0 a 255): nada foi enviado."},
      {"256", F::FORA_DA_FAIXA, 0, nullptr},
      {"1956", F::FORA_DA_FAIXA, 0,
       "SUBTENSÃO EM 120V = 1956 está fora da faixa aceita (0 a 255): nada foi enviado."},
      {"99999999999999999999", F::FORA_DA_FAIXA, 0, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    int volts = 0;
    EXPECT_EQ(P::LeLimiar(linha, c.texto, &volts), c.falha);
    EXPECT_EQ(volts, c.volts);
    if (c.recusa != nullptr) {
      EXPECT_EQ(P::RecusaLimiar(linha, c.texto, c.falha).utf8_string(), c.recusa);
    }
    // zqx takes exactly the same values.
    P p;
    std::string erro;
    EXPECT_EQ(p.Le(linha.nome, c.texto, &erro) == P::Resultado::AJUSTE_OK, c.falha == F::NENHUMA) << erro;
  }
}

TEST(PedidoAjuste, ConfereORegistroDoDispositivo) {
  const RegistroStatus padrao = Registro(0x00, {100, 135, 190, 245}, "ZQX0000000000001");
  const RegistroStatus mudado = Registro(0x07, {90, 140, 200, 250}, "1234567890123456");
  const struct {
    const char* nome;
    const char* valor;
    const RegistroStatus& registro;
    bool aceito;
    const char* mantido;
  } casos[] = {
      {"modo-software", "ativar", mudado, true, "ATIVADO"},
      {"modo-software", "ativar", padrao, false, "DESATIVAD0"},
      {"modo-software", "desativar", padrao, true, "DESATIVAD0"},
      {"modo-oem", "ativar", mudado, true, "ATIVADO"},
      {"modo-oem", "desativar", mudado, false, "ATIVADO"},
      {"rede-preferencial", "2", mudado, true, "REDE 2"},
      {"rede-preferencial", "2", padrao, false, "REDE 1"},
      {"subtensao-120", "90", mudado, true, "90"},
      {"subtensao-120", "50", padrao, false, "100"},
      {"sobretensao-120", "140", mudado, true, "140"},
      {"subtensao-220", "200", mudado, true, "200"},
      {"sobretensao-220", "250", padrao, false, "245"},
      {"numero-serie", "NS12.34.567890123456", mudado, true, "1234567890123456"},
      {"numero-serie", "NS12.34.567890123456", padrao, false, "ZQX0000000000001"},
      // A 14-character serial number leaves the last two positions empty.
      {"numero-serie", "ZQX00000000000", padrao, false, "ZQX0000000000001"},
      {"numero-serie", "ZQX0000000000001", padrao, true, "ZQX0000000000001"},
      {"numero-serie", "ZQX0000000000002", padrao, false, "ZQX0000000000001"},
  };
  for (const auto& c : casos) {
    const std::string caso = std::string(c.nome) + " " + c.valor;
    P p;
    std::string erro;
    ASSERT_EQ(p.Le(c.nome, c.valor, &erro), P::Resultado::AJUSTE_OK) << caso << ": " << erro;
    wxString mantido;
    EXPECT_EQ(p.Confere(c.registro, &mantido), c.aceito) << caso;
    EXPECT_EQ(Utf8(mantido), c.mantido) << caso;
  }
}

// A calibrated input reads the voltage it was calibrated to, within the
// mains' noise.
TEST(PedidoAjuste, ConfereACalibracaoPelaMedicao) {
  const struct {
    const char* nome;
    const char* valor;
    int v1, v2;  // tenths of a volt
    bool aceito;
    const char* lido;
  } casos[] = {
      {"calibra-entrada-1", "127.3", 1273, 2200, true, "127.3 V"},
      {"calibra-entrada-1", "127.3", 1283, 1273, true, "128.3 V"},
      {"calibra-entrada-1", "127.3", 1284, 1273, false, "128.4 V"},
      {"grava-entrada-2", "220", 1273, 2191, true, "219.1 V"},
      {"grava-entrada-2", "220", 2200, 2000, false, "200 V"},
  };
  for (const auto& c : casos) {
    const std::string caso = std::string(c.nome) + " " + c.valor + " V1 " + std::to_string(c.v1);
    P p;
    std::string erro;
    ASSERT_EQ(p.Le(c.nome, c.valor, &erro), P::Resultado::AJUSTE_OK) << caso << ": " << erro;
    const Medicoes m("1,1,600," + std::to_string(c.v1) + ",2,1,600," + std::to_string(c.v2),
                     "1,1,600,0,0,0", "0,0,0,0,0,0,0,0");
    wxString lido;
    EXPECT_EQ(p.Confere(m, &lido), c.aceito) << caso;
    EXPECT_EQ(Utf8(lido), c.lido) << caso;
  }
}

// A serial number to look for, as `zqx set numero-serie` takes it (read as
// the device records it) or as a device reports it; what no device can hold
// is refused.
TEST(PedidoAjuste, SerieProcuradaComoOAparelhoAGuarda) {
  const struct {
    const char* texto;
    const char* serie;  // null: refused
  } casos[] = {
      {"NS12.34.567890123456", "1234567890123456"},
      {"ZQX0000000000002", "ZQX0000000000002"},
      {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN"},
      {"SN1", "SN1"},
      {"", nullptr},
      {"ABCDEFGHIJKLMNOPQ", nullptr},
      {"NS12.34.5678901234567", nullptr},
      {"\xC3\x81" "BCDEFGHIJKLM", nullptr},
      {"SN\t1", nullptr},
      {"\xC1" "BC", nullptr},
  };
  for (const auto& c : casos) {
    std::string serie = "antes";
    EXPECT_EQ(P::SerieProcurada(c.texto, &serie), c.serie != nullptr) << c.texto;
    EXPECT_EQ(serie, c.serie != nullptr ? c.serie : "antes") << c.texto;
  }
}

}  // namespace
