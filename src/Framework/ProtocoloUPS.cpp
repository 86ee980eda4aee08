#include "ProtocoloUPS.h"

#include <cstring>

#include "Log.h"
#include "RespostaUPS.h"

namespace {

const unsigned char INICIO_ZQX = 0xFF;
const unsigned char FIM_ZQX = 0xFE;
const unsigned char INICIO_SEC = '^';
const unsigned char BYTE_XON = 0x11;
const unsigned char BYTE_XOFF = 0x13;
const unsigned char TIPO_RESPOSTA = 'S';
const unsigned char TIPO_DADOS = 'D';
// Bounds of the length byte of a frame received from the device.
const int COMPRIMENTO_MIN_ZQX = 10;
const int COMPRIMENTO_MAX_ZQX = 60;
// "^", the kind letter and three digits come before the data of a SEC frame.
const int CABECALHO_SEC = 5;

// A failure line of the receiver: the reason, then its values.
template <typename... Valores>
void LogFalha(const char* motivo, const Valores&... valores) {
  RegistraLinha("[ProtocoloUPS::RecebeByte]", motivo, valores...);
}

}  // namespace

unsigned char ChecksumZQX(const unsigned char* frame, int comprimento) {
  unsigned char soma = 0;
  for (int i = 1; i <= comprimento - 3; ++i) soma += frame[i];
  return soma;
}

ProtocoloUPS::ProtocoloUPS() : estado(EST_IDLE), fifo(nullptr), comp_zqx(0), cont_zqx(0) {}

ProtocoloUPS::~ProtocoloUPS() { delete fifo; }

int ProtocoloUPS::RecebeByte(unsigned char ch) {
  // A finished reply never swallows the byte after it: that byte may start the
  // next frame (XON right behind a reply, for instance).
  if (EstadoFinal(estado)) estado = EST_IDLE;
  switch (estado) {
    case EST_IDLE:
      RecebeInicio(ch);
      break;
    case EST_RECZQX:
      RecebeZQX(ch);
      break;
    case EST_RECSEC:
      RecebeSEC(ch);
      break;
    default:  // raw reception belongs to the command: bytes are ignored here
      break;
  }
  return estado;
}

void ProtocoloUPS::RecebeInicio(unsigned char ch) {
  buffer[0] = ch;
  cont_zqx = 1;
  comp_zqx = 0;
  if (ch == INICIO_ZQX) {
    estado = EST_RECZQX;
  } else if (ch == INICIO_SEC) {
    estado = EST_RECSEC;
  } else if (ch == BYTE_XON) {
    Conclui(EST_XON_OK, 1);
  } else if (ch == BYTE_XOFF) {
    Conclui(EST_XOFF_OK, 1);
  }
}

void ProtocoloUPS::RecebeZQX(unsigned char ch) {
  const int n = cont_zqx++;
  buffer[n] = ch;
  if (n == 1) {
    if (ch >= COMPRIMENTO_MIN_ZQX && ch <= COMPRIMENTO_MAX_ZQX) {
      comp_zqx = ch;
    } else {
      LogFalha("Falha Tamanho de Pacote ", static_cast<int>(ch));
      estado = EST_ZQX_FALHA;
    }
  } else if (n == 2) {
    if (ch != TIPO_RESPOSTA && ch != TIPO_DADOS) {
      LogFalha("Falha Tipo do pacote ", static_cast<int>(ch));
      estado = EST_ZQX_FALHA;
    }
  } else if (n == comp_zqx - 2) {
    const unsigned char esperado = ChecksumZQX(buffer, comp_zqx);
    if (ch != esperado) {
      LogFalha("Falha Checksum ", static_cast<int>(esperado), "!=", static_cast<int>(ch));
      estado = EST_ZQX_FALHA;
    }
  } else if (n == comp_zqx - 1) {
    if (ch == FIM_ZQX) {
      Conclui(buffer[2] == TIPO_DADOS ? EST_ZQXDATA_OK : EST_ZQXRESP_OK, comp_zqx);
    } else {
      LogFalha("Falha Final de Pacote ", static_cast<int>(ch), "!=0xFE");
      estado = EST_ZQX_FALHA;
    }
  }
}

void ProtocoloUPS::RecebeSEC(unsigned char ch) {
  const int n = cont_zqx++;
  buffer[n] = ch;
  if (n == 1) {
    if (ch == '0') {
      Conclui(EST_SECNACK_OK, 2);
    } else if (ch == '1') {
      Conclui(EST_SECACK_OK, 2);
    } else if (ch != 'D') {
      LogFalha("Falha SEC ", static_cast<int>(ch));
      estado = EST_SEC_FALHA;
    }
  } else if (n == CABECALHO_SEC - 1) {
    // The digits are not checked to be digits; a count that would not fit the
    // buffer is refused here instead of overrunning it.
    const int declarado =
        (buffer[2] - '0') * 100 + (buffer[3] - '0') * 10 + (buffer[4] - '0');
    if (declarado < 0 || CABECALHO_SEC + declarado > TAMANHO_BUFFER) {
      LogFalha("Falha SEC Tamanho ", declarado);
      estado = EST_SEC_FALHA;
    } else {
      comp_zqx = declarado;
    }
  } else if (n >= CABECALHO_SEC && n >= comp_zqx + CABECALHO_SEC - 1) {
    // The device's count: the frame ends when n reaches count + 4, so "^D000"
    // still takes one more byte, which becomes part of the reply.
    Conclui(EST_SECDATA_OK, n + 1);
  }
}

void ProtocoloUPS::Conclui(tagEstadoProtocoloUPS tipo, int tamanho) {
  estado = tipo;
  RespostaUPS* resposta = new RespostaUPS(tipo, buffer, tamanho);
  if (fifo == nullptr) {
    fifo = resposta;
  } else {
    fifo->AddItem(resposta);
  }
}

RespostaUPS* ProtocoloUPS::PegaResposta() {
  RespostaUPS* primeira = fifo;
  if (primeira != nullptr) fifo = primeira->Remove();
  return primeira;
}

int ProtocoloUPS::Reset() {
  estado = EST_IDLE;
  delete fifo;
  fifo = nullptr;
  return 0;
}

int ProtocoloUPS::PacoteComandoZQX1(unsigned char* pkt, unsigned char comando) {
  const unsigned char quadro[] = {INICIO_ZQX, 5, comando, 0, FIM_ZQX};
  memcpy(pkt, quadro, sizeof quadro);
  // The device's short command wants one less than the usual checksum.
  pkt[3] = static_cast<unsigned char>(ChecksumZQX(pkt, 5) - 1);
  return 5;
}

int ProtocoloUPS::PacoteComandoZQX2(unsigned char* pkt, unsigned char comando1,
                                   unsigned char comando2, unsigned char valor) {
  const unsigned char quadro[] = {INICIO_ZQX, 9, TIPO_RESPOSTA, comando1, comando2, valor, 0, 0,
                                  FIM_ZQX};
  memcpy(pkt, quadro, sizeof quadro);
  pkt[7] = ChecksumZQX(pkt, 9);
  return 9;
}

int ProtocoloUPS::PacoteGetSEC(unsigned char* pkt, const unsigned char* comando) {
  memcpy(pkt, "^P003ccc", 9);
  memcpy(pkt + 5, comando, 3);
  return 8;
}

int ProtocoloUPS::PacoteSetSEC(unsigned char* pkt, const unsigned char* comando, int numpar,
                               const unsigned char* const* parms) {
  char* texto = reinterpret_cast<char*>(pkt);
  memcpy(texto, "^Snnnccc", 9);
  memcpy(texto + 5, comando, 3);
  for (int i = 0; i < numpar; ++i) {
    if (parms[i] == nullptr) continue;
    if (i > 0) strcat(texto, ",");
    strcat(texto, reinterpret_cast<const char*>(parms[i]));
  }
  const int comprimento = static_cast<int>(strlen(texto));
  const int contados = comprimento - CABECALHO_SEC;
  texto[2] = static_cast<char>('0' + contados / 100 % 10);
  texto[3] = static_cast<char>('0' + contados / 10 % 10);
  texto[4] = static_cast<char>('0' + contados % 10);
  return comprimento;
}
