// At most one occasion per interval: says whether an occasion that comes now
// is due, given the last one that counted, and how long until the next is.
// Window-free; the clock is the caller's, so a test can give any time.
#ifndef ZQX_CADENCIA_H
#define ZQX_CADENCIA_H

#include <chrono>

class Cadencia {
 public:
  using Relogio = std::chrono::steady_clock;

  // Lets an occasion through at most every `intervalo`; the first is due.
  explicit Cadencia(Relogio::duration intervalo);

  // True when the last occasion that counted is at least the interval before
  // `agora` (or there was none), and then `agora` counts as the last one.
  bool Vence(Relogio::time_point agora = Relogio::now());
  // How long after `agora` the next occasion is due; zero when it is due now.
  Relogio::duration Restante(Relogio::time_point agora = Relogio::now()) const;
  // Counts `agora` as the last occasion, due or not (one the caller let
  // through on its own account).
  void Marca(Relogio::time_point agora = Relogio::now());

 private:
  const Relogio::duration intervalo;
  // The last occasion that counted; empty before the first.
  Relogio::time_point ultima;
  bool houve;
};

#endif
