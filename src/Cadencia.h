// At most one occasion per interval: says whether an occasion that comes now
// is due, given the last one it let through. Window-free; the clock is the
// caller's, so a test can give any time.
#ifndef ZQX_CADENCIA_H
#define ZQX_CADENCIA_H

#include <chrono>

class Cadencia {
 public:
  using Relogio = std::chrono::steady_clock;

  // Lets an occasion through at most every `intervalo`; the first is due.
  explicit Cadencia(Relogio::duration intervalo);

  // True when the last occasion let through is at least the interval before
  // `agora` (or there was none), and then `agora` counts as the last one.
  bool Vence(Relogio::time_point agora = Relogio::now());

 private:
  const Relogio::duration intervalo;
  // When the last occasion was let through; empty before the first.
  Relogio::time_point ultima;
  bool houve;
};

#endif
