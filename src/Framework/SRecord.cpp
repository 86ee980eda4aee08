#include "SRecord.h"

#include "Bootloader.h"

namespace {

// The value of hex digit `c`, or -1 when it is none.
int ValorHex(wxUniChar c) {
  const int v = static_cast<int>(c.GetValue());
  if (v >= '0' && v <= '9') return v - '0';
  if (v >= 'A' && v <= 'F') return v - 'A' + 10;
  if (v >= 'a' && v <= 'f') return v - 'a' + 10;
  return -1;
}

// Address bytes of record type `tipo` ('0' to '9'), or 0 for the reserved S4.
int BytesEndereco(wxUniChar tipo) {
  switch (static_cast<int>(tipo.GetValue())) {
    case '0': case '1': case '5': case '9': return 2;
    case '2': case '6': case '8': return 3;
    case '3': case '7': return 4;
    default: return 0;
  }
}

// The end record the update stops after.
bool EhFim(const wxString& linha) { return linha.StartsWith("S7"); }

// At most this many characters of a bad line go into the message: enough to
// recognise it, not a screenful.
const size_t MOSTRA_LINHA = 60;

}  // namespace

int SRecord::VerificaLinha(const wxString& linha) {
  if (linha.empty()) return SREC_VAZIA;
  if (linha[0] != 'S') return SREC_SEM_S;
  if (linha.size() < 2 || BytesEndereco(linha[1]) == 0) return SREC_TIPO;
  const size_t digitos = linha.size() - 2;
  for (size_t i = 2; i < linha.size(); ++i) {
    if (ValorHex(linha[i]) < 0) return SREC_NAO_HEX;
  }
  if (digitos % 2 != 0) return SREC_IMPAR;
  // Bytes after the type: the count, then what it counts.
  const size_t bytes = digitos / 2;
  if (bytes == 0) return SREC_CONTAGEM;
  unsigned soma = 0;
  for (size_t i = 0; i < bytes; ++i) {
    soma += static_cast<unsigned>(ValorHex(linha[2 + 2 * i]) * 16 + ValorHex(linha[3 + 2 * i]));
  }
  const size_t contagem = static_cast<size_t>(ValorHex(linha[2]) * 16 + ValorHex(linha[3]));
  if (contagem != bytes - 1) return SREC_CONTAGEM;
  if (contagem < static_cast<size_t>(BytesEndereco(linha[1])) + 1) return SREC_CURTO;
  // The checksum completes the sum of every byte, itself included, to 0xFF.
  if ((soma & 0xFF) != 0xFF) return SREC_CHECKSUM;
  return SREC_OK;
}

SRecord::Verificacao SRecord::VerificaPacote(Bootloader& pacote) {
  Verificacao v;
  bool temFim = false;
  pacote.Reset();
  const int linhas = pacote.QuantasLinhas();
  for (int n = 1; n <= linhas; ++n) {
    const wxString linha = pacote.getLine();
    if (linha.empty() && n == linhas) break;
    const int resultado = VerificaLinha(linha);
    if (resultado != SREC_OK) {
      v.linha = n;
      v.resultado = resultado;
      v.texto = linha;
      break;
    }
    ++v.registros;
    temFim = temFim || EhFim(linha);
  }
  pacote.Reset();
  if (v.resultado == SREC_OK && !temFim) v.resultado = SREC_SEM_FIM;
  return v;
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
    case SREC_SEM_FIM: return wxString::FromUTF8("não tem o registro final S7");
    default: return wxString();
  }
}

wxString SRecord::Mensagem(const Verificacao& v) {
  if (v.resultado == SREC_SEM_FIM) return wxString::FromUTF8("A imagem ") + Motivo(v.resultado) + ".";
  wxString texto = v.texto.Left(MOSTRA_LINHA);
  if (v.texto.size() > MOSTRA_LINHA) texto += wxString::FromUTF8("…");
  wxString mensagem = wxString::Format(
      wxString::FromUTF8("Linha %d da imagem não é um S-record: %s."), v.linha, Motivo(v.resultado));
  if (!texto.empty()) mensagem += "\n" + texto;
  return mensagem;
}
