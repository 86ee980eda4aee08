/*
 * Cuts the incoming bytes into frames with a state machine driven by bytes and by silence. Recebe
 * first lets Avanca close whatever timed out, then passes the byte to the handler of the current
 * state. The frame being read grows in `atual` until it reaches `esperado`, while stray bytes
 * gather in `lixo`; both leave as entries in `concluidos`. ProximoPrazo tells the caller when
 * Avanca is next due if no byte comes.
 */
#include "ReceptorQuadros.h"

#include "FormatoZQX.h"

namespace zqxsim {

namespace {
constexpr uint8_t kCircunflexo = 0x5E;
// A SEC frame's header: "^", the letter, three digits.
constexpr size_t kCabecalhoSEC = 5;

bool EhDigito(uint8_t b) { return b >= '0' && b <= '9'; }
}  // namespace

void ReceptorQuadros::Recebe(uint8_t b, Instante t, std::vector<Quadro>& concluidos) {
  // Must run before `ultimoByte` changes, since the silence is measured from the previous byte.
  Avanca(t, concluidos);
  ultimoByte = t;
  switch (estado) {
    case Estado::OCIOSO:
      RecebeOcioso(b, concluidos);
      return;
    case Estado::ZQX:
      RecebeZQX(b, concluidos);
      return;
    case Estado::CIRCUNFLEXO:
      if (b == 'P' || b == 'S') {
        atual.push_back(b);
        estado = Estado::SEC_CABECALHO;
        return;
      }
      // The caret stood alone, so this byte is handled as a fresh one: 5E 5E gives one PAUSA and
      // leaves the second caret pending.
      Conclui(TipoQuadro::PAUSA, concluidos);
      RecebeOcioso(b, concluidos);
      return;
    case Estado::SEC_CABECALHO:
      RecebeSecCabecalho(b, concluidos);
      return;
    case Estado::SEC_DADOS:
      atual.push_back(b);
      if (atual.size() == esperado) Conclui(TipoQuadro::SEC, concluidos);
      return;
  }
}

void ReceptorQuadros::RecebeOcioso(uint8_t b, std::vector<Quadro>& concluidos) {
  if (b != kInicioZQX && b != kCircunflexo) {
    lixo.push_back(b);
    return;
  }
  // Stray bytes leave as one frame before the new one starts, which keeps the order of arrival.
  DescartaLixo(concluidos);
  atual.assign(1, b);
  estado = b == kInicioZQX ? Estado::ZQX : Estado::CIRCUNFLEXO;
}

void ReceptorQuadros::RecebeZQX(uint8_t b, std::vector<Quadro>& concluidos) {
  atual.push_back(b);
  if (atual.size() == 2) {
    // The length counts the whole frame, start and length bytes included, as it is compared with
    // the size of `atual`.
    if (b < 5 || b > kMaiorQuadroZQX) {
      Conclui(TipoQuadro::INVALIDO, concluidos);
      return;
    }
    esperado = b;
    return;
  }
  if (atual.size() == esperado)
    Conclui(QuadroZQXIntegro(atual) ? TipoQuadro::ZQX : TipoQuadro::INVALIDO, concluidos);
}

void ReceptorQuadros::RecebeSecCabecalho(uint8_t b, std::vector<Quadro>& concluidos) {
  atual.push_back(b);
  if (!EhDigito(b)) {
    Conclui(TipoQuadro::INVALIDO, concluidos);
    return;
  }
  if (atual.size() < kCabecalhoSEC) return;
  // "^P012" gives n = 12 and a total of 5 + 12 = 17 bytes.
  const size_t n = (atual[2] - '0') * 100 + (atual[3] - '0') * 10 + (atual[4] - '0');
  esperado = kCabecalhoSEC + n;
  // Has to end here: SEC_DADOS compares sizes only after adding a byte, so an empty frame would
  // never match.
  if (n == 0) {
    Conclui(TipoQuadro::SEC, concluidos);
    return;
  }
  estado = Estado::SEC_DADOS;
}

void ReceptorQuadros::Avanca(Instante t, std::vector<Quadro>& concluidos) {
  const auto silencio = t - ultimoByte;
  if (estado == Estado::CIRCUNFLEXO && silencio >= kSilencioPausa) {
    Conclui(TipoQuadro::PAUSA, concluidos);
  } else if (estado != Estado::OCIOSO && silencio >= kSilencioQuadro) {
    Conclui(TipoQuadro::INVALIDO, concluidos);
  }
  if (estado == Estado::OCIOSO && silencio >= kSilencioQuadro) DescartaLixo(concluidos);
}

// Mirrors the conditions of Avanca; a change to one needs the same change in the other.
std::optional<Instante> ReceptorQuadros::ProximoPrazo() const {
  if (estado == Estado::CIRCUNFLEXO) return ultimoByte + kSilencioPausa;
  if (estado != Estado::OCIOSO || !lixo.empty()) return ultimoByte + kSilencioQuadro;
  return std::nullopt;
}

void ReceptorQuadros::Reinicia() {
  estado = Estado::OCIOSO;
  atual.clear();
  lixo.clear();
}

void ReceptorQuadros::Conclui(TipoQuadro tipo, std::vector<Quadro>& concluidos) {
  Quadro q;
  q.tipo = tipo;
  // The swap also leaves `atual` empty for the next frame.
  q.bytes.swap(atual);
  concluidos.push_back(std::move(q));
  estado = Estado::OCIOSO;
}

void ReceptorQuadros::DescartaLixo(std::vector<Quadro>& concluidos) {
  if (lixo.empty()) return;
  // Keeps the default type, INVALIDO.
  Quadro q;
  q.bytes.swap(lixo);
  concluidos.push_back(std::move(q));
}

}  // namespace zqxsim
