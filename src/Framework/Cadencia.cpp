/*
 * Spaces out occasions: Vence lets one through when Restante is zero, then records it with Marca.
 */
#include "Cadencia.h"

#include <algorithm>

Cadencia::Cadencia(Relogio::duration intervalo) : intervalo(intervalo), houve(false) {}

bool Cadencia::Vence(Relogio::time_point agora) {
  if (Restante(agora) > Relogio::duration::zero()) return false;
  Marca(agora);
  return true;
}

Cadencia::Relogio::duration Cadencia::Restante(Relogio::time_point agora) const {
  if (!houve) return Relogio::duration::zero();
  // Interval 10 s, last at 5 s: asking at 12 s gives 3 s, at 20 s zero, not -5 s.
  return std::max(Relogio::duration::zero(), ultima + intervalo - agora);
}

void Cadencia::Marca(Relogio::time_point agora) {
  ultima = agora;
  houve = true;
}
