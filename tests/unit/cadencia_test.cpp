// At most one occasion per interval, the first at once.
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

}  // namespace
