// Throughput of the frame receiver: bytes per second through
// ProtocoloUPS::RecebeByte, each completed reply taken with PegaResposta as a
// command takes it, for the traffic the monitor sees on the line.
//
// The fastest line is the firmware transfer at 19200 baud, 1920 bytes/s; the
// receiver should keep up with a thousand times that (1.92 MB/s), so that one
// executor step never spends noticeable time parsing. The counter
// "x_linha_19200" is the measured rate divided by 1920 bytes/s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ProtocoloUPS.h"
#include "Log.h"
#include "RespostaUPS.h"

namespace {

using Bytes = std::vector<unsigned char>;

const double BYTES_POR_SEGUNDO_19200 = 1920.0;
// Poll cycles in the stream: enough distinct noise that no branch predictor
// learns the whole stream by heart.
const int CICLOS = 256;

Bytes QuadroZQX(unsigned char tipo, const Bytes& payload) {
  Bytes q = {0xFF, static_cast<unsigned char>(payload.size() + 5), tipo};
  q.insert(q.end(), payload.begin(), payload.end());
  q.push_back(ChecksumZQX(q.data(), static_cast<int>(q.size()) + 2));
  q.push_back(0xFE);
  return q;
}

// A 34-byte "S" status record; its payload varies with the cycle.
Bytes RegistroStatus(unsigned ciclo) {
  Bytes payload(29);
  for (size_t i = 0; i < payload.size(); ++i)
    payload[i] = static_cast<unsigned char>(ciclo * 7 + i);
  return QuadroZQX('S', payload);
}

// A SEC data record of 45 characters, as the measurement poll gets for its
// requests ("^D045" and the comma-separated values).
Bytes RegistroSEC(unsigned ciclo) {
  std::string dados = "127.0,60.0,219.8,59.9,127.1,3.20,0406,0380,093";
  dados.resize(45);
  dados[0] = static_cast<char>('0' + ciclo % 10);
  const std::string quadro = "^D045" + dados;
  return Bytes(quadro.begin(), quadro.end());
}

// The stream: per cycle one status record, the three SEC records of a
// measurement poll, an XOFF/XON pair of the bootloader's pacing, and eight
// bytes of line noise (any value, so now and then a noise byte starts a frame
// that fails or swallows the start of the next one, as on a real line).
Bytes Trafego() {
  Bytes fluxo;
  uint32_t semente = 12345;
  for (unsigned ciclo = 0; ciclo < CICLOS; ++ciclo) {
    const Bytes status = RegistroStatus(ciclo);
    fluxo.insert(fluxo.end(), status.begin(), status.end());
    for (int i = 0; i < 3; ++i) {
      const Bytes sec = RegistroSEC(ciclo + i);
      fluxo.insert(fluxo.end(), sec.begin(), sec.end());
    }
    fluxo.push_back(0x13);
    fluxo.push_back(0x11);
    for (int i = 0; i < 8; ++i) {
      semente = semente * 1103515245u + 12345u;
      fluxo.push_back(static_cast<unsigned char>(semente >> 16));
    }
  }
  return fluxo;
}

void BM_RecebeByteTrafegoMisto(benchmark::State& state) {
  // Each malformed frame would otherwise write a log line, and the log would
  // be what is measured.
  LogMaster = nullptr;
  const Bytes fluxo = Trafego();
  ProtocoloUPS receptor;
  int64_t respostas = 0;
  for (auto _ : state) {
    for (unsigned char b : fluxo) {
      if (!EstadoFinal(receptor.RecebeByte(b))) continue;
      while (RespostaUPS* r = receptor.PegaResposta()) {
        ++respostas;
        delete r;
      }
    }
  }
  benchmark::DoNotOptimize(respostas);
  const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(fluxo.size());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["respostas_por_ciclo"] =
      static_cast<double>(respostas) / static_cast<double>(state.iterations()) / CICLOS;
  state.counters["x_linha_19200"] =
      benchmark::Counter(bytes / BYTES_POR_SEGUNDO_19200, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecebeByteTrafegoMisto);

}  // namespace

BENCHMARK_MAIN();
