// The locale a test run asks for through LC_ALL (CTest runs the *_locale_test
// programs once in the C locale and once in pt_BR.UTF-8).
#ifndef ZQX_TESTS_IDIOMA_AMBIENTE_H
#define ZQX_TESTS_IDIOMA_AMBIENTE_H

#include <cstdlib>
#include <locale>
#include <string>

namespace zqxtest {

// True when the run is the Portuguese one (decimal comma).
inline bool AmbientePedePortugues() {
  const char* pedido = std::getenv("LC_ALL");
  return pedido != nullptr && std::string(pedido).rfind("pt_BR", 0) == 0;
}

// The C++ locale the environment asks for, as std::locale("") gives it. The
// C++ library of MinGW (Windows) knows no locale by name but "C": there the
// Portuguese run gets the classic locale with Portuguese numbers ("1.234,5"),
// the one difference these tests look for.
inline std::locale LocaleCppDoAmbiente() {
#ifdef _WIN32
  struct NumerosPortugueses : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  if (AmbientePedePortugues()) return std::locale(std::locale::classic(), new NumerosPortugueses);
  return std::locale::classic();
#else
  return std::locale("");
#endif
}

}  // namespace zqxtest

#endif
