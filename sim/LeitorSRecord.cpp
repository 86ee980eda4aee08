/*
 * Splits a stream of characters into S-records, keeping the partial record in `texto`. Recebe uses
 * the length of `texto` as its state: empty waits for an S, one character waits for the type, four
 * fixes the total length in `esperado`, and reaching that total runs Decodifica. Refused input
 * goes to Recusa instead. Either way the state is cleared for the next record.
 */
#include "LeitorSRecord.h"

namespace zqxsim {

namespace {
// "S", the type digit, the two count digits.
constexpr size_t kCabecalho = 4;

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Both characters must be hex digits, since ValorHex gives -1 for others; Recebe checks those
// after the type digit before appending them.
uint8_t ByteHex(const std::string& s, size_t pos) {
  return static_cast<uint8_t>(ValorHex(s[pos]) * 16 + ValorHex(s[pos + 1]));
}

// Bytes of the address field for each type digit; 0 for the type S4, which does
// not exist, and -1 for a character that is not a digit.
int TamanhoEndereco(char tipo) {
  switch (tipo) {
    case '0': case '1': case '5': case '9': return 2;
    case '2': case '6': case '8': return 3;
    case '3': case '7': return 4;
    case '4': return 0;
    default: return -1;
  }
}
}  // namespace

bool LeitorSRecord::Recebe(uint8_t c, RegistroS& registro) {
  const char ch = static_cast<char>(c);
  if (texto.empty()) {
    if (ch == 'S') texto = "S";
    return false;
  }
  if (texto.size() == 1) {
    texto += ch;
    if (TamanhoEndereco(ch) <= 0) {
      Recusa(registro);
      return true;
    }
    return false;
  }
  if (ValorHex(ch) < 0) {
    Recusa(registro);
    // Recusa empties `texto`, so the new start has to be stored after it.
    if (ch == 'S') texto = "S";
    return true;
  }
  texto += ch;
  if (texto.size() == kCabecalho) {
    const size_t contagem = ByteHex(texto, 2);
    if (contagem < static_cast<size_t>(TamanhoEndereco(texto[1])) + 1) {
      Recusa(registro);
      return true;
    }
    // S1 with count 05 takes 4 + 2 * 5 = 14 characters.
    esperado = kCabecalho + 2 * contagem;
    return false;
  }
  if (texto.size() < esperado || esperado == 0) return false;
  Decodifica(registro);
  texto.clear();
  esperado = 0;
  return true;
}

void LeitorSRecord::Decodifica(RegistroS& registro) const {
  registro = RegistroS();
  registro.texto = texto;
  registro.tipo = texto[1];
  const size_t contagem = ByteHex(texto, 2);
  const size_t tamEndereco = static_cast<size_t>(TamanhoEndereco(registro.tipo));
  unsigned soma = static_cast<unsigned>(contagem);
  // The last byte is the checksum and stays out of the sum. For S1050010ABCD72: 05 + 00 + 10 + AB
  // + CD = 18D, whose low byte 8D complements to 72.
  for (size_t i = 0; i < contagem; ++i) {
    const uint8_t b = ByteHex(texto, kCabecalho + 2 * i);
    if (i + 1 < contagem) soma += b;
    if (i < tamEndereco) {
      registro.endereco = (registro.endereco << 8) | b;
    } else if (i + 1 < contagem) {
      registro.dados.push_back(b);
    } else {
      registro.valido = static_cast<uint8_t>(~soma) == b;
    }
  }
}

void LeitorSRecord::Recusa(RegistroS& registro) {
  registro = RegistroS();
  registro.texto = texto;
  registro.tipo = texto.size() > 1 ? texto[1] : 0;
  texto.clear();
  esperado = 0;
}

std::string LeitorSRecord::Reinicia() {
  std::string parcial;
  parcial.swap(texto);
  esperado = 0;
  return parcial;
}

}  // namespace zqxsim
