// Numbers to and from texts, whatever the PC's locale: the window's figures,
// the device's SEC fields, the log, the scope and the numbers of the XML files.
// Always with a decimal point: a PC set to Portuguese (decimal comma) must show
// "220.1 V" and must read the device's "220.1" as 220.1.
#ifndef ZQX_TEXTONUMERICO_H
#define ZQX_TEXTONUMERICO_H

#include <cstdint>
#include <string>
#include <vector>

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

  // The value of the hex digit `codigo` (0 to 9, A to F, a to f), or -1 when
  // it is none.
  static int ValorHex(wxUint32 codigo);
  // Results of LeBytesHex.
  enum { HEX_OK = 0, HEX_NAO_HEX = -1, HEX_IMPAR = -2 };
  // The bytes `texto` writes from `inicio` to its end as pairs of hex digits
  // (either case), appended to `*bytes` (never null). Returns HEX_OK;
  // HEX_NAO_HEX when a character is no hex digit, else HEX_IMPAR when the
  // digits are odd in number (half a byte): `*bytes` is then left as it was.
  static int LeBytesHex(const wxString& texto, size_t inicio, std::vector<uint8_t>* bytes);
  // A 32-bit address as a technician types one: "0x" or "0X" and 1 to 8 hex
  // digits, or decimal digits up to 4294967295, blanks (EhBranco) allowed
  // around it. True with the value in `*endereco` (never null); false, leaving
  // it alone, for anything else (empty, a sign, other characters, too large):
  // an address half read would put the firmware where it cannot run.
  static bool LeEndereco(const wxString& texto, uint32_t* endereco);
};

#endif
