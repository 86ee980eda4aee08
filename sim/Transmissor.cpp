/*
 * Paces queued blocks: a block leaves once its own time has come and the line is free from the one
 * before.
 */
#include "Transmissor.h"

#include <algorithm>

namespace zqxsim {

namespace {
constexpr int kBitsPorByte = 10;
}  // namespace

Relogio::duration Transmissor::Duracao(size_t n, int baud) {
  using namespace std::chrono;
  // One byte at 2400 baud gives 4166666 ns. A baud of 0 counts as 1, avoiding a division by zero.
  const auto nanos = static_cast<long long>(n) * kBitsPorByte * 1000000000LL / std::max(baud, 1);
  return duration_cast<Relogio::duration>(nanoseconds(nanos));
}

void Transmissor::Agenda(const std::vector<uint8_t>& bytes, Instante naoAntes, bool rajada) {
  if (bytes.empty()) return;
  if (rajada) {
    fila.push_back({bytes, naoAntes});
    return;
  }
  for (uint8_t b : bytes) fila.push_back({{b}, naoAntes});
}

bool Transmissor::Proximo(Instante t, int baud, std::vector<uint8_t>& bytes) {
  if (fila.empty() || t < std::max(fila.front().naoAntes, linhaLivre)) return false;
  bytes.swap(fila.front().bytes);
  fila.pop_front();
  // Counted from the actual hand-out, so a late call delays the following blocks instead of
  // bunching them.
  linhaLivre = t + Duracao(bytes.size(), baud);
  return true;
}

std::optional<Instante> Transmissor::ProximoPrazo() const {
  if (fila.empty()) return std::nullopt;
  return std::max(fila.front().naoAntes, linhaLivre);
}

}  // namespace zqxsim
