#include "CatalogoZQX.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "ProtocoloUPS.h"
#include "TextoNumerico.h"

namespace {

const unsigned char INICIO = 0xFF;
const unsigned char FIM = 0xFE;
const unsigned char PAUSA = 0x5E;

// Setting frames ("S").
const unsigned char TIPO_AJUSTE = 0x53;
const unsigned char OPERACAO_AJUSTE = 0x00;
const unsigned char OPERACAO_CONSULTA = 0x83;
// Offset 6: what the device is to change; 0 for the thresholds and the query.
const unsigned char FUNCAO_NENHUMA = 0x00;
const unsigned char FUNCAO_MODO_OEM = 0x01;
const unsigned char FUNCAO_BOOTLOADER = 0x04;
const unsigned char FUNCAO_REDE_PREFERENCIAL = 0x0A;
const unsigned char FUNCAO_MODO_SOFTWARE = 0x0B;
const unsigned char FUNCAO_RESET = 0x0C;

// Calibration frames.
const unsigned char ENTRADA_1 = 0x41;  // "A"
const unsigned char ENTRADA_2 = 0x43;  // "C"
const unsigned char CALIBRA = 0x54;    // "T": sets the calibration voltage
const unsigned char GRAVA = 0x47;      // "G": stores the adjustment

// Serial-number frame ("N").
const unsigned char TIPO_NUMERO_SERIE = 0x4E;
const int DIGITOS_SERIE = 16;
// The characters the record carries one byte each: printable ASCII.
const wxUniChar::value_type PRIMEIRO_CARACTERE_SERIE = 0x20;  // the blank
const wxUniChar::value_type ULTIMO_CARACTERE_SERIE = 0x7E;    // "~"
// Of a 20-character entry such as "NS12.34.567890123456", the positions that
// carry the sixteen digits; the two letters and the two separators stay home.
const int POSICOES_SERIE_20[DIGITOS_SERIE] = {2, 3, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// The device takes the volts and the tenths of a calibration as 16-bit
// integers and gets the low byte of each.
const double MINIMO_16_BITS = -32768.0;
const double MAXIMO_16_BITS = 32767.0;

// The low byte of `v` truncated toward zero, in `*byte`. False when the
// truncated value does not fit 16 bits (infinite and NaN included): no frame
// can carry it.
bool ByteBaixo16(double v, unsigned char* byte) {
  const double inteiro = std::trunc(v);
  if (!(inteiro >= MINIMO_16_BITS && inteiro <= MAXIMO_16_BITS)) return false;
  *byte = static_cast<unsigned char>(static_cast<int>(inteiro) & 0xFF);
  return true;
}

}  // namespace

int CatalogoZQX::PacoteAjuste(unsigned char* pkt, unsigned char comando1, unsigned char comando2,
                              unsigned char valor, unsigned char funcao) {
  pkt[0] = INICIO;
  pkt[1] = TAM_AJUSTE;
  pkt[2] = TIPO_AJUSTE;
  pkt[3] = comando1;
  pkt[4] = comando2;
  pkt[5] = valor;
  pkt[6] = funcao;
  pkt[7] = ChecksumZQX(pkt, TAM_AJUSTE);
  pkt[8] = FIM;
  return TAM_AJUSTE;
}

unsigned char CatalogoZQX::ValorChave(const wxString& escolha, const char* const (&itens)[2]) {
  return escolha == wxString::FromUTF8(itens[0]) ? DESLIGA : LIGA;
}

int CatalogoZQX::PacoteConsulta(unsigned char* pkt) {
  return PacoteAjuste(pkt, OPERACAO_CONSULTA, 0x00, 0x00, FUNCAO_NENHUMA);
}

int CatalogoZQX::PacoteModoSoftware(unsigned char* pkt, const wxString& escolha) {
  return PacoteAjuste(pkt, OPERACAO_AJUSTE, 0x00, ValorChave(escolha, ITENS_MODO),
                      FUNCAO_MODO_SOFTWARE);
}

int CatalogoZQX::PacoteModoOEM(unsigned char* pkt, const wxString& escolha) {
  return PacoteAjuste(pkt, OPERACAO_AJUSTE, 0x00, ValorChave(escolha, ITENS_MODO),
                      FUNCAO_MODO_OEM);
}

int CatalogoZQX::PacoteRedePreferencial(unsigned char* pkt, const wxString& escolha) {
  return PacoteAjuste(pkt, OPERACAO_AJUSTE, 0x00, ValorChave(escolha, ITENS_REDE),
                      FUNCAO_REDE_PREFERENCIAL);
}

int CatalogoZQX::PacoteReset(unsigned char* pkt) {
  return PacoteAjuste(pkt, OPERACAO_AJUSTE, 0x00, 0x00, FUNCAO_RESET);
}

int CatalogoZQX::PacoteLimiar(unsigned char* pkt, unsigned char seletor, int valor) {
  return PacoteAjuste(pkt, OPERACAO_AJUSTE, seletor, static_cast<unsigned char>(valor & 0xFF),
                      FUNCAO_NENHUMA);
}

int CatalogoZQX::PacoteSubtensao120(unsigned char* pkt, int valor) {
  return PacoteLimiar(pkt, SELETOR_SUBTENSAO_120, valor);
}

int CatalogoZQX::PacoteSobretensao120(unsigned char* pkt, int valor) {
  return PacoteLimiar(pkt, SELETOR_SOBRETENSAO_120, valor);
}

int CatalogoZQX::PacoteSubtensao220(unsigned char* pkt, int valor) {
  return PacoteLimiar(pkt, SELETOR_SUBTENSAO_220, valor);
}

int CatalogoZQX::PacoteSobretensao220(unsigned char* pkt, int valor) {
  return PacoteLimiar(pkt, SELETOR_SOBRETENSAO_220, valor);
}

int CatalogoZQX::PacoteSetaBootloader(unsigned char* pkt) {
  return PacoteAjuste(pkt, OPERACAO_AJUSTE, 0x00, LIGA, FUNCAO_BOOTLOADER);
}

int CatalogoZQX::PacoteCalibracao(unsigned char* pkt, unsigned char entrada,
                                  unsigned char operacao, const wxString& texto) {
  const double v = LeTensao(texto);
  // The tenths are what is left of 10v once ten times the volts' byte is
  // taken away. Computing 10*(v - volts) instead would lose a tenth to binary
  // rounding (127.3 - 127 is 0.2999...), and the device would store 127.2.
  unsigned char volts, decimos;
  if (!ByteBaixo16(v, &volts) || !ByteBaixo16(10.0 * v - 10.0 * volts, &decimos)) return 0;
  pkt[0] = INICIO;
  pkt[1] = TAM_CALIBRACAO;
  pkt[2] = entrada;
  pkt[3] = 0x03;
  pkt[4] = operacao;
  pkt[5] = volts;
  pkt[6] = decimos;
  pkt[7] = 0x00;
  pkt[8] = 0x00;
  pkt[9] = ChecksumZQX(pkt, TAM_CALIBRACAO);
  pkt[10] = FIM;
  return TAM_CALIBRACAO;
}

int CatalogoZQX::PacoteCalibraEntrada1(unsigned char* pkt, const wxString& texto) {
  return PacoteCalibracao(pkt, ENTRADA_1, CALIBRA, texto);
}

int CatalogoZQX::PacoteGravaEntrada1(unsigned char* pkt, const wxString& texto) {
  return PacoteCalibracao(pkt, ENTRADA_1, GRAVA, texto);
}

int CatalogoZQX::PacoteCalibraEntrada2(unsigned char* pkt, const wxString& texto) {
  return PacoteCalibracao(pkt, ENTRADA_2, CALIBRA, texto);
}

int CatalogoZQX::PacoteGravaEntrada2(unsigned char* pkt, const wxString& texto) {
  return PacoteCalibracao(pkt, ENTRADA_2, GRAVA, texto);
}

size_t CatalogoZQX::ForaDoNumeroSerie(const wxString& entrada) {
  for (size_t i = 0; i < entrada.size(); ++i) {
    const wxUniChar::value_type c = entrada[i].GetValue();
    if (c < PRIMEIRO_CARACTERE_SERIE || c > ULTIMO_CARACTERE_SERIE) return i;
  }
  return wxString::npos;
}

bool CatalogoZQX::TamanhoDeNumeroSerie(size_t caracteres) {
  return caracteres == 14 || caracteres == DIGITOS_SERIE || caracteres == 20;
}

int CatalogoZQX::PacoteNumeroSerie(unsigned char* pkt, const wxString& entrada) {
  const size_t n = entrada.size();
  if (!TamanhoDeNumeroSerie(n) || ForaDoNumeroSerie(entrada) != wxString::npos) return 0;
  // Printable ASCII only, so one character is one byte.
  const wxScopedCharBuffer bytes = entrada.ToAscii();
  const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes.data());

  pkt[0] = INICIO;
  pkt[1] = TAM_NUMERO_SERIE;
  pkt[2] = TIPO_NUMERO_SERIE;
  pkt[3] = 0x03;
  unsigned char* digitos = pkt + 4;
  if (n == 20) {
    for (int i = 0; i < DIGITOS_SERIE; ++i) digitos[i] = s[POSICOES_SERIE_20[i]];
  } else {
    // A 14-character number ends in a zero; the last two slots have nothing
    // to carry and get zeros too.
    std::memset(digitos, 0x00, DIGITOS_SERIE);
    std::memcpy(digitos, s, n);
  }
  pkt[20] = ChecksumZQX(pkt, TAM_NUMERO_SERIE);
  pkt[21] = FIM;
  return TAM_NUMERO_SERIE;
}

int CatalogoZQX::PacotePausa(unsigned char* pkt) {
  pkt[0] = PAUSA;
  return TAM_PAUSA;
}

double CatalogoZQX::LeTensao(const wxString& texto) {
  const wxScopedCharBuffer bytes = texto.ToUTF8();
  const char* p = bytes.data();
  const char* const fim = p + bytes.length();
  while (p < fim && TextoNumerico::EhBranco(static_cast<unsigned char>(*p))) ++p;
  // from_chars takes a minus sign but not a plus; "+-5" is no number.
  if (p < fim && *p == '+') {
    ++p;
    if (p < fim && *p == '-') return 0.0;
  }
  // from_chars always reads with a point, never with the locale's separator,
  // and stops at the first character that cannot continue the number.
  double v = 0.0;
  const std::from_chars_result r = std::from_chars(p, fim, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) return std::numeric_limits<double>::quiet_NaN();
  if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
  return v;
}
