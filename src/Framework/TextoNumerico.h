// Numbers to and from texts, whatever the PC's locale: the window's figures,
// the device's SEC fields, the log, the scope and the numbers of the XML files.
// Always with a decimal point: a PC set to Portuguese (decimal comma) must show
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
  // The base-10 integer at the start of `texto` as strtol reads it in the C
  // locale: leading blanks (EhBranco) and one sign allowed, the first
  // character that is not a digit ends it ("12abc" is 12), 0 when the text
  // does not start with a number. Values beyond an int are held at INT_MIN or
  // INT_MAX.
  static int LeInteiro(const wxString& texto);
  // True for the white space strtol skips in the C locale: blank, tab, line
  // feed, vertical tab, form feed, carriage return. `codigo` is a Unicode code
  // point (a byte of UTF-8 text reads as itself).
  static bool EhBranco(wxUint32 codigo);
};

#endif
