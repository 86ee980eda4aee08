/*
 * Converts between text and numbers, words or bytes. The readers report bad input by returning
 * false and set their output only on success; DeHex relies on LeInteiro for each pair of digits.
 */
#include "Texto.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace zqxsim {

bool LeInteiro(const std::string& texto, long minimo, long maximo, int& valor) {
  if (texto.empty()) return false;
  // The base is chosen here, so a leading zero does not mean octal: "010" is ten.
  const bool hex = texto.size() > 2 && texto[0] == '0' && (texto[1] == 'x' || texto[1] == 'X');
  char* fim = nullptr;
  // strtol sets errno on overflow but never clears it, so an older error would look like a
  // failure.
  errno = 0;
  const long lido = std::strtol(texto.c_str(), &fim, hex ? 16 : 10);
  if (errno != 0 || *fim != '\0' || lido < minimo || lido > maximo) return false;
  valor = static_cast<int>(lido);
  return true;
}

std::vector<std::string> Palavras(const std::string& linha) {
  std::vector<std::string> palavras;
  std::istringstream in(linha);
  std::string p;
  while (in >> p) palavras.push_back(p);
  return palavras;
}

std::string ParaHex(const std::vector<uint8_t>& bytes) {
  static const char kDigitos[] = "0123456789ABCDEF";
  std::string texto;
  for (uint8_t b : bytes) {
    texto += kDigitos[b >> 4];
    texto += kDigitos[b & 0x0F];
  }
  return texto;
}

std::string Imprimivel(const std::vector<uint8_t>& bytes) {
  std::string texto;
  for (uint8_t b : bytes) {
    // The backslash is escaped too, as \x5C, so it cannot be mistaken for the start of an escape.
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      texto += static_cast<char>(b);
    } else {
      texto += "\\x" + ParaHex({b});
    }
  }
  return texto;
}

bool DeHex(const std::string& texto, std::vector<uint8_t>& bytes) {
  if (texto.size() % 2 != 0) return false;
  std::vector<uint8_t> lidos;
  for (size_t i = 0; i < texto.size(); i += 2) {
    int valor = 0;
    if (texto[i] == '-' || texto[i] == '+' ||
        !LeInteiro("0x" + texto.substr(i, 2), 0, 255, valor))
      return false;
    lidos.push_back(static_cast<uint8_t>(valor));
  }
  // Swapped in only after every pair has been read, so a bad pair leaves `bytes` untouched. Empty
  // text succeeds with no bytes.
  bytes.swap(lidos);
  return true;
}

}  // namespace zqxsim
