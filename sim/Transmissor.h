// The device's transmitter: bytes leave no faster than the baud rate allows
// (ten bits a byte: start, eight data bits, stop; about 4.17 ms a byte at 2400
// baud), in the order they were queued, each block not before its time.
#ifndef ZQX_SIM_TRANSMISSOR_H
#define ZQX_SIM_TRANSMISSOR_H

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "Tempo.h"

namespace zqxsim {

class Transmissor {
 public:
  // The time `n` bytes take on the line at `baud`.
  static Relogio::duration Duracao(size_t n, int baud);

  // Queues `bytes` to leave no earlier than `naoAntes`, behind everything
  // already queued. With `rajada` they are handed out together, for one write
  // (the way a device's UART FIFO would put them back to back); otherwise one
  // byte at a time. Empty `bytes` queue nothing.
  void Agenda(const std::vector<uint8_t>& bytes, Instante naoAntes, bool rajada);
  // The block due at `t` on a line sent at `baud` bits per second: true with
  // the block in `bytes` (overwritten), which leaves the queue and holds the
  // line for its duration. False when nothing is due yet.
  bool Proximo(Instante t, int baud, std::vector<uint8_t>& bytes);
  // When the next block is due (at the earliest), or nothing when the queue is
  // empty.
  std::optional<Instante> ProximoPrazo() const;
  // Drops everything queued (the device restarted or the port went away).
  void Esvazia() { fila.clear(); }

 private:
  struct Bloco {
    std::vector<uint8_t> bytes;
    Instante naoAntes;
  };
  std::deque<Bloco> fila;
  // When the last block handed out has finished on the line.
  Instante linhaLivre{};
};

}  // namespace zqxsim

#endif
