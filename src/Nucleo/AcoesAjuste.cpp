/*
 * Keeps one constant table that ties each device setting to its limits, the function that builds
 * its frame and the way its answer is judged, and answers questions about a row from that data
 * alone. A caller takes a row from Da or Todas, asks Recusa whether the value may go out, and has
 * the row's monta fill the frame. When the status record comes back, Confere compares it with the
 * same value. The functions pick their behaviour by the row's tipo, so a new type needs its own
 * branch in Itens, Recusa and Confere. Nothing is remembered between calls.
 */
#include "AcoesAjuste.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

using A = AcoesAjuste;
using C = CatalogoZQX;
using R = RegistroStatus;
using Valor = AcoesAjuste::Valor;

// Resends of a setting; the reset is sent at most twice.
constexpr int RETRIES_AJUSTE = 3;
constexpr int RETRIES_RESET = 1;
// The values a threshold's byte and a calibration's volts and tenths carry.
constexpr int MAIOR_LIMIAR = 255;
// 255 whole volts, the most one byte holds, plus 9 tenths: 255 * 10 + 9.
constexpr int MAIOR_TENSAO_DECIMOS = 2559;

// Where the serial number's 16 bytes sit in its frame.
constexpr int INICIO_SERIE_QUADRO = 4;

// Tenths of a volt as the messages write them: "255.9", and "0" for a whole 0.
wxString Decimal(int decimos) {
  // Integer division and remainder keep the text exact: 1275 gives "127" and then ".5", while 1270
  // stays "127".
  wxString texto = wxString::Format(L"%d", decimos / 10);
  if (decimos % 10 != 0) texto += wxString::Format(L".%d", decimos % 10);
  return texto;
}

// The tenths of a calibration text as its frame takes them (volts and tenths
// truncated toward zero), in `*decimos`; false for a voltage no int holds.
bool DecimosDoTexto(const wxString& texto, int* decimos) {
  const double v = C::LeTensao(texto);
  // Written as a negated "less than" because every comparison with NaN is false. The bound also
  // keeps v * 10 under 1e7, so the cast to int below cannot overflow.
  if (!(std::fabs(v) < 1e6)) return false;  // NaN too
  *decimos = static_cast<int>(std::trunc(v * 10.0));
  // Truncating, not rounding, decides the upper edge: 255.99 V becomes 2559 and is still in range,
  // 256 V becomes 2560 and is not.
  return true;
}

// The "RESET" of an input's calibration is its calibration frame for no
// voltage at all (both voltage bytes 0).
int ZeraEntrada1(unsigned char* p, const Valor&) { return C::PacoteCalibraEntrada1(p, wxString()); }
// The caller's Valor is ignored, so a reset builds the same frame whatever is passed.
int ZeraEntrada2(unsigned char* p, const Valor&) { return C::PacoteCalibraEntrada2(p, wxString()); }

// Setting, label, zqx's title, zqx's name; type, limits; frame, resends,
// pause; confirmation, flag or index or input, record's text.
constexpr A::Linha TABELA[] = {
    {A::MODO_SOFTWARE, L"MODO SOFTWARE", nullptr, "modo-software",
     A::CHAVE, 0, 1,
     [](unsigned char* p, const Valor& v) { return C::PacoteModoSoftware(p, v.texto); },
     RETRIES_AJUSTE, true,
     A::PELO_REGISTRO, R::FLAG_MODO_SOFTWARE, &R::TextoModoSoftware},
    {A::MODO_OEM, L"MODO OEM", nullptr, "modo-oem",
     A::CHAVE, 0, 1,
     [](unsigned char* p, const Valor& v) { return C::PacoteModoOEM(p, v.texto); },
     RETRIES_AJUSTE, true,
     A::PELO_REGISTRO, R::FLAG_MODO_OEM, &R::TextoModoOEM},
    {A::REDE_PREFERENCIAL, L"REDE PREFERENCIAL", nullptr, "rede-preferencial",
     A::REDE, 0, 1,
     [](unsigned char* p, const Valor& v) { return C::PacoteRedePreferencial(p, v.texto); },
     RETRIES_AJUSTE, true,
     A::PELO_REGISTRO, R::FLAG_REDE_2, &R::TextoRedePreferencial},
    {A::RESET, L"RESET", nullptr, "reset",
     A::NENHUM, 0, 0,
     [](unsigned char* p, const Valor&) { return C::PacoteReset(p); },
     RETRIES_RESET, true,
     A::SEM_CONFERENCIA, R::FLAG_RESET, &R::TextoReset},
    {A::SUBTENSAO_120, L"SUBTENSÃO EM 120V", nullptr, "subtensao-120",
     A::LIMIAR, 0, MAIOR_LIMIAR,
     [](unsigned char* p, const Valor& v) { return C::PacoteSubtensao120(p, v.numero); },
     RETRIES_AJUSTE, true,
     A::PELO_REGISTRO, 0, nullptr},
    {A::SOBRETENSAO_120, L"SOBRETENSÃO EM 120V", nullptr, "sobretensao-120",
     A::LIMIAR, 0, MAIOR_LIMIAR,
     [](unsigned char* p, const Valor& v) { return C::PacoteSobretensao120(p, v.numero); },
     RETRIES_AJUSTE, true,
     A::PELO_REGISTRO, 1, nullptr},
    {A::SUBTENSAO_220, L"SUBTENSÃO EM 220V", nullptr, "subtensao-220",
     A::LIMIAR, 0, MAIOR_LIMIAR,
     [](unsigned char* p, const Valor& v) { return C::PacoteSubtensao220(p, v.numero); },
     RETRIES_AJUSTE, true,
     A::PELO_REGISTRO, 2, nullptr},
    {A::SOBRETENSAO_220, L"SOBRETENSÃO EM 220V", nullptr, "sobretensao-220",
     A::LIMIAR, 0, MAIOR_LIMIAR,
     [](unsigned char* p, const Valor& v) { return C::PacoteSobretensao220(p, v.numero); },
     RETRIES_AJUSTE, true,
     A::PELO_REGISTRO, 3, nullptr},
    {A::CALIBRA_ENTRADA_1, L"TENSÃO DE ENTRADA 1", nullptr, "calibra-entrada-1",
     A::TENSAO, 0, MAIOR_TENSAO_DECIMOS,
     [](unsigned char* p, const Valor& v) { return C::PacoteCalibraEntrada1(p, v.texto); },
     RETRIES_AJUSTE, true,
     A::PELA_MEDICAO, 1, nullptr},
    {A::GRAVA_ENTRADA_1, L"GRAVAR AJUSTE DA TENSÃO DE ENTRADA 1", nullptr, "grava-entrada-1",
     A::TENSAO, 0, MAIOR_TENSAO_DECIMOS,
     [](unsigned char* p, const Valor& v) { return C::PacoteGravaEntrada1(p, v.texto); },
     RETRIES_AJUSTE, true,
     A::PELA_MEDICAO, 1, nullptr},
    {A::ZERA_ENTRADA_1, L"RESET", L"RESET DA TENSÃO DE ENTRADA 1", "reset-entrada-1",
     A::NENHUM, 0, 0,
     ZeraEntrada1, RETRIES_AJUSTE, false,
     A::SEM_CONFERENCIA, 0, nullptr},
    {A::CALIBRA_ENTRADA_2, L"TENSÃO DE ENTRADA 2", nullptr, "calibra-entrada-2",
     A::TENSAO, 0, MAIOR_TENSAO_DECIMOS,
     [](unsigned char* p, const Valor& v) { return C::PacoteCalibraEntrada2(p, v.texto); },
     RETRIES_AJUSTE, true,
     A::PELA_MEDICAO, 2, nullptr},
    {A::GRAVA_ENTRADA_2, L"GRAVAR AJUSTE DA TENSÃO DE ENTRADA 2", nullptr, "grava-entrada-2",
     A::TENSAO, 0, MAIOR_TENSAO_DECIMOS,
     [](unsigned char* p, const Valor& v) { return C::PacoteGravaEntrada2(p, v.texto); },
     RETRIES_AJUSTE, false,
     A::PELA_MEDICAO, 2, nullptr},
    {A::ZERA_ENTRADA_2, L"RESET", L"RESET DA TENSÃO DE ENTRADA 2", "reset-entrada-2",
     A::NENHUM, 0, 0,
     ZeraEntrada2, RETRIES_AJUSTE, false,
     A::SEM_CONFERENCIA, 0, nullptr},
    {A::NUMERO_SERIE, L"SERIAL", nullptr, "numero-serie",
     A::SERIE, 0, 0,
     [](unsigned char* p, const Valor& v) { return C::PacoteNumeroSerie(p, v.texto); },
     RETRIES_AJUSTE, false,
     A::PELO_REGISTRO, 0, nullptr},
};

// A forgotten row fails the build, and so does a row out of place.
static_assert(A::UmaFileiraPorAcao(TABELA), "one row per setting, in the order of Acao");

// The items of a switch.
wxArrayString ItensDe(const char* const (&itens)[2]) {
  wxArrayString lista;
  for (const char* item : itens) lista.Add(wxString::FromUTF8(item));
  return lista;
}

}  // namespace

// A plain index is enough because the static_assert ties each row's position to its Acao; the
// argument itself is not checked here.
const AcoesAjuste::Linha& AcoesAjuste::Da(Acao acao) { return TABELA[acao]; }

// The vector is a copy made on the first call, so its rows are not the same objects as those Da
// returns: compare rows by `acao`, not by address.
const std::vector<AcoesAjuste::Linha>& AcoesAjuste::Todas() {
  static const std::vector<Linha> todas(std::begin(TABELA), std::end(TABELA));
  return todas;
}

wxString AcoesAjuste::Titulo(const Linha& linha) {
  return linha.titulo != nullptr ? linha.titulo : linha.rotulo;
}

// The order of the items matters beyond display: Confere takes item 0 as the "off" choice.
wxArrayString AcoesAjuste::Itens(const Linha& linha) {
  if (linha.tipo == CHAVE) return ItensDe(C::ITENS_MODO);
  if (linha.tipo == REDE) return ItensDe(C::ITENS_REDE);
  return wxArrayString();
}

// Both ends are accepted. The unit is the row's own, so a voltage must be turned into tenths
// first: 127.5 V is passed as 1275.
bool AcoesAjuste::NaFaixa(const Linha& linha, int valor) {
  return valor >= linha.minimo && valor <= linha.maximo;
}

wxString AcoesAjuste::Faixa(const Linha& linha) {
  if (linha.tipo == TENSAO) return Decimal(linha.minimo) + " a " + Decimal(linha.maximo) + " V";
  return wxString::Format(L"%d a %d", linha.minimo, linha.maximo);
}

wxString AcoesAjuste::Recusa(const Linha& linha, const Valor& valor) {
  wxString texto;
  if (linha.tipo == LIMIAR) {
    if (NaFaixa(linha, valor.numero)) return wxString();
    texto = wxString::Format(L"%d", valor.numero);
  } else if (linha.tipo == TENSAO) {
    int decimos = 0;
    // The conversion must succeed before its result is tested; a voltage too large for it is
    // refused like one outside the limits.
    if (DecimosDoTexto(valor.texto, &decimos) && NaFaixa(linha, decimos)) return wxString();
    texto = valor.texto;
  } else {
    // Switches, serial numbers and resets are not judged here. Their rows have no meaningful
    // limits for a number, and an unusable serial entry shows up as a zero length from monta.
    return wxString();
  }
  return ForaDaFaixa(linha, texto);
}

wxString AcoesAjuste::ForaDaFaixa(const Linha& linha, const wxString& texto) {
  // The accented pieces go through FromUTF8 so that they do not depend on the locale's conversion
  // of narrow strings.
  return Titulo(linha) + " = " + texto + wxString::FromUTF8(" está fora da faixa aceita (") +
         Faixa(linha) + wxString::FromUTF8("): nada foi enviado.");
}

// Builds the real frame and reads the serial back from it, so the comparison in Confere follows
// whatever conversion the frame builder applies to the typed text.
std::string AcoesAjuste::SerieDoQuadro(const Valor& valor) {
  unsigned char quadro[TAM_MAXIMO] = {};
  if (Da(NUMERO_SERIE).monta(quadro, valor) == 0) return std::string();
  const char* bytes = reinterpret_cast<const char*>(quadro + INICIO_SERIE_QUADRO);
  // The length is bounded because a serial that fills its whole field has no terminating zero.
  return std::string(bytes, strnlen(bytes, R::TAMANHO_NUMERO_SERIE));
}

bool AcoesAjuste::Confere(const Linha& linha, const Valor& valor, const RegistroStatus& registro,
                          wxString* mantido) {
  // The choice goes by `tipo`, not by `conferencia`. `*mantido` is filled before the comparison,
  // so the caller can show what the device kept even when the result is false.
  switch (linha.tipo) {
    case CHAVE:
    case REDE: {
      const wxArrayString itens = Itens(linha);
      *mantido = (registro.*(linha.textoRegistro))();
      // Both sides become booleans before they are compared. With the second item asked and the
      // flag set, true == true confirms it; with the first item asked and the flag still set, true
      // == false does not.
      return ((registro.Flags() & linha.indicador) != 0) == (valor.texto != itens[0]);
    }
    case LIMIAR:
      *mantido = wxString::Format(L"%d", registro.Limiar(linha.indicador));
      return registro.Limiar(linha.indicador) == valor.numero;
    case SERIE:
      *mantido = wxString(registro.NumeroSerie(), wxConvISO8859_1);
      // Compares raw bytes, not the converted text put in `*mantido`.
      return SerieDoQuadro(valor) == registro.NumeroSerie();
    // Calibrations and resets end here with `*mantido` untouched; false then means that the record
    // cannot tell, not that the device refused.
    default: return false;
  }
}
