/*
 * Builds and checks frames with one shared checksum routine, so both sides agree on the bytes it
 * covers.
 */
#include "FormatoZQX.h"

namespace zqxsim {

uint8_t SomaVerificacaoZQX(const uint8_t* quadro, size_t tamanho) {
  uint8_t soma = 0;
  // Written as i + 2 because tamanho - 2 would wrap for sizes below 2.
  for (size_t i = 1; i + 2 < tamanho; ++i) soma = static_cast<uint8_t>(soma + quadro[i]);
  return soma;
}

std::vector<uint8_t> MontaQuadroZQX(uint8_t tipo, const std::vector<uint8_t>& carga) {
  std::vector<uint8_t> quadro;
  quadro.reserve(carga.size() + 5);
  quadro.push_back(kInicioZQX);
  quadro.push_back(static_cast<uint8_t>(carga.size() + 5));
  quadro.push_back(tipo);
  quadro.insert(quadro.end(), carga.begin(), carga.end());
  quadro.push_back(0);  // checksum, filled below
  quadro.push_back(kFimZQX);
  // An empty payload of type 0x53 gives FF 05 53 58 FE.
  quadro[quadro.size() - 2] = SomaVerificacaoZQX(quadro.data(), quadro.size());
  return quadro;
}

bool QuadroZQXIntegro(const std::vector<uint8_t>& quadro) {
  const size_t n = quadro.size();
  // The size test comes first and guards the indexing.
  return n >= 5 && quadro[0] == kInicioZQX && quadro[1] == n && quadro[n - 1] == kFimZQX &&
         quadro[n - 2] == SomaVerificacaoZQX(quadro.data(), n);
}

}  // namespace zqxsim
