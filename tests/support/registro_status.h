// A device status record for the tests that read one without a device: model
// 5, hardware 2, firmware 14, the flags, the four thresholds and the serial
// number given, in the frame the device sends.
#ifndef ZQX_TESTS_REGISTRO_STATUS_H
#define ZQX_TESTS_REGISTRO_STATUS_H

#include <string>
#include <vector>

#include "BufferResposta.h"
#include "RegistroStatus.h"

namespace zqxtest {

inline RegistroStatus Registro(int flags, std::vector<int> limiares, const std::string& serie) {
  std::vector<unsigned char> r(34, 0);
  r[0] = 0xFF;
  r[1] = 34;
  r[2] = 'S';
  r[3] = 5;
  r[4] = 2;
  r[5] = 14;
  r[6] = static_cast<unsigned char>(flags);
  for (int i = 0; i < 4; ++i) r[8 + i] = static_cast<unsigned char>(limiares[i]);
  for (size_t i = 0; i < serie.size() && i < 16; ++i) r[16 + i] = serie[i];
  r[33] = 0xFE;
  return RegistroStatus(BufferResposta(r.data(), static_cast<int>(r.size())));
}

}  // namespace zqxtest

#endif
