// Firmware image lines written from bytes (Motorola S-records, Intel HEX
// records), for tests and benchmarks that feed a bootloader or a package
// builder their own images.
#ifndef ZQX_TESTS_SRECORD_TEXTO_H
#define ZQX_TESTS_SRECORD_TEXTO_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zqxtest {

// One S-record line, no line end: "S", `tipo` ('0' to '9'), the count, the
// address in `tamEndereco` bytes, `dados`, and the checksum (ones' complement
// of the low byte of the sum of count, address and data), in upper-case hex.
inline std::string SRecord(char tipo, int tamEndereco, uint32_t endereco,
                           const std::vector<uint8_t>& dados) {
  std::vector<uint8_t> corpo;
  for (int i = tamEndereco - 1; i >= 0; --i) corpo.push_back(static_cast<uint8_t>(endereco >> (8 * i)));
  corpo.insert(corpo.end(), dados.begin(), dados.end());
  unsigned soma = static_cast<unsigned>(corpo.size() + 1);
  for (uint8_t b : corpo) soma += b;
  corpo.push_back(static_cast<uint8_t>(~soma));
  char texto[8];
  std::snprintf(texto, sizeof texto, "S%c%02X", tipo, static_cast<unsigned>(corpo.size()));
  std::string linha = texto;
  for (uint8_t b : corpo) {
    std::snprintf(texto, sizeof texto, "%02X", b);
    linha += texto;
  }
  return linha;
}

// One Intel HEX line, no line end: ":", the data length, `offset`, `tipo`,
// `dados` and the checksum (two's complement of the low byte of the sum of
// the bytes before it), in upper-case hex.
inline std::string IntelHex(uint8_t tipo, uint16_t offset, const std::vector<uint8_t>& dados) {
  std::vector<uint8_t> corpo = {static_cast<uint8_t>(dados.size()), static_cast<uint8_t>(offset >> 8),
                                static_cast<uint8_t>(offset), tipo};
  corpo.insert(corpo.end(), dados.begin(), dados.end());
  unsigned soma = 0;
  for (uint8_t b : corpo) soma += b;
  corpo.push_back(static_cast<uint8_t>(0x100 - (soma & 0xFF)));
  std::string linha = ":";
  char texto[4];
  for (uint8_t b : corpo) {
    std::snprintf(texto, sizeof texto, "%02X", b);
    linha += texto;
  }
  return linha;
}

}  // namespace zqxtest

#endif  // ZQX_TESTS_SRECORD_TEXTO_H
