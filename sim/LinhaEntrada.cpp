#include "LinhaEntrada.h"

#include <algorithm>

#include "Transmissor.h"

namespace zqxsim {

void LinhaEntrada::Chega(const uint8_t* bytes, size_t n, Instante t, int baud) {
  // Each byte's arrival counted from the start of the write, so that the
  // rounding of one byte's time does not add up over a long line.
  const Instante inicio = std::max(t, linhaLivre);
  Instante fim = inicio;
  for (size_t i = 0; i < n; ++i) {
    if (baud > 0) fim = inicio + Transmissor::Duracao(i + 1, baud);
    fila.push_back({bytes[i], baud, fim});
  }
  linhaLivre = fim;
}

bool LinhaEntrada::Entrega(Instante t, std::vector<uint8_t>& bytes, int* baud) {
  bytes.clear();
  if (fila.empty() || fila.front().chegada > t) return false;
  *baud = fila.front().baud;
  while (!fila.empty() && fila.front().chegada <= t && fila.front().baud == *baud) {
    bytes.push_back(fila.front().valor);
    fila.pop_front();
  }
  return true;
}

std::optional<Instante> LinhaEntrada::ProximoPrazo() const {
  if (fila.empty()) return std::nullopt;
  return fila.front().chegada;
}

void LinhaEntrada::Esvazia() {
  fila.clear();
  linhaLivre = Instante{};
}

}  // namespace zqxsim
