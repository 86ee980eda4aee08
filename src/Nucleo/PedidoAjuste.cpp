/*
 * Turns a setting's name and typed value into a checked request, and afterwards judges the
 * device's answer against it. Le finds the setting's row, then LeValor fills valor, pedido,
 * argumento and esperado according to the row's type. The instance methods that report or confirm
 * the request read that state, so they need a Le that found a row. The static variants take a row
 * and a value directly and go through the same private helpers, which keeps wording and tolerance
 * equal on both routes. Calibration voltages are compared in tenths of a volt, the unit of the
 * measurement records.
 */
#include "PedidoAjuste.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Medicoes.h"
#include "RegistroStatus.h"
#include "TextoNumerico.h"

namespace {

using A = AcoesAjuste;

// What a setting accepts, in the words of the help text and the errors.
std::string DescricaoTipo(const A::Linha& linha) {
  switch (linha.tipo) {
    case A::CHAVE: return "ativar ou desativar";
    case A::REDE: return "1 ou 2 (REDE 1 ou REDE 2)";
    case A::LIMIAR: return "volts, um número inteiro de " + A::Faixa(linha).utf8_string();
    case A::TENSAO:
      return "volts de " + A::Faixa(linha).utf8_string() + " (ponto decimal, no máximo uma casa)";
    case A::SERIE:
      return "14, 16 ou 20 caracteres ASCII, como NS12.34.567890123456";
    case A::NENHUM: break;
  }
  return "sem valor";
}

std::string Minusculas(std::string texto) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // the bytes of accented UTF-8 letters are where char is signed.
  std::transform(texto.begin(), texto.end(), texto.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return texto;
}

bool SoDigitos(const std::string& texto) {
  // The explicit empty test is needed because all_of is true for an empty range; callers rely on a
  // true result meaning std::stoi finds at least one digit.
  return !texto.empty() &&
         std::all_of(texto.begin(), texto.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "127" or "127.3" (digits, at most one decimal after a point, nothing else)
// into tenths of a volt (1270, 1273). The window reads its boxes more
// leniently (CatalogoZQX::LeTensao); zqx refuses what it would have to guess.
bool LeDecimos(const std::string& texto, int* decimos) {
  // Without a point, ponto is npos, so substr takes the whole text and the decimal defaults to
  // "0". "127." and ".5" fail on an empty part, "1.2.3" because "2.3" is not all digits, and
  // "127.35" on its second decimal.
  const std::string::size_type ponto = texto.find('.');
  const std::string inteiro = texto.substr(0, ponto);
  const std::string decimal = ponto == std::string::npos ? "0" : texto.substr(ponto + 1);
  // Three digits before the point bound the result at 9999 tenths, well within an int; the
  // setting's own range is left to A::NaFaixa.
  if (!SoDigitos(inteiro) || inteiro.size() > 3 || !SoDigitos(decimal) || decimal.size() != 1) {
    return false;
  }
  *decimos = std::stoi(inteiro) * 10 + (decimal[0] - '0');
  return true;
}

// ISO 8859-1 maps each byte to one character, so unlike a UTF-8 conversion it cannot fail on odd
// bytes. Through c_str the text ends at the first zero byte.
wxString Latin1(const std::string& bytes) { return wxString(bytes.c_str(), wxConvISO8859_1); }

// A switch and the preferred network as Le takes them.
std::string ArgumentoChave(bool ligada) { return ligada ? "ativar" : "desativar"; }
std::string ArgumentoRede(bool rede2) { return rede2 ? "2" : "1"; }

}  // namespace

// The match is exact and case-sensitive. The pointer returned is kept in linha, so the row must
// outlive the request.
const A::Linha* PedidoAjuste::Procura(const std::string& nome) {
  for (const A::Linha& l : A::Todas()) {
    if (nome == l.nome) return &l;
  }
  return nullptr;
}

PedidoAjuste::Resultado PedidoAjuste::Le(const std::string& nome, const std::string& texto, std::string* erro) {
  // Assigned before the check, so an unknown name leaves linha null; the accessors dereference it
  // without testing, so call them only when Le found the setting.
  linha = Procura(nome);
  if (linha == nullptr) {
    *erro = "ajuste desconhecido \"" + nome + "\"; os ajustes são:\n" + Lista();
    return Resultado::AJUSTE_DESCONHECIDO;
  }
  return LeValor(texto, erro) ? Resultado::AJUSTE_OK : Resultado::VALOR_INVALIDO;
}

bool PedidoAjuste::LeValor(const std::string& texto, std::string* erro) {
  const std::string aceito = DescricaoTipo(*linha);
  const std::string nome = linha->nome;
  // A setting without a value leaves pedido as it was, empty in a new object, and that emptiness
  // is what makes FraseSemResposta choose its wording without a value.
  if (linha->tipo == A::NENHUM) {
    if (!texto.empty()) *erro = "o ajuste " + nome + " não leva valor (recebeu \"" + texto + "\")";
    return texto.empty();
  }
  // This must come before the switch: the REDE case calls back() on the text, which is undefined
  // for an empty string.
  if (texto.empty()) {
    *erro = "o ajuste " + nome + " precisa de um valor: " + aceito;
    return false;
  }
  bool valido = false;
  // The typed text stands as argumento for calibrations and serials. The other types replace it
  // below with one fixed spelling, so "ATIVAR" is kept as "ativar" and "007" as "7".
  argumento = texto;
  const std::string minusculo = Minusculas(texto);
  switch (linha->tipo) {
    case A::CHAVE:
      valido = minusculo == "ativar" || minusculo == "desativar";
      // The comparison gives 0 or 1, which also indexes the item list. An unrecognised word lands
      // on 0 like "desativar", so only valido tells them apart.
      esperado = minusculo == "ativar";
      valor = A::Valor(wxString::FromUTF8(CatalogoZQX::ITENS_MODO[esperado]));
      pedido = TextoDoValor(*linha, valor);
      argumento = ArgumentoChave(esperado);
      break;
    case A::REDE:
      valido =
          minusculo == "1" || minusculo == "2" || minusculo == "rede 1" || minusculo == "rede 2";
      // Both accepted forms end in the network's digit, so "2" and "rede 2" give 1, and "1" and
      // "rede 1" give 0.
      esperado = minusculo.back() == '2';
      valor = A::Valor(wxString::FromUTF8(CatalogoZQX::ITENS_REDE[esperado]));
      pedido = TextoDoValor(*linha, valor);
      argumento = ArgumentoRede(esperado);
      break;
    case A::LIMIAR:
      // LeLimiar leaves esperado untouched when it refuses the text, so the three values derived
      // below mean something only when valido is true.
      valido = LeLimiar(*linha, texto, &esperado) == FalhaLimiar::NENHUMA;
      valor = A::Valor(esperado);
      pedido = TextoDoValor(*linha, valor);
      argumento = std::to_string(esperado);
      break;
    case A::TENSAO:
      // esperado is in tenths here, so "127.3" is range-checked as 1273. The && keeps NaFaixa from
      // judging a number that LeDecimos never wrote.
      valido = LeDecimos(texto, &esperado) && A::NaFaixa(*linha, esperado);
      valor = A::Valor(wxString::FromAscii(texto.c_str()));
      pedido = TextoDoValor(*linha, valor);
      break;
    case A::SERIE: {
      // The serial frame's own builder decides which entries make a frame, and
      // the bytes it puts there are what the record must give back.
      wxString entrada = wxString::FromUTF8(texto.c_str());
      // Bytes that are no UTF-8 (a terminal in another encoding) are refused
      // by the first of them, read as Latin-1 to name it.
      if (entrada.empty()) entrada = Latin1(texto);
      valor = A::Valor(entrada);
      unsigned char quadro[A::TAM_MAXIMO] = {};
      // The frame is a trial and is dropped at the end of this case; only the sign of monta's
      // result matters.
      valido = linha->monta(quadro, valor) > 0;
      pedido = TextoDoValor(*linha, valor);
      if (!valido) {
        *erro = "valor inválido para " + nome + ": \"" + texto +
                "\": " + RecusaNumeroSerie(entrada).utf8_string();
        // Returns here so that the generic message after the switch does not overwrite the
        // specific reason.
        return false;
      }
      break;
    }
    case A::NENHUM: break;
  }
  if (!valido) *erro = "valor inválido para " + nome + ": \"" + texto + "\" (" + aceito + ")";
  return valido;
}

A::Acao PedidoAjuste::Acao() const { return linha->acao; }

wxString PedidoAjuste::Rotulo() const { return A::Titulo(*linha); }

wxString PedidoAjuste::TextoDoValor(const A::Linha& linha, const A::Valor& valor) {
  switch (linha.tipo) {
    case A::CHAVE:
    case A::REDE: return valor.texto;
    case A::LIMIAR: return wxString::Format(L"%d", valor.numero);
    case A::SERIE: return Latin1(A::SerieDoQuadro(valor));
    case A::TENSAO: {
      // The voltage as the frame carries it, whatever was typed.
      long decimos = 0;
      // A text that makes no voltage is shown as typed. Otherwise 1273 tenths prints as "127.3 V"
      // and a typed "127" as "127.0 V"; integer formatting keeps the point whatever the locale's
      // decimal separator.
      if (!DecimosDoValor(valor, &decimos)) return valor.texto;
      return wxString::Format(L"%ld.%ld V", decimos / 10, decimos % 10);
    }
    case A::NENHUM: break;
  }
  return wxString();
}

wxString PedidoAjuste::Frase(const A::Linha& linha, const wxString& pedido,
                             const wxString& desfecho) {
  // Accented literals go through FromUTF8 because wxString's implicit conversion from char would
  // read them in the current locale's encoding.
  return wxString::FromUTF8("o dispositivo não aceitou ") + A::Titulo(linha) + " = " + pedido +
         ": " + desfecho;
}

wxString PedidoAjuste::NaoAceito(const wxString& desfecho) const {
  return Frase(*linha, pedido, desfecho);
}

wxString PedidoAjuste::NaoAceito(const A::Linha& linha, const A::Valor& valor,
                                 const wxString& desfecho) {
  return Frase(linha, TextoDoValor(linha, valor), desfecho);
}

wxString PedidoAjuste::FraseSemResposta(const wxString& rotulo, const wxString& pedido) {
  const wxString ajuste = pedido.empty() ? rotulo : rotulo + " = " + pedido;
  return wxString::FromUTF8("o dispositivo não respondeu a ") + ajuste +
         wxString::FromUTF8(pedido.empty() ? ": o ajuste pode não ter sido feito"
                                           : ": o valor pode não ter sido aceito");
}

std::string PedidoAjuste::SemRespostaNaPorta(const std::string& porta, const std::string& oQue) {
  return "o dispositivo na porta " + porta + " não respondeu " + oQue +
         " (os detalhes estão no registro)";
}

wxString PedidoAjuste::SemResposta() const { return FraseSemResposta(A::Titulo(*linha), pedido); }

wxString PedidoAjuste::SemResposta(const A::Linha& linha, const A::Valor& valor) {
  return FraseSemResposta(A::Titulo(linha), TextoDoValor(linha, valor));
}

A::Conferencia PedidoAjuste::Como() const { return linha->conferencia; }

const char* PedidoAjuste::Nome() const { return linha->nome; }

std::string PedidoAjuste::ArgumentoDoRegistro(const A::Linha& linha,
                                              const RegistroStatus& registro) {
  // The meaning of indicador depends on the row's type: a bit mask over Flags for switches and the
  // network, the argument to Limiar for thresholds, and in ConfereLeitura the number of the
  // calibrated input.
  switch (linha.tipo) {
    case A::CHAVE: return ArgumentoChave((registro.Flags() & linha.indicador) != 0);
    case A::REDE: return ArgumentoRede((registro.Flags() & linha.indicador) != 0);
    case A::LIMIAR: return std::to_string(registro.Limiar(linha.indicador));
    default: break;
  }
  return std::string();
}

std::string PedidoAjuste::ArgumentoDoValor(const A::Linha& linha, const A::Valor& valor) {
  switch (linha.tipo) {
    // Reverses the indexing done in LeValor, where item 0 is the "desativar" choice; the network's
    // item 0 is likewise "1".
    case A::CHAVE: return ArgumentoChave(valor.texto != CatalogoZQX::ITENS_MODO[0]);
    case A::REDE: return ArgumentoRede(valor.texto != CatalogoZQX::ITENS_REDE[0]);
    case A::LIMIAR: return std::to_string(valor.numero);
    case A::TENSAO:
    case A::SERIE: return valor.texto.utf8_string();
    case A::NENHUM: break;
  }
  return std::string();
}

bool PedidoAjuste::Confere(const RegistroStatus& registro, wxString* mantido) const {
  return A::Confere(*linha, valor, registro, mantido);
}

bool PedidoAjuste::Confere(const Medicoes& medicoes, wxString* lido) const {
  return ConfereLeitura(*linha, esperado, medicoes, lido);
}

bool PedidoAjuste::Confere(const A::Linha& linha, const A::Valor& valor, const Medicoes& medicoes,
                           wxString* lido) {
  long decimos = 0;
  // A text that makes no voltage is confirmed by nothing the input reads.
  const bool legivel = DecimosDoValor(valor, &decimos);
  // ConfereLeitura runs first so that *lido is filled even for an unreadable text; swapping the
  // operands would skip it. The legivel test matters because decimos is then 0, which a dead input
  // reading 0 V would match.
  return ConfereLeitura(linha, decimos, medicoes, lido) && legivel;
}

bool PedidoAjuste::DecimosDoValor(const A::Valor& valor, long* decimos) {
  const double volts = CatalogoZQX::LeTensao(valor.texto);
  // Infinite and NaN values are stopped here because lround has no defined result for them.
  if (!std::isfinite(volts) || volts < 0) return false;
  *decimos = std::lround(volts * 10);
  // Rounding to the nearest tenth matters because a product such as 127.3 * 10 may fall just under
  // 1273, and truncation would then lose a tenth.
  return true;
}

bool PedidoAjuste::ConfereLeitura(const A::Linha& linha, long decimos, const Medicoes& medicoes,
                                  wxString* lido) {
  // Readings come in tenths of a volt, hence the division by 10 for display and the tolerance
  // times 10 below. With 127.3 V asked (1273), a reading of 1283 is accepted and 1284 is not.
  const double leitura = linha.indicador == 1 ? medicoes.V1() : medicoes.V2();
  *lido = TextoNumerico::FormataG(leitura / 10) + L" V";
  return std::fabs(leitura - decimos) <= TOLERANCIA_CALIBRACAO * 10;
}

PedidoAjuste::FalhaLimiar PedidoAjuste::LeLimiar(const A::Linha& linha, const std::string& texto,
                                                 int* volts) {
  if (texto.empty()) return FalhaLimiar::VAZIO;
  // The minus sign is set aside so that "-5" is reported as out of range rather than as no whole
  // number. A lone "-" leaves no digits and "+5" keeps its sign, so both are NAO_INTEIRO.
  const bool negativo = texto[0] == '-';
  const std::string digitos = negativo ? texto.substr(1) : texto;
  if (!SoDigitos(digitos)) return FalhaLimiar::NAO_INTEIRO;
  // Four digits are already beyond any byte; more would not fit an int.
  int lido = 0;
  // LeByte writes into the local lido, not *volts, because it stores values such as 300 before
  // refusing them.
  if (negativo || !LeByte(digitos, &lido) || !A::NaFaixa(linha, lido)) {
    return FalhaLimiar::FORA_DA_FAIXA;
  }
  *volts = lido;
  return FalhaLimiar::NENHUMA;
}

wxString PedidoAjuste::RecusaLimiar(const A::Linha& linha, const std::string& texto,
                                    FalhaLimiar falha) {
  const wxString rotulo = A::Titulo(linha);
  const wxString digitado = wxString::FromUTF8(texto.c_str());
  const wxString faixa = A::Faixa(linha);
  const wxString nada = wxString::FromUTF8(": nada foi enviado.");
  switch (falha) {
    case FalhaLimiar::VAZIO:
      return rotulo + wxString::FromUTF8(" está vazio: digite um número inteiro de volts (") +
             faixa + ")" + nada;
    case FalhaLimiar::NAO_INTEIRO:
      return rotulo + " = \"" + digitado +
             wxString::FromUTF8("\" não é um número inteiro de volts (") + faixa + ")" + nada;
    case FalhaLimiar::FORA_DA_FAIXA: return A::ForaDaFaixa(linha, digitado);
    case FalhaLimiar::NENHUMA: break;
  }
  return wxString();
}

bool PedidoAjuste::LeByte(const std::string& texto, int* valor) {
  // The length limit keeps std::stoi from throwing on a long run of digits. Values from 256 to 999
  // still reach *valor, so read it only after a true result.
  if (!SoDigitos(texto) || texto.size() > 3) return false;
  *valor = std::stoi(texto);
  return *valor <= 255;
}

bool PedidoAjuste::SerieProcurada(const std::string& texto, std::string* serie) {
  const wxString entrada = wxString::FromUTF8(texto.c_str());
  // Tried first so that an entry the serial frame accepts is searched for in its recorded form;
  // the text as given is only the fallback.
  const std::string gravada = A::SerieDoQuadro(A::Valor(entrada));
  if (!gravada.empty()) {
    *serie = gravada;
    return true;
  }
  // Equal sizes mean one character per byte, so plain ASCII: "Á" takes two bytes for one
  // character, and a text that is not valid UTF-8 converts to an empty string.
  if (texto.empty() || entrada.size() != texto.size() ||
      texto.size() > static_cast<size_t>(RegistroStatus::TAMANHO_NUMERO_SERIE) ||
      CatalogoZQX::ForaDoNumeroSerie(entrada) != wxString::npos) {
    return false;
  }
  *serie = texto;
  return true;
}

wxString PedidoAjuste::RecusaNumeroSerie(const wxString& entrada) {
  // Characters are checked before length, so a 13-character entry with an accent is refused for
  // the accent, not for its size.
  const size_t fora = CatalogoZQX::ForaDoNumeroSerie(entrada);
  if (fora != wxString::npos) {
    const wxUniChar c = entrada[fora];
    const unsigned codigo = c.GetValue();
    const wxString codigoHex = wxString::Format(L"U+%04X", codigo);
    // fora counts from 0 and the message from 1, so the first character is "o 1º".
    const wxString lugar = wxString::Format(L"o %dº", static_cast<int>(fora) + 1);
    // Only a character that can be seen is shown: a control character (below
    // the blank, or DEL and the C1 controls) shows as nothing or breaks the line.
    const bool visivel = codigo > 0x9F;
    const wxString nomeado = visivel ? "\"" + wxString(c) + "\" (" + codigoHex + ", " + lugar + ")"
                                     : codigoHex + " (" + lugar + ")";
    return wxString::FromUTF8("o caractere ") + nomeado +
           wxString::FromUTF8(" não é gravado: o dispositivo guarda um byte por caractere, só "
                              "letras sem acento, algarismos, espaços e sinais ASCII");
  }
  if (entrada.empty() || CatalogoZQX::TamanhoDeNumeroSerie(entrada.size())) return wxString();
  return wxString::Format(L"tem %d caracteres", static_cast<int>(entrada.size())) +
         wxString::FromUTF8("; o número de série tem 14, 16 (como ZQX0000000000002) ou 20 "
                            "(como NS12.34.567890123456)");
}

std::string PedidoAjuste::Lista() {
  std::string texto;
  for (const A::Linha& l : A::Todas()) {
    std::string nome = l.nome;
    // Pads each name to a 20-character column so the descriptions line up: "numero-serie" gets 8
    // blanks. A name longer than 20 would be cut, since resize also shortens.
    nome.resize(20, ' ');
    texto += "  " + nome + DescricaoTipo(l) + "\n";
  }
  return texto;
}
