// The bytes of a firmware image by address, as a toolchain's Intel HEX file
// or a raw binary lays them out: runs of consecutive addresses with gaps
// between them, in any order in the file. The package builder turns the runs
// into S-records (SRecord::EscreveImagem).
#ifndef ZQX_FRAMEWORK_MAPAMEMORIA_H
#define ZQX_FRAMEWORK_MAPAMEMORIA_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class MapaMemoria {
 public:
  // What became of the bytes given to Escreve.
  enum class Escrita {
    MAPA_OK,
    MAPA_CONFLITO,     // an address already written holds another value
    MAPA_ALEM_DO_FIM,  // the bytes would go past address 0xFFFFFFFF
  };

  // Puts the `n` bytes of `dados` (not kept) at `endereco` onwards. Returns
  // MAPA_OK; MAPA_ALEM_DO_FIM or MAPA_CONFLITO with nothing written. Writing
  // an address again with the value it holds is no conflict (merged images
  // often repeat a shared block); another value is, since which one the
  // device should get cannot be told.
  Escrita Escreve(uint32_t endereco, const uint8_t* dados, size_t n);

  // The runs of consecutive addresses, keyed by their first address, in
  // address order; no two touch or overlap.
  const std::map<uint32_t, std::vector<uint8_t>>& Regioes() const { return regioes; }
  bool Vazio() const { return regioes.empty(); }
  // The lowest address written; 0 when nothing is.
  uint32_t Primeiro() const { return regioes.empty() ? 0 : regioes.begin()->first; }

 private:
  using Regiao = std::map<uint32_t, std::vector<uint8_t>>::value_type;
  // The address just past `r`'s last byte (up to 2^32).
  static uint64_t FimDe(const Regiao& r) { return uint64_t{r.first} + r.second.size(); }
  // False when a byte `r` shares with the `n` bytes of `dados` at `endereco`
  // differs.
  static bool Concorda(const Regiao& r, uint32_t endereco, const uint8_t* dados, size_t n);

  // The runs; each keeps its bytes in one vector, so an image read in
  // address order grows its run at the end.
  std::map<uint32_t, std::vector<uint8_t>> regioes;
};

#endif
