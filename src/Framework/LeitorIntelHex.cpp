#include "LeitorIntelHex.h"

#include "LinhasImagem.h"
#include "MapaMemoria.h"
#include "TextoNumerico.h"

namespace {

enum Tipo {
  DADOS = 0x00,
  FIM_ARQUIVO = 0x01,
  SEGMENTO = 0x02,
  INICIO_SEGMENTO = 0x03,
  LINEAR = 0x04,
  INICIO_LINEAR = 0x05,
};

// Bytes around the data: length, two of offset, type; then the checksum.
const size_t ANTES_DOS_DADOS = 4;
const size_t FORA_DOS_DADOS = ANTES_DOS_DADOS + 1;
// A segment spans 64 KiB from its base.
const uint32_t TAMANHO_SEGMENTO = 0x10000;

// The data length each type other than data must have.
int TamanhoDoTipo(uint8_t tipo) {
  // The default serves only 03 and 05: VerificaRegistro has already refused types above 05, and it
  // does not ask for data records, whose length is free.
  switch (tipo) {
    case FIM_ARQUIVO: return 0;
    case SEGMENTO: case LINEAR: return 2;
    default: return 4;  // the start addresses
  }
}

// High byte first: the bytes 0x12 0x34 give 0x1234. The caller ensures that i + 1 is inside
// `bytes`.
uint32_t Palavra(const std::vector<uint8_t>& bytes, size_t i) {
  return static_cast<uint32_t>(bytes[i]) << 8 | bytes[i + 1];
}

// Where the reading stands between lines.
struct Estado {
  // Zero until an 02 or 04 record sets it, so an image with neither is placed by its offsets
  // alone.
  uint32_t base = 0;
  // The base came from a segment record: data may not run past its 64 KiB.
  bool segmento = false;
  bool fim = false;
};

// Applies the well-formed record `bytes` to the state, the map and the
// reading; IHEX_OK or the fault its data makes.
int Aplica(const std::vector<uint8_t>& bytes, Estado* estado, MapaMemoria* mapa,
           LeitorIntelHex::Leitura* leitura) {
  const uint32_t offset = Palavra(bytes, 1);
  const size_t n = bytes[0];
  switch (bytes[3]) {
    case DADOS:
      if (estado->segmento && offset + n > TAMANHO_SEGMENTO) return LeitorIntelHex::IHEX_SEGMENTO;
      switch (mapa->Escreve(estado->base + offset, &bytes[ANTES_DOS_DADOS], n)) {
        case MapaMemoria::Escrita::MAPA_ALEM_DO_FIM: return LeitorIntelHex::IHEX_ALEM_DO_FIM;
        case MapaMemoria::Escrita::MAPA_CONFLITO: return LeitorIntelHex::IHEX_CONFLITO;
        default: return LeitorIntelHex::IHEX_OK;
      }
    case FIM_ARQUIVO:
      estado->fim = true;
      break;
    case SEGMENTO:
      estado->base = Palavra(bytes, ANTES_DOS_DADOS) << 4;
      estado->segmento = true;
      break;
    case LINEAR:
      estado->base = Palavra(bytes, ANTES_DOS_DADOS) << 16;
      estado->segmento = false;
      break;
    case INICIO_SEGMENTO:
      leitura->temInicio = true;
      leitura->inicio = (Palavra(bytes, ANTES_DOS_DADOS) << 4) + Palavra(bytes, ANTES_DOS_DADOS + 2);
      break;
    default:  // INICIO_LINEAR
      leitura->temInicio = true;
      leitura->inicio = Palavra(bytes, ANTES_DOS_DADOS) << 16 | Palavra(bytes, ANTES_DOS_DADOS + 2);
      break;
  }
  return LeitorIntelHex::IHEX_OK;
}

}  // namespace

int LeitorIntelHex::VerificaRegistro(const wxString& linha, std::vector<uint8_t>* bytes) {
  if (linha.empty()) return IHEX_VAZIA;
  if (linha[0] != ':') return IHEX_SEM_INICIO;
  switch (TextoNumerico::LeBytesHex(linha, 1, bytes)) {
    case TextoNumerico::HEX_NAO_HEX: return IHEX_NAO_HEX;
    case TextoNumerico::HEX_IMPAR: return IHEX_IMPAR;
    default: break;
  }
  // The size test comes first, since it makes bytes 0 to 3 readable here and in Aplica.
  // ":00000001FF" has five bytes, and its length byte 0 equals 5 - 5.
  if (bytes->size() < FORA_DOS_DADOS || (*bytes)[0] != bytes->size() - FORA_DOS_DADOS)
    return IHEX_TAMANHO;
  unsigned soma = 0;
  for (uint8_t b : *bytes) soma += b;
  // The sum includes the checksum itself: 00 + 00 + 00 + 01 + FF = 0x100, whose low byte is zero.
  if ((soma & 0xFF) != 0) return IHEX_CHECKSUM;
  const uint8_t tipo = (*bytes)[3];
  if (tipo > INICIO_LINEAR) return IHEX_TIPO;
  if (tipo != DADOS && (*bytes)[0] != TamanhoDoTipo(tipo)) return IHEX_TAMANHO_TIPO;
  return IHEX_OK;
}

LeitorIntelHex::Leitura LeitorIntelHex::Le(const std::vector<wxString>& linhas, MapaMemoria* mapa) {
  Leitura leitura;
  Estado estado;
  for (size_t i = 0; i < linhas.size() && leitura.resultado == IHEX_OK; ++i) {
    const wxString& linha = linhas[i];
    // What a final line end leaves is no line.
    if (linha.empty() && i + 1 == linhas.size()) break;
    std::vector<uint8_t> bytes;
    if (estado.fim) {
      // Empty lines may trail the end; anything else would never be read.
      if (!linha.empty()) leitura.resultado = IHEX_DEPOIS_DO_FIM;
    } else {
      leitura.resultado = VerificaRegistro(linha, &bytes);
      if (leitura.resultado == IHEX_OK) leitura.resultado = Aplica(bytes, &estado, mapa, &leitura);
    }
    if (leitura.resultado != IHEX_OK) {
      // Faults found after the loop leave `linha` at 0, which makes Mensagem speak of the whole
      // image.
      leitura.linha = static_cast<int>(i) + 1;
      leitura.texto = linha;
    }
  }
  // Without this return, a read stopped early by a bad line would be reported as lacking its end
  // record.
  if (leitura.resultado != IHEX_OK) return leitura;
  if (!estado.fim) {
    leitura.resultado = IHEX_SEM_FIM;
  } else if (mapa->Vazio()) {
    // This looks at the whole map, so the caller must pass an empty one: older bytes would hide an
    // image without data.
    leitura.resultado = IHEX_SEM_DADOS;
  }
  return leitura;
}

wxString LeitorIntelHex::Motivo(int resultado) {
  switch (resultado) {
    case IHEX_VAZIA: return wxString::FromUTF8("está vazia");
    case IHEX_SEM_INICIO: return wxString::FromUTF8("não começa com \":\"");
    case IHEX_NAO_HEX: return wxString::FromUTF8("tem um caractere que não é dígito hexadecimal");
    case IHEX_IMPAR: return wxString::FromUTF8("tem um número ímpar de dígitos hexadecimais");
    case IHEX_TAMANHO: return wxString::FromUTF8("o tamanho dos dados não confere com a linha");
    case IHEX_CHECKSUM: return wxString::FromUTF8("a soma de verificação não confere");
    case IHEX_TIPO: return wxString::FromUTF8("o tipo de registro não existe");
    case IHEX_TAMANHO_TIPO:
      return wxString::FromUTF8("o tamanho dos dados não serve para o tipo de registro");
    case IHEX_DEPOIS_DO_FIM:
      return wxString::FromUTF8("vem depois do registro de fim de arquivo (tipo 01)");
    case IHEX_SEGMENTO: return wxString::FromUTF8("os dados passam do fim do segmento de 64 KiB");
    case IHEX_ALEM_DO_FIM: return wxString::FromUTF8("os dados passam do endereço 0xFFFFFFFF");
    case IHEX_CONFLITO:
      return wxString::FromUTF8("dá outro valor a um endereço que uma linha anterior já escreveu");
    case IHEX_SEM_FIM: return wxString::FromUTF8("não tem o registro de fim de arquivo (tipo 01)");
    case IHEX_SEM_DADOS: return wxString::FromUTF8("não tem nenhum registro de dados");
    default: return wxString();
  }
}

wxString LeitorIntelHex::Mensagem(const Leitura& leitura) {
  return LinhasImagem::Mensagem(leitura.linha, "registro Intel HEX", Motivo(leitura.resultado),
                                leitura.texto);
}
