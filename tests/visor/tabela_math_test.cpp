// Figures and interpolation of the sampled waveform table.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "TabelaMath.h"

namespace {

// A table that stores ordinates unchanged, filled with (0, y0), (1, y1), ...
std::unique_ptr<TabelaMath> TabelaCom(const std::vector<double>& ordenadas) {
  auto tabela = std::make_unique<TabelaMath>(1.0, 0.0);
  for (size_t i = 0; i < ordenadas.size(); ++i) tabela->AdicionaPonto(i, ordenadas[i]);
  return tabela;
}

TEST(TabelaMath, EmptyTableFigures) {
  TabelaMath vazia(1.0, 0.0);
  for (double x : {-1.0, 0.0, 3.5}) EXPECT_EQ(vazia.Eval(x), 0.0) << "x=" << x;
  EXPECT_EQ(vazia.Min(), 0.0);
  EXPECT_EQ(vazia.Max(), 0.0);
  EXPECT_EQ(vazia.PP(), -65536.0);
  EXPECT_EQ(vazia.TDH(), 0.0);
  EXPECT_TRUE(std::isnan(vazia.Medio()));
  EXPECT_TRUE(std::isnan(vazia.RMS()));
  EXPECT_TRUE(std::isnan(vazia.FC()));
}

TEST(TabelaMath, EvalInterpolatesBetweenNearestPoints) {
  const std::unique_ptr<TabelaMath> tabela = TabelaCom({0, 10, 20});
  struct Caso {
    double x, esperado;
  };
  const Caso casos[] = {
      {0.5, 5}, {1.25, 12.5}, {-1, 0}, {3, 20}, {1, 10}, {0, 0}, {2, 20}, {1.999, 19.99},
  };
  for (const Caso& c : casos) EXPECT_DOUBLE_EQ(tabela->Eval(c.x), c.esperado) << "x=" << c.x;
}

TEST(TabelaMath, EvalAtARepeatedAbscissaTakesTheFirstPoint) {
  TabelaMath tabela(1.0, 0.0);
  tabela.AdicionaPonto(0, 0);
  tabela.AdicionaPonto(1, 10);
  tabela.AdicionaPonto(1, 99);
  tabela.AdicionaPonto(2, 20);
  EXPECT_EQ(tabela.Eval(1), 10);
  // On both sides the line runs to the first point at the repeated abscissa.
  EXPECT_DOUBLE_EQ(tabela.Eval(0.5), 5);
  EXPECT_DOUBLE_EQ(tabela.Eval(1.5), 15);
}

TEST(TabelaMath, FiguresOfOrdinates) {
  struct Caso {
    const char* nome;
    std::vector<double> ordenadas;
    double medio, rms, pp, min, max, fc;
  };
  const double nan = std::nan("");
  const Caso casos[] = {
      {"1 2 3", {1, 2, 3}, 2, std::sqrt(2.0 / 3), 2, 1, 3, 2 / std::sqrt(2.0 / 3) / std::sqrt(8.0)},
      // RMS is about the mean: a constant adds nothing.
      {"constant 10", {10, 10, 10}, 10, 0, 0, 10, 10, nan},
      // The running limits start at +-32768, not at the first sample.
      {"40000 50000", {40000, 50000}, 45000, 5000, 17232, 40000, 50000, 17232.0 / 5000 / std::sqrt(8.0)},
      {"-40000 -50000", {-40000, -50000}, -45000, 5000, 17232, -50000, -40000,
       17232.0 / 5000 / std::sqrt(8.0)},
      // Peak-to-peak over 2√2 RMS: 1 for a sine, 1/√2 for a square wave.
      {"sine", {0, 1, 0, -1}, 0, std::sqrt(0.5), 2, -1, 1, 1},
      {"square", {1, 1, -1, -1}, 0, 1, 2, -1, 1, std::sqrt(0.5)},
      {"single point", {5}, 5, 0, 0, 5, 5, nan},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::unique_ptr<TabelaMath> t = TabelaCom(c.ordenadas);
    EXPECT_NEAR(t->Medio(), c.medio, 1e-9);
    EXPECT_NEAR(t->RMS(), c.rms, 1e-9);
    EXPECT_NEAR(t->PP(), c.pp, 1e-9);
    EXPECT_EQ(t->Min(), c.min);
    EXPECT_EQ(t->Max(), c.max);
    if (std::isnan(c.fc)) {
      EXPECT_TRUE(std::isnan(t->FC())) << t->FC();
    } else {
      EXPECT_NEAR(t->FC(), c.fc, 1e-9);
    }
    EXPECT_EQ(t->TDH(), 0.0);
  }
}

TEST(TabelaMath, AdicionaPontoStoresConvertedOrdinate) {
  TabelaMath tabela(0.5, 100);
  tabela.AdicionaPonto(3, 300);
  tabela.AdicionaPonto(4, 0);
  const TabelaReal& pontos = tabela.PegaTabela();
  ASSERT_EQ(pontos.GetCount(), 2u);
  EXPECT_EQ(pontos[0]->x, 3);
  EXPECT_EQ(pontos[0]->y, 100);
  EXPECT_EQ(pontos[1]->x, 4);
  EXPECT_EQ(pontos[1]->y, -50);
  EXPECT_EQ(tabela.Eval(3), 100);
}

TEST(TabelaMath, DeletingThroughTheInterfaceReleasesThePoints) {
  // The leak check of the sanitizer run fails this program if the points of a
  // table deleted as a MathFunction stay allocated.
  std::unique_ptr<MathFunction> funcao;
  {
    auto tabela = std::make_unique<TabelaMath>(1.0, 0.0);
    for (int i = 0; i < 100; ++i) tabela->AdicionaPonto(i, i);
    funcao = std::move(tabela);
  }
  EXPECT_EQ(funcao->PegaTabela().GetCount(), 100u);
  EXPECT_EQ(funcao->Max(), 99);
  funcao.reset();
}

}  // namespace
