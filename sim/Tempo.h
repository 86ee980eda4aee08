// The simulator's one clock. Every deadline of the device (a lone "^" turning
// into a pause, the XON after an XOFF, the bootloader header) is an Instante on
// this monotonic clock, so a change of the wall clock cannot fire or hold them.
#ifndef ZQX_SIM_TEMPO_H
#define ZQX_SIM_TEMPO_H

#include <chrono>

namespace zqxsim {

using Relogio = std::chrono::steady_clock;
using Instante = Relogio::time_point;
using Milissegundos = std::chrono::milliseconds;

}  // namespace zqxsim

#endif
