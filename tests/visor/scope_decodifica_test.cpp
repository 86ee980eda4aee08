// Decoding of a two-channel reply into the scope dialog's two traces.
#include <vector>

#include <gtest/gtest.h>

#include "ScopeDlg.h"

namespace {

TEST(ScopeDecodifica, AmostraIsSixteenBitTwosComplementLowByteFirst) {
  struct Caso {
    unsigned char baixo, alto;
    int amostra;
  };
  // The first pair is 0xF0 + 0x3F x 256 = 240 + 16128 = 16368; 0x00 0x80 gives 32768, which wraps
  // to -32768. The last two pairs mirror each other, so swapped bytes would show.
  const Caso casos[] = {
      {0xF0, 0x3F, 16368}, {0xFF, 0xFF, -1},    {0x00, 0x80, -32768},
      {0xFF, 0x7F, 32767}, {0x01, 0x00, 1},     {0x00, 0x01, 256},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(ScopeDlg::Amostra(c.baixo, c.alto), c.amostra)
        << std::hex << int(c.baixo) << " " << int(c.alto);
  }
}

// The ordinate the tables store for a raw sample.
double Convertido(int amostra) {
  // The zero is subtracted before scaling; the "two zero groups" case relies on sample 16368
  // giving exactly 0.
  return (amostra - ScopeDlg::kZeroAmostra) * ScopeDlg::kEscalaAmostra;
}

TEST(ScopeDecodifica, GroupsOfFourBytesBecomeOnePointOfEachTrace) {
  // Exactly sized heap buffers: a read past the end fails under the sanitizer.
  struct Caso {
    const char* nome;
    std::vector<unsigned char> bytes;
    std::vector<double> traco1, traco2;
  };
  // In a group the first two bytes belong to trace 1 and the last two to trace 2. Seven bytes thus
  // make one point each: the three left over add nothing, not even to trace 1, whose sample is
  // complete.
  const Caso casos[] = {
      {"two zero groups", {0xF0, 0x3F, 0xF0, 0x3F, 0xF0, 0x3F, 0xF0, 0x3F}, {0, 0}, {0, 0}},
      {"sign extended", {0xFF, 0xFF, 0x00, 0x80}, {Convertido(-1)}, {Convertido(-32768)}},
      {"partial group dropped",
       {0x00, 0x00, 0x01, 0x00, 0xF0, 0x3F, 0xF0},
       {Convertido(0)},
       {Convertido(1)}},
      {"three bytes only", {0xF0, 0x3F, 0xF0}, {}, {}},
      {"empty", {}, {}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case needs fresh tables, since decoding adds points to them.
    TabelaMath tabela1(ScopeDlg::kEscalaAmostra, ScopeDlg::kZeroAmostra);
    TabelaMath tabela2(ScopeDlg::kEscalaAmostra, ScopeDlg::kZeroAmostra);
    std::vector<unsigned char> buffer(c.bytes);
    buffer.shrink_to_fit();
    ScopeDlg::DecodificaTracos(buffer.data(), static_cast<int>(buffer.size()), tabela1, tabela2);
    const TabelaReal& t1 = tabela1.PegaTabela();
    const TabelaReal& t2 = tabela2.PegaTabela();
    // The counts are asserted first because the loop below indexes both tables by the expected
    // size.
    ASSERT_EQ(t1.GetCount(), c.traco1.size());
    ASSERT_EQ(t2.GetCount(), c.traco2.size());
    for (size_t k = 0; k < c.traco1.size(); ++k) {
      // The abscissa is the group's index from 0, the same in both traces, not a byte offset.
      EXPECT_EQ(t1[k]->x, static_cast<double>(k)) << "point " << k;
      EXPECT_EQ(t2[k]->x, static_cast<double>(k)) << "point " << k;
      EXPECT_DOUBLE_EQ(t1[k]->y, c.traco1[k]) << "point " << k;
      EXPECT_DOUBLE_EQ(t2[k]->y, c.traco2[k]) << "point " << k;
    }
  }
}

}  // namespace

