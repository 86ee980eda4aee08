// The line from the monitor to the device: what the monitor writes reaches
// the device no faster than the line carries it. A pseudo-terminal hands over
// a whole write at once, where a serial line takes ten bits a byte (about
// 0.52 ms at 19200 baud, 4.17 ms at 2400): each byte reaches the device once
// its last bit has, one after another, at the rate the port was set to when
// it was written. A byte written at one rate is taken at that rate even when
// the port changes rate before it has arrived: a real port closes or changes
// rate only once what it sends has left.
#ifndef ZQX_SIM_LINHAENTRADA_H
#define ZQX_SIM_LINHAENTRADA_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "Tempo.h"

namespace zqxsim {

class LinhaEntrada {
 public:
  // The `n` bytes of `bytes` (not kept) written at `t` on a port set to
  // `baud` (0 when it is not known: they arrive at once), behind the bytes
  // still on the line.
  void Chega(const uint8_t* bytes, size_t n, Instante t, int baud);
  // The bytes that have arrived whole by `t`, all sent at one rate: true with
  // them in `bytes` (overwritten) and that rate in `*baud`; they leave the
  // line. False when none has arrived yet. Call again until false: bytes
  // sent at another rate come in the next call.
  bool Entrega(Instante t, std::vector<uint8_t>& bytes, int* baud);
  // When the next byte arrives; nothing when the line is empty.
  std::optional<Instante> ProximoPrazo() const;
  // Drops what is on the line (the port was closed under it).
  void Esvazia();

 private:
  struct Byte {
    uint8_t valor;
    int baud;
    // When its last bit has arrived.
    Instante chegada;
  };
  std::deque<Byte> fila;
  // When the last byte queued has arrived whole.
  Instante linhaLivre{};
};

}  // namespace zqxsim

#endif
