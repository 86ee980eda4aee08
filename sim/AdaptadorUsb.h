// A USB-serial adapter between the device and the PC: what the device sends
// does not reach the port byte by byte but in bursts, one every `latencia`,
// as the latency timer of an FTDI chip (16 ms by default) or the polling of
// other adapters hands received bytes over. A burst carries everything that
// came since the previous one, so an XOFF and the XON that follows it a few
// milliseconds later often reach the monitor together.
//
// The bursts fall on a fixed grid (`origem` + k × `latencia`), whatever the
// device sends: the timer runs on its own. With a latency of 0 there is no
// adapter and bytes pass at once.
#ifndef ZQX_SIM_ADAPTADORUSB_H
#define ZQX_SIM_ADAPTADORUSB_H

#include <cstdint>
#include <optional>
#include <vector>

#include "Tempo.h"

namespace zqxsim {

class AdaptadorUsb {
 public:
  AdaptadorUsb(Milissegundos latencia, Instante origem) : latencia(latencia), origem(origem) {}

  // The device put `bytes` on the line at `t` (not before the last call's `t`).
  void Recebe(const std::vector<uint8_t>& bytes, Instante t);
  // The burst due at `t`: true with every byte gathered since the last one in
  // `bytes` (overwritten), for one write. False when nothing is due.
  bool Entrega(Instante t, std::vector<uint8_t>& bytes);
  // When the next burst is due, or nothing while no byte waits.
  std::optional<Instante> ProximoPrazo() const;
  // Drops the bytes waiting (the port went away).
  void Esvazia() { retidos.clear(); }

 private:
  // The first burst at or after `t`.
  Instante RajadaApos(Instante t) const;

  const Milissegundos latencia;
  const Instante origem;
  std::vector<uint8_t> retidos;
  // When `retidos` goes out; meaningful only while it holds bytes.
  Instante rajada{};
};

}  // namespace zqxsim

#endif
