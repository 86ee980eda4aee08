/*
 * Looks up a setting by name, reads its typed value, and later tells whether a status record or a
 * measurement shows that value. Le picks the row of LINHAS, and LeValor fills valor for the
 * action, pedido as display text, and esperado or serie for the comparison. The other methods
 * dereference the chosen row, so Le has to return AJUSTE_OK before Acao, Rotulo, Como or Confere
 * is called. Como tells which Confere overload suits the setting.
 */
#include "PedidoAjuste.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>

#include "Medicoes.h"
#include "RegistroStatus.h"
#include "TextoNumerico.h"

namespace {

using A = AcoesAjuste;
using R = RegistroStatus;

// The kinds of value a setting takes.
enum Tipo {
  CHAVE,   // "ativar" or "desativar"
  REDE,    // "1" or "2"
  LIMIAR,  // whole volts, one byte
  TENSAO,  // volts with at most one decimal
  SERIE,   // the serial-number entry
  NENHUM,  // no value
};

// What each kind accepts, in the words of the help text and the errors.
const char* DescricaoTipo(Tipo tipo) {
  switch (tipo) {
    case CHAVE: return "ativar ou desativar";
    case REDE: return "1 ou 2 (REDE 1 ou REDE 2)";
    case LIMIAR: return "volts, um número inteiro de 0 a 255";
    case TENSAO: return "volts de 0 a 255.9 (ponto decimal, no máximo uma casa)";
    case SERIE: return "14 ou 20 caracteres, como NS12.34.567890123456";
    case NENHUM: break;
  }
  return "sem valor";
}

// The highest voltage the calibration frame carries as volts and tenths.
const int MAIOR_TENSAO_DECIMOS = 2559;
// Where the serial number's 16 bytes sit in its frame.
const int INICIO_SERIE_QUADRO = 4;

std::string Minusculas(std::string texto) {
  std::transform(texto.begin(), texto.end(), texto.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return texto;
}

// An empty text is refused too, and so are signs and blanks; LeTensao and LeByte rely on this
// before calling std::stoi.
bool SoDigitos(const std::string& texto) {
  return !texto.empty() &&
         std::all_of(texto.begin(), texto.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "127" or "127.3" into tenths of a volt (1270, 1273), at most 255.9 V.
bool LeTensao(const std::string& texto, int* decimos) {
  const std::string::size_type ponto = texto.find('.');
  const std::string inteiro = texto.substr(0, ponto);
  const std::string decimal = ponto == std::string::npos ? "0" : texto.substr(ponto + 1);
  // Checked before std::stoi, which then gets one to three digits. "127." and ".5" fail for their
  // empty half, "12.34" for its second decimal; "300" passes here but gives 3000 tenths and fails
  // the limit below.
  if (!SoDigitos(inteiro) || inteiro.size() > 3 || !SoDigitos(decimal) || decimal.size() != 1) {
    return false;
  }
  *decimos = std::stoi(inteiro) * 10 + (decimal[0] - '0');
  return *decimos <= MAIOR_TENSAO_DECIMOS;
}

wxString Latin1(const std::string& bytes) { return wxString(bytes.c_str(), wxConvISO8859_1); }

}  // namespace

struct PedidoAjuste::Linha {
  const char* nome;
  A::Acao acao;
  Tipo tipo;
  // CHAVE and REDE: the flag that shows the setting; LIMIAR: the threshold's
  // index in the record; TENSAO: the input, 1 or 2.
  int parametro;
  // CHAVE and REDE: the record's text for the flag.
  wxString (R::*textoFlag)() const;
  const wchar_t* rotulo;
};

namespace {

// A CHAVE or REDE row needs both its flag and its textoFlag, because Confere calls that pointer
// without testing it. The other kinds leave it null.
const PedidoAjuste::Linha LINHAS[] = {
    {"modo-software", A::MODO_SOFTWARE, CHAVE, R::FLAG_MODO_SOFTWARE, &R::TextoModoSoftware,
     L"MODO SOFTWARE"},
    {"modo-oem", A::MODO_OEM, CHAVE, R::FLAG_MODO_OEM, &R::TextoModoOEM, L"MODO OEM"},
    {"rede-preferencial", A::REDE_PREFERENCIAL, REDE, R::FLAG_REDE_2, &R::TextoRedePreferencial,
     L"REDE PREFERENCIAL"},
    {"reset", A::RESET, NENHUM, 0, nullptr, L"RESET"},
    {"subtensao-120", A::SUBTENSAO_120, LIMIAR, 0, nullptr, L"SUBTENSÃO EM 120V"},
    {"sobretensao-120", A::SOBRETENSAO_120, LIMIAR, 1, nullptr, L"SOBRETENSÃO EM 120V"},
    {"subtensao-220", A::SUBTENSAO_220, LIMIAR, 2, nullptr, L"SUBTENSÃO EM 220V"},
    {"sobretensao-220", A::SOBRETENSAO_220, LIMIAR, 3, nullptr, L"SOBRETENSÃO EM 220V"},
    {"calibra-entrada-1", A::CALIBRA_ENTRADA_1, TENSAO, 1, nullptr, L"TENSÃO DE ENTRADA 1"},
    {"grava-entrada-1", A::GRAVA_ENTRADA_1, TENSAO, 1, nullptr,
     L"GRAVAR AJUSTE DA TENSÃO DE ENTRADA 1"},
    {"reset-entrada-1", A::ZERA_ENTRADA_1, NENHUM, 0, nullptr, L"RESET DA TENSÃO DE ENTRADA 1"},
    {"calibra-entrada-2", A::CALIBRA_ENTRADA_2, TENSAO, 2, nullptr, L"TENSÃO DE ENTRADA 2"},
    {"grava-entrada-2", A::GRAVA_ENTRADA_2, TENSAO, 2, nullptr,
     L"GRAVAR AJUSTE DA TENSÃO DE ENTRADA 2"},
    {"reset-entrada-2", A::ZERA_ENTRADA_2, NENHUM, 0, nullptr, L"RESET DA TENSÃO DE ENTRADA 2"},
    {"numero-serie", A::NUMERO_SERIE, SERIE, 0, nullptr, L"SERIAL"},
};
// Compares counts: a row added or removed without TOTAL_ACOES changing stops the build.
static_assert(std::size(LINHAS) == A::TOTAL_ACOES, "every setting action has one name");

}  // namespace

const PedidoAjuste::Linha* PedidoAjuste::Procura(const std::string& nome) {
  for (const Linha& l : LINHAS) {
    if (nome == l.nome) return &l;
  }
  return nullptr;
}

int PedidoAjuste::Le(const std::string& nome, const std::string& texto, std::string* erro) {
  linha = Procura(nome);
  if (linha == nullptr) {
    *erro = "ajuste desconhecido \"" + nome + "\"; os ajustes são:\n" + Lista();
    return AJUSTE_DESCONHECIDO;
  }
  return LeValor(texto, erro) ? AJUSTE_OK : VALOR_INVALIDO;
}

bool PedidoAjuste::LeValor(const std::string& texto, std::string* erro) {
  const std::string aceito = DescricaoTipo(linha->tipo);
  const std::string nome = linha->nome;
  if (linha->tipo == NENHUM) {
    if (!texto.empty()) *erro = "o ajuste " + nome + " não leva valor (recebeu \"" + texto + "\")";
    return texto.empty();
  }
  // Also protects minusculo.back() below, which is undefined on an empty string.
  if (texto.empty()) {
    *erro = "o ajuste " + nome + " precisa de um valor: " + aceito;
    return false;
  }
  // The cases below may fill the fields even for a bad text; only the result tells whether they
  // can be used.
  bool valido = false;
  const std::string minusculo = Minusculas(texto);
  switch (linha->tipo) {
    case CHAVE:
      valido = minusculo == "ativar" || minusculo == "desativar";
      esperado = minusculo == "ativar";
      valor = AcoesAjuste::Valor(wxString(esperado ? L"ATIVAR" : L"DESATIVAR"));
      pedido = valor.texto;
      break;
    case REDE:
      valido =
          minusculo == "1" || minusculo == "2" || minusculo == "rede 1" || minusculo == "rede 2";
      // The last character settles both spellings: "2" and "rede 2" give 1, which Confere matches
      // against FLAG_REDE_2 being set.
      esperado = minusculo.back() == '2';
      valor = AcoesAjuste::Valor(wxString(esperado ? L"REDE 2" : L"REDE 1"));
      pedido = valor.texto;
      break;
    case LIMIAR:
      valido = LeByte(texto, &esperado);
      valor = AcoesAjuste::Valor(esperado);
      pedido = wxString::Format(L"%d", esperado);
      break;
    case TENSAO:
      valido = LeTensao(texto, &esperado);
      valor = AcoesAjuste::Valor(wxString::FromAscii(texto.c_str()));
      // esperado is in tenths: "127" gives 1270 and shows as "127.0 V", while valor keeps the text
      // as typed.
      pedido = wxString::Format(L"%d.%d V", esperado / 10, esperado % 10);
      break;
    case SERIE: {
      // The serial frame's own builder decides which entries make a frame, and
      // the bytes it puts there are what the record must give back.
      valor = AcoesAjuste::Valor(wxString::FromUTF8(texto.c_str()));
      unsigned char quadro[AcoesAjuste::TAM_MAXIMO] = {};
      valido = AcoesAjuste::Da(A::NUMERO_SERIE).monta(quadro, valor) > 0;
      const char* bytes = reinterpret_cast<const char*>(quadro + INICIO_SERIE_QUADRO);
      // Ends at the first zero byte or at the field's full length, so a shorter serial is compared
      // without the zeros after it.
      serie.assign(bytes, strnlen(bytes, R::TAMANHO_NUMERO_SERIE));
      pedido = Latin1(serie);
      break;
    }
    case NENHUM: break;
  }
  if (!valido) *erro = "valor inválido para " + nome + ": \"" + texto + "\" (" + aceito + ")";
  return valido;
}

AcoesAjuste::Acao PedidoAjuste::Acao() const { return linha->acao; }

wxString PedidoAjuste::Rotulo() const { return linha->rotulo; }

PedidoAjuste::Conferencia PedidoAjuste::Como() const {
  switch (linha->tipo) {
    case TENSAO: return PELA_MEDICAO;
    case NENHUM: return SEM_CONFERENCIA;
    default: return PELO_REGISTRO;
  }
}

// *mantido gets the record's own value whether or not it matches. TENSAO and NENHUM return false
// and leave it untouched.
bool PedidoAjuste::Confere(const RegistroStatus& registro, wxString* mantido) const {
  switch (linha->tipo) {
    case CHAVE:
    case REDE:
      *mantido = (registro.*(linha->textoFlag))();
      // The mask leaves the flag's bit value, which need not be 1, so both sides are reduced to
      // true or false before comparing.
      return ((registro.Flags() & linha->parametro) != 0) == (esperado != 0);
    case LIMIAR:
      *mantido = wxString::Format(L"%d", registro.Limiar(linha->parametro));
      return registro.Limiar(linha->parametro) == esperado;
    case SERIE: *mantido = Latin1(registro.NumeroSerie()); return serie == registro.NumeroSerie();
    default: return false;
  }
}

// Meant for TENSAO rows, where parametro is the input number; in the other rows it is a flag, an
// index or 0.
bool PedidoAjuste::Confere(const Medicoes& medicoes, wxString* lido) const {
  const double decimos = linha->parametro == 1 ? medicoes.V1() : medicoes.V2();
  *lido = TextoNumerico::FormataG(decimos / 10) + L" V";
  // Both sides are in tenths of a volt, hence the tolerance times 10. With 127.3 V asked and 127.0
  // V read, 1270 against 1273 leaves a gap of 3; a gap equal to the tolerance passes.
  return std::fabs(decimos - esperado) <= TOLERANCIA_CALIBRACAO * 10;
}

bool PedidoAjuste::LeByte(const std::string& texto, int* valor) {
  // The length limit keeps std::stoi from overflowing. "007" reads as 7; "256" is stored in *valor
  // before it is refused, so the number counts only when the result is true.
  if (!SoDigitos(texto) || texto.size() > 3) return false;
  *valor = std::stoi(texto);
  return *valor <= 255;
}

std::string PedidoAjuste::Lista() {
  std::string texto;
  for (const Linha& l : LINHAS) {
    std::string nome = l.nome;
    // Pads the names into a column; the longest have 17 characters, and one over 20 would be cut.
    nome.resize(20, ' ');
    texto += "  " + nome + DescricaoTipo(l.tipo) + "\n";
  }
  return texto;
}
