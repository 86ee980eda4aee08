// A user's bytes (a port or file name in another encoding, a device's answer)
// kept as valid UTF-8 text that a server in UTF-8 and a JSON writer always
// take, without losing a byte: each byte that is no UTF-8 is written as the
// four characters "\xHH" (its value in two upper-case hexadecimal digits),
// and a backslash that a reader would otherwise take for the start of such
// an escape (one followed by "x" and two upper-case hexadecimal digits) as
// "\x5C". Every other text, valid UTF-8 and Windows paths among it ("C:\pasta",
// "\\servidor\fw"), is written as it is. Recupera gives back the bytes Escapa
// was given, always.
#ifndef ZQX_HISTORICO_UTF8REVERSIVEL_H
#define ZQX_HISTORICO_UTF8REVERSIVEL_H

#include <string>

class Utf8Reversivel {
 public:
  // `bytes` as valid UTF-8, escaped as above.
  static std::string Escapa(const std::string& bytes);
  // Whether Escapa would give `bytes` back unchanged (the usual case, found
  // without a copy).
  static bool Intacto(const std::string& bytes);
  // The bytes of a text Escapa wrote: each "\xHH" the byte HH, everything
  // else as it is.
  static std::string Recupera(const std::string& texto);
};

#endif
