// Numbers to and from texts whatever the PC's locale: "%g" for the window,
// the log and the scope; the device's decimal fields; the leading integer of
// the XML files' attributes and the typed boxes; the C locale's blanks.
#include "TextoNumerico.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <limits>
#include <string>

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

}  // namespace
