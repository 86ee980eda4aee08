// Numbers to and from the texts the window shows and the device sends, always
// with a decimal point: a PC set to Portuguese (decimal comma) must show
// "220.1 V" and must read the device's "220.1" as 220.1.
#ifndef ZQX_TEXTONUMERICO_H
#define ZQX_TEXTONUMERICO_H

#include <string>

#include <wx/string.h>

class TextoNumerico {
 public:
  // `valor` as printf's "%g" prints it in the C locale: at most six
  // significant digits, no trailing zeros, "inf" / "nan" for those values.
  static wxString FormataG(double valor);
  // The number at the start of `texto` as the C library's strtod reads it in
  // the C locale (leading blanks skipped, the longest valid prefix taken);
  // 0 for an empty text or one that does not start with a number.
  static double LeDecimal(const std::string& texto);
};

#endif
