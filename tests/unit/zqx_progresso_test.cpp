// The firmware transfer's progress: the bar redrawn on a terminal, the plain
// lines otherwise, and the time left.
#include <gtest/gtest.h>

#include <string>

#include "Progresso.h"

namespace {

TEST(Progresso, Tempo) {
  const struct {
    double segundos;
    const char* texto;
  } casos[] = {{0, "0:00"},         {0.2, "0:01"},     {59, "0:59"}, {61, "1:01"},
               {3599.5, "1:00:00"}, {3725, "1:02:05"}, {-4, "0:00"}};
  for (const auto& c : casos) EXPECT_EQ(Progresso::Tempo(c.segundos), c.texto) << c.segundos;
}

TEST(Progresso, LinhasSimplesSoQuandoOMedidorAnda) {
  const Progresso p(2050, false);
  // 1000 lines of 80 characters in 40 s: 2 kB/s, 1050 lines left at 25
  // lines a second.
  EXPECT_EQ(p.Atualiza(1000, 80000, 40, true),
            "Gravando: 1000/2050 linhas (48%), 2.0 kB/s, faltam 0:42\n");
  EXPECT_EQ(p.Atualiza(1001, 80080, 40.04, false), "");
  EXPECT_EQ(p.Atualiza(0, 0, 0, true), "Gravando: 0/2050 linhas (0%)\n");
  EXPECT_EQ(p.Fim(), "");
}

TEST(Progresso, BarraNoTerminal) {
  const Progresso p(200, true);
  const std::string meio = p.Atualiza(100, 8000, 4, false);
  const std::string esperado =
      "\r[###############---------------] 100/200 linhas (50%), 2.0 kB/s, faltam 0:04";
  EXPECT_EQ(meio.substr(0, esperado.size()), esperado);
  EXPECT_EQ(meio.substr(esperado.size()), std::string(meio.size() - esperado.size(), ' '));
  EXPECT_EQ(meio.size(), Progresso::LARGURA_LINHA + 1) << "blanks cover a longer bar";
  EXPECT_EQ(meio.find('\n'), std::string::npos);
  const std::string fim = p.Atualiza(200, 16000, 8, true);
  EXPECT_EQ(fim.substr(0, 34), "\r[##############################] ");
  // More lines than announced never draw past the end.
  EXPECT_EQ(p.Atualiza(250, 0, 8, true).substr(0, 34), fim.substr(0, 34));
  EXPECT_EQ(p.Fim(), "\n");
}

}  // namespace
