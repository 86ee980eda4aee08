#include "AcoesAjuste.h"

#include <array>

namespace {

using C = CatalogoZQX;
using Valor = AcoesAjuste::Valor;

// Resends of a setting; the reset is sent at most twice.
const int RETRIES_AJUSTE = 3;
const int RETRIES_RESET = 1;

// The "RESET" of an input's calibration is its calibration frame for no
// voltage at all (both voltage bytes 0).
int ZeraEntrada1(unsigned char* p, const Valor&) { return C::PacoteCalibraEntrada1(p, wxString()); }
int ZeraEntrada2(unsigned char* p, const Valor&) { return C::PacoteCalibraEntrada2(p, wxString()); }

}  // namespace

const AcoesAjuste::Linha& AcoesAjuste::Da(Acao acao) {
  // In the order of Acao. Frame builder for the value read, resends, pause.
  static const std::array<Linha, TOTAL_ACOES> tabela = {{
      {[](unsigned char* p, const Valor& v) { return C::PacoteModoSoftware(p, v.texto); },
       RETRIES_AJUSTE, true},
      {[](unsigned char* p, const Valor& v) { return C::PacoteModoOEM(p, v.texto); },
       RETRIES_AJUSTE, true},
      {[](unsigned char* p, const Valor& v) { return C::PacoteRedePreferencial(p, v.texto); },
       RETRIES_AJUSTE, true},
      {[](unsigned char* p, const Valor&) { return C::PacoteReset(p); },
       RETRIES_RESET, true},
      {[](unsigned char* p, const Valor& v) { return C::PacoteSubtensao120(p, v.numero); },
       RETRIES_AJUSTE, true},
      {[](unsigned char* p, const Valor& v) { return C::PacoteSobretensao120(p, v.numero); },
       RETRIES_AJUSTE, true},
      {[](unsigned char* p, const Valor& v) { return C::PacoteSubtensao220(p, v.numero); },
       RETRIES_AJUSTE, true},
      {[](unsigned char* p, const Valor& v) { return C::PacoteSobretensao220(p, v.numero); },
       RETRIES_AJUSTE, true},
      {[](unsigned char* p, const Valor& v) { return C::PacoteCalibraEntrada1(p, v.texto); },
       RETRIES_AJUSTE, true},
      {[](unsigned char* p, const Valor& v) { return C::PacoteGravaEntrada1(p, v.texto); },
       RETRIES_AJUSTE, true},
      {ZeraEntrada1, RETRIES_AJUSTE, false},
      {[](unsigned char* p, const Valor& v) { return C::PacoteCalibraEntrada2(p, v.texto); },
       RETRIES_AJUSTE, true},
      {[](unsigned char* p, const Valor& v) { return C::PacoteGravaEntrada2(p, v.texto); },
       RETRIES_AJUSTE, false},
      {ZeraEntrada2, RETRIES_AJUSTE, false},
      {[](unsigned char* p, const Valor& v) { return C::PacoteNumeroSerie(p, v.texto); },
       RETRIES_AJUSTE, false},
  }};
  return tabela[acao];
}
