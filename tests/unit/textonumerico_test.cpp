// Numbers to and from texts whatever the PC's locale: "%g" for the window,
// the log and the scope; the device's decimal fields; the leading integer of
// the XML files' attributes and the typed boxes; the C locale's blanks.
#include "TextoNumerico.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

TEST(TextoNumerico, FormataComoPrintfG) {
  const struct {
    double valor;
    const char* texto;
  } casos[] = {
      {220.1, "220.1"},
      {60, "60"},
      {0, "0"},
      {2.5, "2.5"},
      {550.25, "550.25"},
      {500.0 / 550.25, "0.908678"},
      {1234567, "1.23457e+06"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {-12.5, "-12.5"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Utf8(TextoNumerico::FormataG(c.valor)), c.texto) << "value " << c.valor;
  }
}

TEST(TextoNumerico, LeComoStrtodNoLocaleC) {
  const struct {
    const char* texto;
    double valor;
  } casos[] = {
      {"2201", 2201}, {"220.1", 220.1}, {" 12.5", 12.5}, {"+3", 3},   {"-4", -4},
      {"7abc", 7},    {"127,3", 127},   {"", 0},         {"abc", 0}, {".5", 0.5},
  };
  for (const auto& c : casos) {
    EXPECT_DOUBLE_EQ(TextoNumerico::LeDecimal(c.texto), c.valor) << "text \"" << c.texto << "\"";
  }
}

// The PC set to Portuguese writes and reads numbers with a comma; the window
// must not.
TEST(TextoNumerico, IgnoraOLocaleDoPC) {
  const std::string anterior = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "pt_BR.UTF-8") == nullptr) {
    GTEST_SKIP() << "pt_BR.UTF-8 is not installed (scripts/install-deps generates it)";
  }
  char virgula[16];
  std::snprintf(virgula, sizeof virgula, "%g", 220.1);
  const std::string formatado = Utf8(TextoNumerico::FormataG(220.1));
  const double lido = TextoNumerico::LeDecimal("220.1");
  std::setlocale(LC_ALL, anterior.c_str());

  EXPECT_STREQ(virgula, "220,1") << "the locale under test must use a decimal comma";
  EXPECT_EQ(formatado, "220.1");
  EXPECT_DOUBLE_EQ(lido, 220.1);
}

TEST(TextoNumerico, LeInteiroComoStrtolNoLocaleC) {
  const struct {
    const char* texto;
    int valor;
  } casos[] = {
      {"12abc", 12},      {"0", 0},     {"  +7", 7},         {"-4", -4},
      {"abc", 0},         {"", 0},      {"1.9", 1},          {"\t\n\v\f\r 5", 5},
      {"+-5", 0},         {"- 5", 0},   {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
      {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TextoNumerico::LeInteiro(wxString::FromUTF8(c.texto)), c.valor)
        << "\"" << c.texto << "\"";
  }
  // A no-break space is no blank for strtol in the C locale.
  EXPECT_EQ(TextoNumerico::LeInteiro(wxString::FromUTF8("\xC2\xA0" "5")), 0);
}

// The blanks strtol skips in the C locale, and characters other locales or
// Unicode call space that it does not skip.
TEST(TextoNumerico, BrancosDoLocaleC) {
  const struct {
    wxUint32 codigo;
    bool branco;
  } casos[] = {
      {' ', true},     {'\t', true},    {'\n', true},    {'\v', true},     {'\f', true},
      {'\r', true},    {0, false},      {'0', false},    {'+', false},     {0x1C, false},
      {0x1F, false},   {0x85, false},   {0xA0, false},   {0x2003, false},  {0x3000, false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TextoNumerico::EhBranco(c.codigo), c.branco) << "code " << c.codigo;
  }
}

TEST(TextoNumerico, BytesEmDigitosHexadecimais) {
  EXPECT_EQ(TextoNumerico::ValorHex('0'), 0);
  EXPECT_EQ(TextoNumerico::ValorHex('9'), 9);
  EXPECT_EQ(TextoNumerico::ValorHex('a'), 10);
  EXPECT_EQ(TextoNumerico::ValorHex('F'), 15);
  for (wxUint32 c : {wxUint32('g'), wxUint32('G'), wxUint32(' '), wxUint32('/'), wxUint32(':'),
                     wxUint32('@'), wxUint32(0xFF10)})
    EXPECT_EQ(TextoNumerico::ValorHex(c), -1) << "code " << c;

  const struct {
    const char* texto;
    size_t inicio;
    int resultado;
    std::vector<uint8_t> bytes;
  } casos[] = {
      {"S1a0Ff", 2, TextoNumerico::HEX_OK, {0xA0, 0xFF}},
      {":", 1, TextoNumerico::HEX_OK, {}},
      {"S1a0F", 2, TextoNumerico::HEX_IMPAR, {}},
      {"S1a0 F", 2, TextoNumerico::HEX_NAO_HEX, {}},
      {"S1a0Fg", 2, TextoNumerico::HEX_NAO_HEX, {}},  // a bad digit counts before the odd count
  };
  for (const auto& c : casos) {
    std::vector<uint8_t> bytes = {0x55};
    EXPECT_EQ(TextoNumerico::LeBytesHex(c.texto, c.inicio, &bytes), c.resultado) << c.texto;
    std::vector<uint8_t> esperados = {0x55};
    if (c.resultado == TextoNumerico::HEX_OK)
      esperados.insert(esperados.end(), c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(bytes, esperados) << c.texto;
  }
}

// An address typed for a raw binary: hexadecimal or decimal, whole or not at
// all.
TEST(TextoNumerico, EnderecoDe32Bits) {
  const struct {
    const char* texto;
    bool valido;
    uint32_t endereco;
  } casos[] = {
      {"0x08000000", true, 0x08000000}, {"0X1f", true, 0x1F},          {"4096", true, 4096},
      {" 0x100\t", true, 0x100},        {"0", true, 0},                {"0xFFFFFFFF", true, 0xFFFFFFFF},
      {"4294967295", true, 0xFFFFFFFF}, {"0x00000000FF", true, 0xFF},   {"", false, 0},
      {"  ", false, 0},                 {"0x", false, 0},               {"0x100000000", false, 0},
      {"4294967296", false, 0},         {"-1", false, 0},               {"+5", false, 0},
      {"12abc", false, 0},              {"0x1g", false, 0},             {"1F", false, 0},
      {"0x 10", false, 0},              {"1 000", false, 0},
  };
  for (const auto& c : casos) {
    uint32_t endereco = 0xDEADBEEF;
    EXPECT_EQ(TextoNumerico::LeEndereco(c.texto, &endereco), c.valido) << '"' << c.texto << '"';
    EXPECT_EQ(endereco, c.valido ? c.endereco : 0xDEADBEEF) << '"' << c.texto << '"';
  }
}

}  // namespace
