// Frames written in a test as the hex a technician reads in the log.
#ifndef ZQX_TESTS_HEX_BYTES_H
#define ZQX_TESTS_HEX_BYTES_H

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace zqxtest {

// "FF 09 53" -> {0xFF, 0x09, 0x53}: whitespace-separated hex bytes; reading
// stops at the first word that is not hex.
inline std::vector<uint8_t> Hex(const std::string& texto) {
  std::vector<uint8_t> b;
  std::istringstream in(texto);
  unsigned int v;
  while (in >> std::hex >> v) b.push_back(static_cast<uint8_t>(v));
  return b;
}

// {0xFF, 0x09, 0x53} -> "FF 09 53", as Hex reads it back.
inline std::string TextoHex(const std::vector<uint8_t>& b) {
  std::string s;
  char par[4];
  for (uint8_t v : b) {
    std::snprintf(par, sizeof par, s.empty() ? "%02X" : " %02X", v);
    s += par;
  }
  return s;
}

}  // namespace zqxtest

#endif  // ZQX_TESTS_HEX_BYTES_H
