// Small file helpers for tests.
#ifndef ZQX_TESTS_FILE_UTIL_H
#define ZQX_TESTS_FILE_UTIL_H

#include <fstream>
#include <iterator>
#include <string>

namespace zqxtest {

// The whole file as bytes; empty when it cannot be read.
inline std::string LeArquivo(const std::string& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
}

}  // namespace zqxtest

#endif
