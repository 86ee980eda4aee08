// The USB-serial adapter the simulator can play between the device and its
// port (--latencia-usb): the bursts on their own beat, and what the monitor
// sees through it.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <thread>

#include "AdaptadorUsb.h"
#include "SimuladorNaLinha.h"
#include "srecord_texto.h"

namespace {

using zqxsim::AdaptadorUsb;
using zqxsim::Instante;
using zqxsim::Milissegundos;
using zqxtest::Bytes;
using zqxtest::LinhaTeste;

constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;

// Bytes handed to a 16 ms adapter and the bursts that come out, at instants
// in ms from the adapter's start.
TEST(AdaptadorUsb, DeliversWhatGatheredOnItsBeat) {
  const Instante origem{};
  auto ms = [&](int n) { return origem + Milissegundos(n); };
  const struct {
    const char* caso;
    int latencia;
    std::vector<std::pair<int, Bytes>> entradas;     // when the device sent what
    std::vector<std::pair<int, Bytes>> esperadas;    // when the port got what
  } casos[] = {
      {"XOFF and XON 12 ms apart within one beat", 16,
       {{1, {kXoff}}, {13, {kXon}}}, {{16, {kXoff, kXon}}}},
      {"the same across a beat", 16, {{10, {kXoff}}, {22, {kXon}}}, {{16, {kXoff}}, {32, {kXon}}}},
      {"a byte on the beat goes at once", 16, {{32, {kXoff}}}, {{32, {kXoff}}}},
      {"no adapter", 0, {{1, {kXoff}}, {3, {kXon}}}, {{1, {kXoff}}, {3, {kXon}}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    AdaptadorUsb adaptador(Milissegundos(c.latencia), origem);
    std::vector<std::pair<int, Bytes>> saidas;
    size_t proxima = 0;
    for (int t = 0; t <= 64; ++t) {
      while (proxima < c.entradas.size() && c.entradas[proxima].first == t) {
        adaptador.Recebe(c.entradas[proxima++].second, ms(t));
      }
      std::vector<uint8_t> rajada;
      if (adaptador.Entrega(ms(t), rajada)) saidas.emplace_back(t, Bytes(rajada));
      if (adaptador.ProximoPrazo()) {
        EXPECT_GE(*adaptador.ProximoPrazo(), ms(t)) << "at " << t;
      }
    }
    EXPECT_EQ(saidas, c.esperadas);
    EXPECT_FALSE(adaptador.ProximoPrazo()) << "nothing left";
  }
}

TEST(AdaptadorUsb, DueTimeIsTheNextBeatAndEsvaziaDropsWhatWaits) {
  const Instante origem{};
  AdaptadorUsb adaptador(Milissegundos(16), origem);
  EXPECT_FALSE(adaptador.ProximoPrazo());
  adaptador.Recebe({kXoff}, origem + Milissegundos(17));
  ASSERT_TRUE(adaptador.ProximoPrazo());
  EXPECT_EQ(*adaptador.ProximoPrazo(), origem + Milissegundos(32));
  adaptador.Esvazia();
  EXPECT_FALSE(adaptador.ProximoPrazo());
  std::vector<uint8_t> rajada;
  EXPECT_FALSE(adaptador.Entrega(origem + Milissegundos(48), rajada));
}

class AdaptadorNaLinha : public zqxtest::SimuladorNaLinha {
 protected:
  // Reads until `n` bytes have come, one read() of all that waits each time
  // the line has something (after a short settle, so that a burst written at
  // once is read at once). Returns how many reads it took; `lidos` gets the
  // bytes.
  int LeEmLeituras(size_t n, Bytes* lidos) {
    int leituras = 0;
    const auto fim = std::chrono::steady_clock::now() + zqxtest::kLimite;
    while (lidos->size() < n && std::chrono::steady_clock::now() < fim) {
      pollfd p{linha->Descritor(), POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      uint8_t buffer[256];
      const ssize_t r = read(linha->Descritor(), buffer, sizeof buffer);
      if (r <= 0) continue;
      lidos->insert(lidos->end(), buffer, buffer + r);
      ++leituras;
    }
    return leituras;
  }
};

// The 34-byte status record leaves the device in 142 ms at 2400 baud, a byte
// every 4.2 ms; behind a 250 ms adapter it comes in one or two bursts (a
// third only if the device was held back on a busy machine), where without
// it a reader that looks every 5 ms gets it in many pieces.
TEST_F(AdaptadorNaLinha, StatusRecordArrivesInBursts) {
  zqxsim::Configuracao base;
  base.latenciaUsbMs = 250;
  Inicia(base);
  ASSERT_TRUE(linha->Escreve(zqxtest::kConsulta));
  Bytes registro;
  const int leituras = LeEmLeituras(34, &registro);
  EXPECT_EQ(registro, zqxtest::kRegistroPadrao);
  EXPECT_GE(leituras, 1);
  EXPECT_LE(leituras, 3);
}

// XON right behind XOFF (--xon-delay 0) behind a 16 ms adapter: each line is
// answered, the next one sent at once is taken, and the flash holds them all.
TEST_F(AdaptadorNaLinha, XonAtOnceThroughTheAdapterTakesEveryLine) {
  zqxsim::Configuracao base;
  base.iniciaNoBootloader = true;
  base.atrasoCabecalhoMs = 20;
  base.atrasoXonMs = 0;
  base.latenciaUsbMs = 16;
  Inicia(base);
  linha.reset();
  linha = std::make_unique<LinhaTeste>(sim->Porta(), B19200);
  ASSERT_EQ(linha->Le(70).size(), 70u);
  Bytes esperado;
  for (uint32_t i = 0; i < 8; ++i) {
    const Bytes dados(16, static_cast<uint8_t>(0xA0 + i));
    esperado.insert(esperado.end(), dados.begin(), dados.end());
    ASSERT_TRUE(linha->Escreve(zqxtest::SRecord('3', 4, 16 * i, dados)));
    EXPECT_EQ(linha->Le(2), (Bytes{kXoff, kXon})) << "line " << i;
  }
  EXPECT_EQ(sim->Flash(), esperado);
}

}  // namespace
