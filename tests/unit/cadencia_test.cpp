// At most one occasion per interval, the first at once; the time left until
// the next.
#include <gtest/gtest.h>

#include <chrono>

#include "Cadencia.h"

namespace {

using std::chrono::milliseconds;

TEST(Cadencia, UmaOcasiaoPorIntervalo) {
  const Cadencia::Relogio::time_point t0{};
  Cadencia cadencia(milliseconds(20));
  const struct {
    int ms;
    bool vence;
  } casos[] = {
      {0, true},    // the first is due at once
      {5, false},   // within the interval of the last let through
      {19, false},
      {20, true},   // exactly the interval later
      {25, false},  // counted from 20, not from 0
      {39, false},
      {45, true},
      {200, true},  // a long quiet time: due at once
      {201, false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(cadencia.Vence(t0 + milliseconds(c.ms)), c.vence) << c.ms << " ms";
  }
}

// How long until the next occasion, and an occasion the caller counts on its
// own account (the log box's append forced by Descarrega) starting the
// interval again.
TEST(Cadencia, RestanteEMarca) {
  const Cadencia::Relogio::time_point t0{};
  Cadencia cadencia(milliseconds(100));
  EXPECT_EQ(cadencia.Restante(t0), milliseconds(0)) << "nothing counted yet";
  cadencia.Marca(t0 + milliseconds(10));
  const struct {
    int ms;
    int restante;
  } casos[] = {{10, 100}, {40, 70}, {109, 1}, {110, 0}, {500, 0}};
  for (const auto& c : casos) {
    EXPECT_EQ(cadencia.Restante(t0 + milliseconds(c.ms)), milliseconds(c.restante)) << c.ms << " ms";
  }
  EXPECT_FALSE(cadencia.Vence(t0 + milliseconds(60)));
  // Counted though not due: the next is due an interval after it.
  cadencia.Marca(t0 + milliseconds(60));
  EXPECT_FALSE(cadencia.Vence(t0 + milliseconds(150)));
  EXPECT_TRUE(cadencia.Vence(t0 + milliseconds(160)));
}

}  // namespace
