/*
 * Converts between S-record text and its fields in both directions: Le parses and checks a line,
 * Registro builds one, and EscreveImagem calls Registro for each slice of a memory map. Both
 * directions take the address size from BytesEndereco, so a change there alters what is accepted
 * and what is written alike.
 */
#include "SRecord.h"

#include <algorithm>
#include <string>

#include "TextoNumerico.h"

namespace {

// Data bytes in each S3 record of a converted image, as GNU objcopy writes
// them.
const size_t DADOS_POR_REGISTRO = 16;

}  // namespace

int SRecord::BytesEndereco(char tipo) {
  switch (tipo) {
    case '0': case '1': case '5': case '9': return 2;
    case '2': case '6': case '8': return 3;
    case '3': case '7': return 4;
    default: return 0;
  }
}

int SRecord::VerificaLinha(const wxString& linha) {
  Campos campos;
  return Le(linha, &campos);
}

int SRecord::Le(const wxString& linha, Campos* campos) {
  if (linha.empty()) return SREC_VAZIA;
  if (linha[0] != 'S') return SREC_SEM_S;
  const wxUint32 tipo = linha.length() < 2 ? 0 : linha[1].GetValue();
  // Characters above '9' are turned away before the cast, which could fold a wide one onto a
  // digit: U+0131 would become '1'.
  const int bytesEndereco = tipo > '9' ? 0 : BytesEndereco(static_cast<char>(tipo));
  if (bytesEndereco == 0) return SREC_TIPO;
  // The bytes after the type: the count, then what it counts.
  std::vector<uint8_t> bytes;
  switch (TextoNumerico::LeBytesHex(linha, 2, &bytes)) {
    case TextoNumerico::HEX_NAO_HEX: return SREC_NAO_HEX;
    case TextoNumerico::HEX_IMPAR: return SREC_IMPAR;
    default: break;
  }
  // The count leaves itself out: an S1 with 16 data bytes says 0x13 (2 + 16 + 1) and yields 20
  // bytes here.
  if (bytes.empty() || bytes[0] != bytes.size() - 1) return SREC_CONTAGEM;
  // The smallest count is 3 for S1 and 5 for S7. This also keeps the data range taken below from
  // running backwards.
  if (bytes[0] < bytesEndereco + 1) return SREC_CURTO;
  // The checksum completes the sum of every byte, itself included, to 0xFF.
  unsigned soma = 0;
  for (uint8_t b : bytes) soma += b;
  if ((soma & 0xFF) != 0xFF) return SREC_CHECKSUM;
  campos->tipo = static_cast<char>(tipo);
  campos->endereco = 0;
  for (int i = 1; i <= bytesEndereco; ++i) campos->endereco = (campos->endereco << 8) | bytes[i];
  campos->dados.assign(bytes.begin() + 1 + bytesEndereco, bytes.end() - 1);
  return SREC_OK;
}
wxString SRecord::Motivo(int resultado) {
  switch (resultado) {
    case SREC_VAZIA: return wxString::FromUTF8("está vazia");
    case SREC_SEM_S: return wxString::FromUTF8("não começa com \"S\"");
    case SREC_TIPO: return wxString::FromUTF8("o tipo de registro não existe");
    case SREC_NAO_HEX: return wxString::FromUTF8("tem um caractere que não é dígito hexadecimal");
    case SREC_IMPAR: return wxString::FromUTF8("tem um número ímpar de dígitos hexadecimais");
    case SREC_CONTAGEM: return wxString::FromUTF8("a contagem de bytes não confere com a linha");
    case SREC_CURTO:
      return wxString::FromUTF8("a contagem de bytes é pequena demais para o endereço e a soma");
    case SREC_CHECKSUM: return wxString::FromUTF8("a soma de verificação não confere");
    default: return wxString();
  }
}

wxString SRecord::Registro(char tipo, uint32_t endereco, const uint8_t* dados, size_t n) {
  const int bytesEndereco = BytesEndereco(tipo);
  std::vector<uint8_t> corpo;
  // The count must fit one byte, so an S3 can take at most 250 data bytes; nothing here checks n.
  corpo.push_back(static_cast<uint8_t>(bytesEndereco + n + 1));
  for (int i = bytesEndereco - 1; i >= 0; --i)
    corpo.push_back(static_cast<uint8_t>(endereco >> (8 * i)));
  corpo.insert(corpo.end(), dados, dados + n);
  unsigned soma = 0;
  for (uint8_t b : corpo) soma += b;
  // The low byte of the complement brings the total to 0xFF. An S7 with address 0 sums to 05, so
  // it ends in FA.
  corpo.push_back(static_cast<uint8_t>(~soma));
  static const char DIGITOS[] = "0123456789ABCDEF";
  std::string linha = {'S', tipo};
  for (uint8_t b : corpo) {
    linha += DIGITOS[b >> 4];
    linha += DIGITOS[b & 0x0F];
  }
  return wxString::FromAscii(linha.c_str());
}

std::vector<wxString> SRecord::EscreveImagem(const MapaMemoria& mapa, uint32_t inicio) {
  std::vector<wxString> linhas;
  for (const auto& [primeiro, bytes] : mapa.Regioes()) {
    // Slicing restarts at each region, so no record spans a gap. A region of 40 bytes gives
    // records of 16, 16 and 8.
    for (size_t i = 0; i < bytes.size(); i += DADOS_POR_REGISTRO) {
      const size_t n = std::min(DADOS_POR_REGISTRO, bytes.size() - i);
      linhas.push_back(Registro('3', static_cast<uint32_t>(primeiro + i), &bytes[i], n));
    }
  }
  linhas.push_back(Registro('7', inicio, nullptr, 0));
  return linhas;
}
