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
  // Created once and kept for the life of the process: strtod_l needs a locale
  // object, and the global locale may say the decimal separator is a comma.
  static const locale_t localeC = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtod_l(texto.c_str(), nullptr, localeC);
}

int TextoNumerico::LeInteiro(const wxString& texto) {
  wxString::const_iterator c = texto.begin();
  while (c != texto.end() && EhBranco((*c).GetValue())) ++c;
  bool negativo = false;
  if (c != texto.end() && (*c == '+' || *c == '-')) {
    negativo = *c == '-';
    ++c;
  }
  const long long limite = negativo ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long valor = 0;
  for (; c != texto.end() && *c >= '0' && *c <= '9'; ++c) {
    valor = valor * 10 + (static_cast<long long>((*c).GetValue()) - '0');
    if (valor > limite) valor = limite;
  }
  return static_cast<int>(negativo ? -valor : valor);
}

bool TextoNumerico::EhBranco(wxUint32 codigo) {
  return codigo == ' ' || codigo == '\t' || codigo == '\n' || codigo == '\v' || codigo == '\f' ||
         codigo == '\r';
}
