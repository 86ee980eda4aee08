#include "Utf8Reversivel.h"

namespace {

const char HEX[] = "0123456789ABCDEF";

int Digito(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether `texto` holds an escape "\xHH" at `i`. In a user's bytes, a
// backslash a reader would take for one. (A backslash before a byte that is
// no UTF-8 is not: that byte's escape starts with a backslash, not an "x".)
bool Escape(const std::string& texto, size_t i) {
  return i + 3 < texto.size() && texto[i] == '\\' && texto[i + 1] == 'x' &&
         Digito(texto[i + 2]) >= 0 && Digito(texto[i + 3]) >= 0;
}

// The length of the UTF-8 sequence at `texto[i]`, or 0 when the bytes there
// are none (a byte of another encoding, a sequence cut short, an overlong
// form, a surrogate).
size_t SequenciaUtf8(const std::string& texto, size_t i) {
  const auto byte = [&texto](size_t j) { return static_cast<unsigned char>(texto[j]); };
  const unsigned char b = byte(i);
  if (b < 0x80) return 1;
  const size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  if (n == 0 || i + n > texto.size()) return 0;
  for (size_t j = 1; j < n; ++j) {
    if ((byte(i + j) & 0xC0) != 0x80) return 0;
  }
  const unsigned char b1 = byte(i + 1);
  if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F) || (b == 0xF0 && b1 < 0x90) ||
      (b == 0xF4 && b1 > 0x8F)) {
    return 0;
  }
  return n;
}

}  // namespace

bool Utf8Reversivel::Intacto(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = SequenciaUtf8(bytes, i);
    if (n == 0 || Escape(bytes, i)) return false;
    i += n;
  }
  return true;
}

std::string Utf8Reversivel::Escapa(const std::string& bytes) {
  if (Intacto(bytes)) return bytes;
  std::string texto;
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = SequenciaUtf8(bytes, i);
    if (n == 0 || Escape(bytes, i)) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      texto += std::string("\\x") + HEX[b >> 4] + HEX[b & 0xF];
      ++i;
    } else {
      texto.append(bytes, i, n);
      i += n;
    }
  }
  return texto;
}

std::string Utf8Reversivel::Recupera(const std::string& texto) {
  if (texto.find("\\x") == std::string::npos) return texto;
  std::string bytes;
  for (size_t i = 0; i < texto.size();) {
    if (Escape(texto, i)) {
      bytes += static_cast<char>(Digito(texto[i + 2]) * 16 + Digito(texto[i + 3]));
      i += 4;
    } else {
      bytes += texto[i++];
    }
  }
  return bytes;
}
