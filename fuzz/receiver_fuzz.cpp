// The frame receiver fed an arbitrary byte stream. The first input byte is not
// fed: it sets how many replies may wait in the queue before they are taken
// (1 to 8, or only at the end), so taking replies between bytes is exercised
// too, and with 255 the last replies stay queued for the destructor.
//
// Invariants: RecebeByte only returns states the receiver produces; every
// completed reply is queued exactly once and comes out in order; each reply is
// 1 to 128 bytes, copies into a 128-byte buffer, has a final state as its type,
// and holds a frame that matches that type byte for byte (start byte, length,
// checksum, end byte, SEC count).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ProtocoloUPS.h"
#include "fuzz_support.h"
#include "RespostaUPS.h"

namespace {

bool EstadoProduzido(int estado) {
  switch (estado) {
    case EST_IDLE:
    case EST_RECZQX:
    case EST_RECSEC:
    case EST_ZQX_FALHA:
    case EST_SEC_FALHA:
    case EST_ZQXRESP_OK:
    case EST_ZQXDATA_OK:
    case EST_SECACK_OK:
    case EST_SECNACK_OK:
    case EST_SECDATA_OK:
    case EST_XON_OK:
    case EST_XOFF_OK:
      return true;
    default:
      return false;
  }
}

// States that queue a reply (failures queue nothing).
bool EstadoComResposta(int estado) { return EstadoProduzido(estado) && estado >= EST_ZQXRESP_OK; }

std::string Descreve(int tipo, const unsigned char* quadro, int tamanho) {
  std::string s = "type " + std::to_string(tipo) + ", " + std::to_string(tamanho) + " bytes:";
  for (int i = 0; i < tamanho; ++i) s += " " + std::to_string(quadro[i]);
  return s;
}

// The frame a reply holds agrees with the reply's type.
void ConfereQuadro(int tipo, const unsigned char* q, int n) {
  const std::string d = Descreve(tipo, q, n);
  switch (tipo) {
    case EST_ZQXRESP_OK:
    case EST_ZQXDATA_OK:
      FUZZ_CHECK(n >= 10 && n <= 60 && q[0] == 0xFF && q[1] == n && q[n - 1] == 0xFE, d);
      FUZZ_CHECK(q[2] == (tipo == EST_ZQXDATA_OK ? 'D' : 'S'), d);
      FUZZ_CHECK(q[n - 2] == ChecksumZQX(q, n), d);
      break;
    case EST_SECACK_OK:
    case EST_SECNACK_OK:
      FUZZ_CHECK(n == 2 && q[0] == '^' && q[1] == (tipo == EST_SECACK_OK ? '1' : '0'), d);
      break;
    case EST_SECDATA_OK: {
      FUZZ_CHECK(n >= 6 && q[0] == '^' && q[1] == 'D', d);
      // The count's characters are not checked to be digits, only the total.
      const int contagem = (q[2] - '0') * 100 + (q[3] - '0') * 10 + (q[4] - '0');
      FUZZ_CHECK(n == (contagem > 0 ? contagem + 5 : 6), d);
      break;
    }
    case EST_XON_OK:
    case EST_XOFF_OK:
      FUZZ_CHECK(n == 1 && q[0] == (tipo == EST_XON_OK ? 0x11 : 0x13), d);
      break;
    default:
      FUZZ_CHECK(false, d);
  }
}

// Takes every queued reply, checks it against the type RecebeByte announced
// for it, and moves `tirados` past it.
void Esvazia(ProtocoloUPS& receptor, const std::vector<int>& anunciados, size_t& tirados) {
  while (RespostaUPS* r = receptor.PegaResposta()) {
    FUZZ_CHECK(tirados < anunciados.size(), "more replies than completed states");
    const int tipo = r->PegaTipoResposta();
    FUZZ_CHECK(EstadoFinal(tipo), "type " + std::to_string(tipo) + " is not final");
    FUZZ_CHECK(tipo == anunciados[tirados], "reply " + std::to_string(tirados) + " out of order");
    const int tamanho = r->PegaTamanho();
    FUZZ_CHECK(tamanho >= 1 && tamanho <= ProtocoloUPS::TAMANHO_BUFFER,
               "length " + std::to_string(tamanho));
    // Guard bytes after the 128 a caller provides catch a copy that runs over.
    unsigned char quadro[ProtocoloUPS::TAMANHO_BUFFER + 16];
    std::memset(quadro, 0xA5, sizeof quadro);
    FUZZ_CHECK(r->PegaPacote(quadro) == tamanho, "PegaPacote count");
    for (size_t i = ProtocoloUPS::TAMANHO_BUFFER; i < sizeof quadro; ++i)
      FUZZ_CHECK(quadro[i] == 0xA5, "PegaPacote wrote past 128 bytes");
    ConfereQuadro(tipo, quadro, tamanho);
    delete r;
    ++tirados;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  if (tamanho == 0) return 0;
  // 0 takes replies only at the end; 1 to 8 once that many wait.
  const size_t lote = dados[0] % 9;
  ProtocoloUPS receptor;
  // Types announced by RecebeByte, in order, and how many were taken.
  std::vector<int> anunciados;
  size_t tirados = 0;
  for (size_t i = 1; i < tamanho; ++i) {
    const int estado = receptor.RecebeByte(dados[i]);
    FUZZ_CHECK(EstadoProduzido(estado), "state " + std::to_string(estado));
    if (EstadoComResposta(estado)) anunciados.push_back(estado);
    if (lote != 0 && anunciados.size() - tirados >= lote) Esvazia(receptor, anunciados, tirados);
  }
  // Leave some replies queued now and then: the receiver must free them.
  if (dados[0] == 255) return 0;
  Esvazia(receptor, anunciados, tirados);
  FUZZ_CHECK(tirados == anunciados.size(), "took " + std::to_string(tirados) + " of " +
                                               std::to_string(anunciados.size()) +
                                               " completed replies");
  return 0;
}
