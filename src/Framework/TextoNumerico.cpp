/*
 * Converts numbers to and from text without consulting the process's locale. Formatting and
 * decimal reading pin the C locale explicitly, while the integer, hex and address readers work on
 * code points through their own digit tests. LeInteiro is lenient, taking a leading number and
 * clamping it; LeBytesHex and LeEndereco accept the whole text or fail without touching their
 * output.
 */
#include "TextoNumerico.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <iomanip>
#include <locale>
#include <sstream>

#include <locale.h>

wxString TextoNumerico::FormataG(double valor) {
  // A stream in the classic locale with the default float field and precision
  // 6 is exactly printf's "%g" in the C locale, whatever the process's locale.
  std::ostringstream texto;
  texto.imbue(std::locale::classic());
  texto << std::defaultfloat << std::setprecision(6) << valor;
  return wxString::FromAscii(texto.str().c_str());
}

double TextoNumerico::LeDecimal(const std::string& texto) {
  // strtod in a C locale object, created once and kept for the life of the
  // process: the global locale may say the decimal separator is a comma.
#ifdef _WIN32
  static const _locale_t localeC = _create_locale(LC_ALL, "C");
  return _strtod_l(texto.c_str(), nullptr, localeC);
#else
  static const locale_t localeC = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtod_l(texto.c_str(), nullptr, localeC);
#endif
}

int TextoNumerico::LeInteiro(const wxString& texto) {
  wxString::const_iterator c = texto.begin();
  while (c != texto.end() && EhBranco((*c).GetValue())) ++c;
  bool negativo = false;
  if (c != texto.end() && (*c == '+' || *c == '-')) {
    negativo = *c == '-';
    ++c;
  }
  // Computed as long long because the magnitude of INT_MIN, 2147483648, is one more than an int
  // holds.
  const long long limite = negativo ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long valor = 0;
  for (; c != texto.end() && *c >= '0' && *c <= '9'; ++c) {
    valor = valor * 10 + (static_cast<long long>((*c).GetValue()) - '0');
    // Clamping at each digit keeps the next multiplication by 10 far from overflow however long
    // the text is. "-9999999999" is held at 2147483648 and returns INT_MIN.
    if (valor > limite) valor = limite;
  }
  return static_cast<int>(negativo ? -valor : valor);
}

bool TextoNumerico::EhBranco(wxUint32 codigo) {
  return codigo == ' ' || codigo == '\t' || codigo == '\n' || codigo == '\v' || codigo == '\f' ||
         codigo == '\r';
}

int TextoNumerico::ValorHex(wxUint32 codigo) {
  if (codigo >= '0' && codigo <= '9') return static_cast<int>(codigo - '0');
  if (codigo >= 'A' && codigo <= 'F') return static_cast<int>(codigo - 'A' + 10);
  if (codigo >= 'a' && codigo <= 'f') return static_cast<int>(codigo - 'a' + 10);
  return -1;
}

int TextoNumerico::LeBytesHex(const wxString& texto, size_t inicio, std::vector<uint8_t>* bytes) {
  const size_t fim = texto.length();
  // All characters are tested before any byte is appended, so a failure leaves the output as it
  // was.
  for (size_t i = inicio; i < fim; ++i) {
    if (ValorHex(texto[i].GetValue()) < 0) return HEX_NAO_HEX;
  }
  // The first test keeps the unsigned subtraction from wrapping when `inicio` lies past the end;
  // such a call appends nothing and returns HEX_OK.
  if (inicio < fim && (fim - inicio) % 2 != 0) return HEX_IMPAR;
  for (size_t i = inicio; i + 1 < fim; i += 2) {
    bytes->push_back(
        static_cast<uint8_t>(ValorHex(texto[i].GetValue()) * 16 + ValorHex(texto[i + 1].GetValue())));
  }
  return HEX_OK;
}

bool TextoNumerico::LeEndereco(const wxString& texto, uint32_t* endereco) {
  size_t inicio = 0, fim = texto.length();
  while (inicio < fim && EhBranco(texto[inicio].GetValue())) ++inicio;
  while (fim > inicio && EhBranco(texto[fim - 1].GetValue())) --fim;
  // The prefix counts only with something after it. A bare "0x" is read as decimal and refused at
  // the "x".
  const bool hex = fim - inicio > 2 && texto[inicio] == '0' &&
                   (texto[inicio + 1] == 'x' || texto[inicio + 1] == 'X');
  const unsigned base = hex ? 16 : 10;
  if (hex) inicio += 2;
  if (inicio == fim) return false;
  uint64_t valor = 0;
  for (size_t i = inicio; i < fim; ++i) {
    const int digito = ValorHex(texto[i].GetValue());
    // ValorHex also accepts letters, so the base test is what refuses "12A" as a decimal: A is 10.
    if (digito < 0 || static_cast<unsigned>(digito) >= base) return false;
    valor = valor * base + static_cast<unsigned>(digito);
    // Tested at each digit, so the 64-bit value can't wrap: 4294967295 passes, 4294967296 fails on
    // its last digit.
    if (valor > UINT32_MAX) return false;
  }
  *endereco = static_cast<uint32_t>(valor);
  return true;
}
