// The ZQX frame as the device sees it: 0xFF, the total length L, a type byte,
// the payload, a checksum (the bytes from the length to the last payload byte
// added modulo 256) and 0xFE. The device checks the commands it receives and
// builds its status record with these functions, and nowhere else.
#ifndef ZQX_SIM_FORMATOZQX_H
#define ZQX_SIM_FORMATOZQX_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zqxsim {

constexpr uint8_t kInicioZQX = 0xFF;
constexpr uint8_t kFimZQX = 0xFE;

// Sum modulo 256 of the bytes at offsets 1 to L-3 of `quadro`, whose length
// byte (offset 1) is taken as L. `quadro` must hold at least `tamanho` bytes
// and `tamanho` must be at least 3; offsets at or past `tamanho` - 2 are not
// added, so a frame whose length byte lies is summed over what it holds.
uint8_t SomaVerificacaoZQX(const uint8_t* quadro, size_t tamanho);

// A whole frame of type `tipo` around `carga`: length byte, checksum and end
// byte filled in. `carga` must hold at most 250 bytes.
std::vector<uint8_t> MontaQuadroZQX(uint8_t tipo, const std::vector<uint8_t>& carga);

// True when `quadro` is one well-formed frame: start byte, a length byte equal
// to its size (at least 5), the right checksum and the end byte.
bool QuadroZQXIntegro(const std::vector<uint8_t>& quadro);

}  // namespace zqxsim

#endif
