/*
 * Counts UTF-8 characters by skipping continuation bytes: "ção" has five bytes but gives 3.
 */
#include "Colunas.h"

size_t Colunas(const std::string& texto) {
  size_t n = 0;
  for (const char c : texto) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}
