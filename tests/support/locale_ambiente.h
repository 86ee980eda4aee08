// For the *_locale_test programs, which run once in the C locale and once in
// pt_BR.UTF-8 (LC_ALL set by CTest). Including this header, in the one file of
// such a program, does two things:
//  - puts the environment's locale in force before any test or window: the
//    toolkit leaves the C library in the "C" locale, a PC set to Portuguese
//    may well not;
//  - adds the test Locale.EmVigorComoOAmbientePede, which fails when the run
//    under pt_BR does not really have a decimal comma in force (the run would
//    then prove nothing).
#ifndef ZQX_TESTS_LOCALE_AMBIENTE_H
#define ZQX_TESTS_LOCALE_AMBIENTE_H

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "idioma_ambiente.h"

namespace zqxtest {

class LocaleDoAmbiente : public ::testing::Environment {
 public:
  void SetUp() override { std::setlocale(LC_ALL, ""); }
};

inline const ::testing::Environment* const kLocaleDoAmbiente =
    ::testing::AddGlobalTestEnvironment(new LocaleDoAmbiente);

TEST(Locale, EmVigorComoOAmbientePede) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%g", 0.5);
  EXPECT_STREQ(texto, AmbientePedePortugues() ? "0,5" : "0.5")
      << "the process runs in " << std::setlocale(LC_NUMERIC, nullptr);
}

}  // namespace zqxtest

#endif  // ZQX_TESTS_LOCALE_AMBIENTE_H
