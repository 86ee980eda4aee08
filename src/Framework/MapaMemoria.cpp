#include "MapaMemoria.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// One past the highest address of a 32-bit space.
const uint64_t FIM_ENDERECOS = uint64_t{1} << 32;

}  // namespace

bool MapaMemoria::Concorda(const Regiao& r, uint32_t endereco, const uint8_t* dados, size_t n) {
  const uint64_t de = std::max<uint64_t>(r.first, endereco);
  const uint64_t ate = std::min<uint64_t>(FimDe(r), uint64_t{endereco} + n);
  for (uint64_t a = de; a < ate; ++a) {
    if (r.second[a - r.first] != dados[a - endereco]) return false;
  }
  return true;
}

MapaMemoria::Escrita MapaMemoria::Escreve(uint32_t endereco, const uint8_t* dados, size_t n) {
  if (n == 0) return Escrita::MAPA_OK;
  const uint64_t fim = uint64_t{endereco} + n;
  if (fim > FIM_ENDERECOS) return Escrita::MAPA_ALEM_DO_FIM;
  // The runs the new bytes overlap or touch: from the last one that starts at
  // or before them (when it reaches them) to the last that starts at or
  // before their end.
  auto primeira = regioes.upper_bound(endereco);
  if (primeira != regioes.begin() && FimDe(*std::prev(primeira)) >= endereco) --primeira;
  auto depois = primeira;
  for (; depois != regioes.end() && depois->first <= fim; ++depois) {
    if (!Concorda(*depois, endereco, dados, n)) return Escrita::MAPA_CONFLITO;
  }
  const uint64_t novoFim = primeira == depois ? fim : std::max(fim, FimDe(*std::prev(depois)));
  // All of them become one run, kept in the lowest one's vector.
  auto alvo = primeira != depois && primeira->first <= endereco
                  ? primeira
                  : regioes.emplace_hint(primeira, endereco, std::vector<uint8_t>());
  std::vector<uint8_t>& bytes = alvo->second;
  bytes.resize(static_cast<size_t>(novoFim - alvo->first));
  for (auto r = std::next(alvo); r != depois;) {
    std::memcpy(&bytes[r->first - alvo->first], r->second.data(), r->second.size());
    r = regioes.erase(r);
  }
  std::memcpy(&bytes[endereco - alvo->first], dados, n);
  return Escrita::MAPA_OK;
}
