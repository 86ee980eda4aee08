// Where the scope panel puts a value (row) and what it shows at a column
// (abscissa), on the 294 x 282 hosts of the scope dialog.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "scopepanel.h"

namespace {

TEST(ScopeMapeamento, LinhaOfValues) {
  struct Caso {
    double v, offset, escala;
    int h, linha;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Caso casos[] = {
      {600, 0, 600, 282, 0},
      {0, 0, 600, 282, 141},
      {-600, 0, 600, 282, 282},
      {300, 0, 600, 282, 70},     // 70.5 truncated
      {-300, 0, 600, 282, 211},   // 211.5 truncated
      {-100, 100, 600, 282, 141},  // -offset on the middle row
      {500, 100, 600, 282, 0},     // escala - offset on the top row
      {1, 0, 600, 281, 139},      // h/2 is an integer division: 140 - 0.2333
      {1200, 0, 600, 282, -141},  // outside the field: clipped by the DC
      {1e300, 0, 600, 282, -282},  // held at -h
      {-1e300, 0, 600, 282, 564},  // held at 2h
      {1, 0, 0, 282, -282},        // a scale zoomed down to nothing
      {-1, 0, 0, 282, 564},
      {0, 0, 0, 282, -282},        // 0/0
      {inf, -inf, 600, 282, -282},  // not a number
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(wxScopePanel::Linha(c.v, c.offset, c.escala, c.h), c.linha)
        << "v=" << c.v << " offset=" << c.offset << " escala=" << c.escala << " h=" << c.h;
  }
}

TEST(ScopeMapeamento, AbscissaOfColumns) {
  struct Caso {
    int coluna;
    double escalaX, offsetX;
    int w;
    double x;
  };
  const Caso casos[] = {
      {147, 400, 0, 294, 200}, {0, 400, 0, 294, 0},    {294, 400, 0, 294, 400},
      {147, 200, 0, 294, 100}, {0, 400, 50, 294, 50},  {1, 294, 10, 294, 11},
  };
  for (const Caso& c : casos) {
    EXPECT_DOUBLE_EQ(wxScopePanel::Abscissa(c.coluna, c.escalaX, c.offsetX, c.w), c.x)
        << "coluna=" << c.coluna << " escalaX=" << c.escalaX << " offsetX=" << c.offsetX;
  }
}

}  // namespace
