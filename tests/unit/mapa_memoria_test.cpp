// The bytes of an image by address: runs that grow, join and stay apart as
// records arrive in any order, a repeated address that agrees or conflicts,
// and the end of the 32-bit space.
#include "MapaMemoria.h"

#include <cstdint>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace {

using M = MapaMemoria;
using Regioes = std::map<uint32_t, std::vector<uint8_t>>;

// One call to Escreve and the result it must return, so a case can expect an early write to
// succeed and a later one to be refused.
struct Escrita {
  uint32_t endereco;
  std::vector<uint8_t> bytes;
  M::Escrita resultado;
};

// The gap case shows the joining rule: 0x100, 0x103 and 0x105 are already held, and four bytes at
// 0x101 cover 0x101 to 0x104. They agree with the 4 at 0x103 and touch both neighbours, leaving
// one run of six. In the first conflict case 0x0FF is new and 0x100 agrees, but 9 against the 2 at
// 0x101 refuses the whole write, so 0x0FF must stay absent too.
TEST(MapaMemoria, EscritasFormamAsRegioes) {
  const struct {
    const char* caso;
    std::vector<Escrita> escritas;
    Regioes regioes;
  } casos[] = {
      {"records in order grow one run", {{0x100, {1, 2}, M::Escrita::MAPA_OK}, {0x102, {3}, M::Escrita::MAPA_OK}},
       {{0x100, {1, 2, 3}}}},
      {"a gap keeps two runs", {{0x100, {1}, M::Escrita::MAPA_OK}, {0x102, {3}, M::Escrita::MAPA_OK}},
       {{0x100, {1}}, {0x102, {3}}}},
      {"a record just before a run joins it", {{0x102, {3}, M::Escrita::MAPA_OK}, {0x100, {1, 2}, M::Escrita::MAPA_OK}},
       {{0x100, {1, 2, 3}}}},
      {"a record filling a gap joins three",
       {{0x100, {1}, M::Escrita::MAPA_OK}, {0x105, {6}, M::Escrita::MAPA_OK}, {0x103, {4}, M::Escrita::MAPA_OK},
        {0x101, {2, 3, 4, 5}, M::Escrita::MAPA_OK}},
       {{0x100, {1, 2, 3, 4, 5, 6}}}},
      {"a repeated block with the same values",
       {{0x100, {1, 2, 3}, M::Escrita::MAPA_OK}, {0x101, {2, 3, 4}, M::Escrita::MAPA_OK}},
       {{0x100, {1, 2, 3, 4}}}},
      {"another value for a written address: nothing of it written",
       {{0x100, {1, 2, 3}, M::Escrita::MAPA_OK}, {0x0FF, {0, 1, 9}, M::Escrita::MAPA_CONFLITO}},
       {{0x100, {1, 2, 3}}}},
      {"a conflict in the second run spanned leaves the first as it was",
       {{0x100, {1}, M::Escrita::MAPA_OK}, {0x104, {5}, M::Escrita::MAPA_OK}, {0x100, {1, 2, 3, 4, 6}, M::Escrita::MAPA_CONFLITO}},
       {{0x100, {1}}, {0x104, {5}}}},
      {"the last address of the space", {{0xFFFFFFFE, {1, 2}, M::Escrita::MAPA_OK}}, {{0xFFFFFFFE, {1, 2}}}},
      {"past the last address: nothing written",
       {{0xFFFFFFFE, {1}, M::Escrita::MAPA_OK}, {0xFFFFFFFE, {1, 2, 3}, M::Escrita::MAPA_ALEM_DO_FIM}},
       {{0xFFFFFFFE, {1}}}},
      {"no bytes", {{0x100, {}, M::Escrita::MAPA_OK}}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // A fresh map for each case, since an address left from an earlier one could conflict or join.
    MapaMemoria mapa;
    for (const Escrita& e : c.escritas) {
      EXPECT_EQ(mapa.Escreve(e.endereco, e.bytes.data(), e.bytes.size()), e.resultado)
          << "write at 0x" << std::hex << e.endereco;
    }
    // Compares run boundaries as well as bytes: two adjacent runs left unjoined would fail here.
    EXPECT_EQ(mapa.Regioes(), c.regioes);
    EXPECT_EQ(mapa.Vazio(), c.regioes.empty());
    // An empty map gives 0, which is also a valid first address; only Vazio tells the two apart.
    EXPECT_EQ(mapa.Primeiro(), c.regioes.empty() ? 0u : c.regioes.begin()->first);
  }
}

}  // namespace
