// The line from the monitor to the simulated device: what the monitor writes
// reaches the device no faster than the line carries it, ten bits a byte at
// the rate the port had when each byte was written. Driven with its own
// instants, so nothing here waits or depends on the machine's load.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "LinhaEntrada.h"
#include "Transmissor.h"

namespace {

using zqxsim::Instante;
using zqxsim::LinhaEntrada;
using zqxsim::Transmissor;
using std::chrono::microseconds;

const Instante kZero{};

// Two instants a nanosecond of rounding apart are the same on the line.
::testing::AssertionResult Perto(Instante a, Instante b) {
  const auto d = a > b ? a - b : b - a;
  if (d <= std::chrono::nanoseconds(2)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << std::chrono::duration_cast<std::chrono::nanoseconds>(d).count() << " ns apart";
}

// Every byte delivered by `fim`, polling at each instant the line names,
// with the instant and rate each batch came at.
struct Entregue {
  std::vector<uint8_t> bytes;
  std::vector<Instante> quando;
  std::vector<int> baud;
};
Entregue Colhe(LinhaEntrada& linha, Instante fim) {
  Entregue e;
  std::vector<uint8_t> lote;
  int baud = 0;
  for (auto prazo = linha.ProximoPrazo(); prazo && *prazo <= fim; prazo = linha.ProximoPrazo()) {
    while (linha.Entrega(*prazo, lote, &baud)) {
      for (uint8_t b : lote) {
        e.bytes.push_back(b);
        e.quando.push_back(*prazo);
        e.baud.push_back(baud);
      }
    }
  }
  return e;
}

TEST(LinhaEntrada, CadaByteChegaDepoisDeSeusDezBits) {
  const struct {
    int baud;
    size_t n;
  } casos[] = {{19200, 255}, {2400, 9}, {115200, 64}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.baud);
    LinhaEntrada linha;
    const std::vector<uint8_t> escrito(c.n, 0x53);
    linha.Chega(escrito.data(), escrito.size(), kZero, c.baud);
    std::vector<uint8_t> lote;
    int baud = 0;
    EXPECT_FALSE(linha.Entrega(kZero, lote, &baud)) << "nothing at the instant of the write";
    const Entregue e = Colhe(linha, kZero + std::chrono::seconds(1));
    ASSERT_EQ(e.bytes, escrito);
    for (size_t i = 0; i < c.n; ++i) {
      EXPECT_TRUE(Perto(e.quando[i], kZero + Transmissor::Duracao(i + 1, c.baud))) << "byte " << i;
      EXPECT_EQ(e.baud[i], c.baud);
    }
    // 255 characters at 19200 baud: 132.8 ms on the line, not at once.
    if (c.baud == 19200) EXPECT_GE(e.quando.back() - kZero, microseconds(132800));
  }
}

// A second write queues behind what is still on the line; one after the
// line went idle starts at its own instant.
TEST(LinhaEntrada, EscritasSeguidasEsperamALinha) {
  LinhaEntrada linha;
  const uint8_t a[2] = {1, 2}, b[1] = {3}, c[1] = {4};
  const auto byte = Transmissor::Duracao(1, 2400);
  linha.Chega(a, 2, kZero, 2400);
  linha.Chega(b, 1, kZero + byte / 2, 2400);
  const Instante depois = kZero + std::chrono::seconds(1);
  linha.Chega(c, 1, depois, 2400);
  const Entregue e = Colhe(linha, depois + std::chrono::seconds(1));
  ASSERT_EQ(e.bytes, (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_TRUE(Perto(e.quando[2], kZero + 3 * byte)) << "behind the first write";
  EXPECT_TRUE(Perto(e.quando[3], depois + byte)) << "from its own instant";
}

// A byte written at 19200 baud is taken at 19200 even when the port has
// changed rate before it arrived (the end record, then the return to 2400);
// bytes of two rates never come in one batch.
TEST(LinhaEntrada, CadaByteLevaAVelocidadeComQueFoiEscrito) {
  LinhaEntrada linha;
  const uint8_t s7[3] = {'S', '7', '0'}, consulta[2] = {0xFF, 0x09};
  linha.Chega(s7, 3, kZero, 19200);
  linha.Chega(consulta, 2, kZero, 2400);
  const Entregue e = Colhe(linha, kZero + std::chrono::seconds(1));
  ASSERT_EQ(e.bytes.size(), 5u);
  EXPECT_EQ(e.baud, (std::vector<int>{19200, 19200, 19200, 2400, 2400}));
  std::vector<uint8_t> lote;
  int baud = 0;
  LinhaEntrada junta;
  junta.Chega(s7, 3, kZero, 19200);
  junta.Chega(consulta, 2, kZero, 2400);
  ASSERT_TRUE(junta.Entrega(kZero + std::chrono::seconds(1), lote, &baud));
  EXPECT_EQ(lote.size(), 3u);
  EXPECT_EQ(baud, 19200);
  ASSERT_TRUE(junta.Entrega(kZero + std::chrono::seconds(1), lote, &baud));
  EXPECT_EQ(lote.size(), 2u);
  EXPECT_EQ(baud, 2400);
  EXPECT_FALSE(junta.Entrega(kZero + std::chrono::seconds(1), lote, &baud));
}

TEST(LinhaEntrada, EsvaziaLargaOQueEstavaNaLinha) {
  LinhaEntrada linha;
  const uint8_t a[4] = {1, 2, 3, 4};
  linha.Chega(a, 4, kZero, 2400);
  linha.Esvazia();
  EXPECT_FALSE(linha.ProximoPrazo());
  const Instante depois = kZero + std::chrono::seconds(2);
  linha.Chega(a, 1, depois, 2400);
  EXPECT_TRUE(Perto(*linha.ProximoPrazo(), depois + Transmissor::Duracao(1, 2400)))
      << "the line is free again";
}

}  // namespace
