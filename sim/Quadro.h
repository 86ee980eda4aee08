// One unit the device took from the wire, as the simulator records it.
#ifndef ZQX_SIM_QUADRO_H
#define ZQX_SIM_QUADRO_H

#include <cstdint>
#include <vector>

namespace zqxsim {

enum class TipoQuadro {
  ZQX,      // a well-formed ZQX command frame (answered only if it is one the device knows)
  SEC,      // a SEC frame: "^P" or "^S", three digits N, then N characters
  PAUSA,    // the lone pause byte 0x5E
  SREC,     // an S-record the bootloader took (answered XOFF, then XON)
  INVALIDO  // refused or lost: bad checksum, length or end byte, stray bytes, an
            // S-record with a bad checksum, bytes at the wrong baud rate or sent
            // while the device was busy; never answered
};

// "ZQX", "SEC", "PAUSA", "SREC" or "INVALIDO".
const char* NomeTipoQuadro(TipoQuadro tipo);

struct Quadro {
  TipoQuadro tipo = TipoQuadro::INVALIDO;
  // The bytes as they reached the device, start byte included.
  std::vector<uint8_t> bytes;
  // What the device answered, before any injected fault touched it on the
  // line; empty when the device answered nothing.
  std::vector<uint8_t> resposta;
};

}  // namespace zqxsim

#endif
