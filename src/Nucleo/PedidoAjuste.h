// One setting asked for by its zqx name and a value as `zqx set PORT SETTING
// VALUE` takes it: the setting's name read into its row of the settings table
// (AcoesAjuste) with its value checked before anything is sent, and, once the
// device has answered, whether it holds what was asked. A settings profile
// (PerfilAjustes) writes and reads its values in the same words, so the
// command line and the profile files share this one parser and printer.
#ifndef ZQX_PEDIDOAJUSTE_H
#define ZQX_PEDIDOAJUSTE_H

#include <wx/string.h>

#include <string>

#include "AcoesAjuste.h"

class Medicoes;
class RegistroStatus;

class PedidoAjuste {
 public:
  // What Le made of a setting's name and value.
  enum class Resultado {
    AJUSTE_OK,
    AJUSTE_DESCONHECIDO,  // no setting has that name
    VALOR_INVALIDO,       // the value is missing, superfluous or out of range
  };
  // Largest difference, in volts, between a calibrated input's reading and
  // the voltage it was calibrated to: the reading carries the mains' own
  // noise of a few tenths.
  static constexpr double TOLERANCIA_CALIBRACAO = 1.0;
  // The group that confirms a calibration, as SemRespostaNaPorta names it.
  static constexpr const char* LEITURA_MEDICOES = "à leitura das medições";

  // Reads the setting `nome` with `valor` (empty when none was given).
  // Returns AJUSTE_OK, or AJUSTE_DESCONHECIDO or VALOR_INVALIDO with `*erro`
  // (never null) saying in plain words what is wrong and what is accepted.
  // Values the window would send cut down to a byte (a threshold of 300, a
  // voltage of 300.5) or made up (a serial number of another length) are
  // refused here.
  Resultado Le(const std::string& nome, const std::string& valor, std::string* erro);

  // After a successful Le: the setting, the value as the window's control
  // would give it, zqx's name for the setting (AcoesAjuste::Titulo), what was
  // asked as the device reports it ("ATIVADO", "REDE 2", "100", "127.3 V",
  // the serial), and how the device's answer confirms it.
  AcoesAjuste::Acao Acao() const;
  const AcoesAjuste::Valor& Valor() const { return valor; }
  wxString Rotulo() const;
  const wxString& TextoPedido() const { return pedido; }
  AcoesAjuste::Conferencia Como() const;
  // The setting's zqx name ("subtensao-120"), and the value in the form Le
  // takes it back: "ativar" or "desativar", "1" or "2", whole volts, the
  // calibration's or serial's text as given; empty for the resets.
  const char* Nome() const;
  const std::string& Argumento() const { return argumento; }

  // zqx's sentence for a setting the device did not take: "o dispositivo
  // não aceitou SUBTENSÃO EM 120V = 50: " and `desfecho` ("mantém 100", "a
  // entrada lê 127.3 V").
  wxString NaoAceito(const wxString& desfecho) const;
  // The same sentence for `valor` sent for `linha` (a PELO_REGISTRO row)
  // by the window: the history keeps one sentence for a setting not taken,
  // whichever program sent it.
  static wxString NaoAceito(const AcoesAjuste::Linha& linha, const AcoesAjuste::Valor& valor,
                            const wxString& desfecho);
  // zqx's sentence for a setting the device did not answer: it may or may
  // not hold the value now. "o dispositivo não respondeu a SUBTENSÃO EM 120V
  // = 90: o valor pode não ter sido aceito"; for a setting without a value,
  // "o dispositivo não respondeu a RESET: o ajuste pode não ter sido feito".
  wxString SemResposta() const;
  // The same sentence for `valor` sent for `linha` by the window, so that the
  // history keeps one sentence for it whichever program sent it.
  static wxString SemResposta(const AcoesAjuste::Linha& linha, const AcoesAjuste::Valor& valor);
  // The sentence's words for the setting shown as `rotulo` sent with the
  // value shown as `pedido` (empty for none): the window's warning says
  // them too, as a sentence of its own (AvisosJanela::AjusteSemResposta).
  static wxString FraseSemResposta(const wxString& rotulo, const wxString& pedido);
  // zqx's sentence for a group the device on `porta` did not answer, named
  // by `oQue` with its preposition ("à leitura das medições"): "o
  // dispositivo na porta P não respondeu à leitura das medições (os detalhes
  // estão no registro)". The window records a calibration whose reading
  // never came in the same words.
  static std::string SemRespostaNaPorta(const std::string& porta, const std::string& oQue);

  // AcoesAjuste::PELO_REGISTRO: true when `registro` holds what was asked;
  // `*mantido` (never null) receives the record's text for the setting.
  bool Confere(const RegistroStatus& registro, wxString* mantido) const;
  // AcoesAjuste::PELA_MEDICAO: true when the calibrated input's voltage in
  // `medicoes` is within TOLERANCIA_CALIBRACAO of the voltage asked; `*lido`
  // (never null) receives the reading ("127.3 V").
  bool Confere(const Medicoes& medicoes, wxString* lido) const;
  // The same for `valor` sent for `linha` (a PELA_MEDICAO row) by the
  // window: one rule confirms a calibration, whichever program sent it.
  static bool Confere(const AcoesAjuste::Linha& linha, const AcoesAjuste::Valor& valor,
                      const Medicoes& medicoes, wxString* lido);

  // What the device whose status record is `registro` holds for `linha` (a
  // CHAVE, REDE or LIMIAR row), in the words Le takes: "ativar" or
  // "desativar", "1" or "2", whole volts. Empty for any other row.
  static std::string ArgumentoDoRegistro(const AcoesAjuste::Linha& linha,
                                         const RegistroStatus& registro);
  // `valor`, as read off the window's control of `linha` or by Le, in the
  // words Le takes: "ativar" or "desativar" for a switch's choice (by the
  // frame's rule: anything but its first item sets it), "1" or "2" for the
  // network's, whole volts, a calibration's or serial's text as given; empty
  // for the resets. What the history records as asked, from either program.
  static std::string ArgumentoDoValor(const AcoesAjuste::Linha& linha,
                                      const AcoesAjuste::Valor& valor);
  // Why the serial-number entry `entrada` makes no serial number, as one
  // clause the window's and zqx's refusals share: its first character the
  // record cannot carry as one byte, named with its code and place ("o
  // caractere \"Á\" (U+00C1, o 1º) não é gravado: ..."), or else its length
  // ("tem 13 caracteres; ..."). Empty when the entry makes a serial number
  // (CatalogoZQX::PacoteNumeroSerie), and for an empty entry, which each
  // caller refuses in its own words.
  static wxString RecusaNumeroSerie(const wxString& entrada);
  // The serial number a device holds that `texto` names, in `*serie` (never
  // null): an entry `zqx set numero-serie` takes, as the device records it
  // (the 20-character form "NS12.34.567890123456" is "1234567890123456"), or
  // a number as a device reports it (at most 16 characters of printable
  // ASCII). False for anything else: no device can hold it.
  static bool SerieProcurada(const std::string& texto, std::string* serie);
  // Every setting with the value it takes, one a line, for the help text.
  static std::string Lista();
  // What is wrong with a threshold's value as typed (LeLimiar).
  enum class FalhaLimiar {
    NENHUMA,        // whole volts within the row's range
    VAZIO,          // nothing typed
    NAO_INTEIRO,    // not a whole number in digits: a point, a letter, a blank, a '+'
    FORA_DA_FAIXA,  // a whole number (a '-' before it counts) outside the range
  };
  // Reads `texto` as the whole volts of `linha` (a LIMIAR row), as typed in
  // the window's box or given to `zqx set`: digits only, nothing made up
  // or cut. NENHUMA with the volts in `*volts` (never null); otherwise what
  // is wrong, `*volts` untouched.
  static FalhaLimiar LeLimiar(const AcoesAjuste::Linha& linha, const std::string& texto,
                              int* volts);
  // The window's sentence for `falha` (not NENHUMA) of `texto` typed for
  // `linha`, naming the setting and what was typed: "SUBTENSÃO EM 120V =
  // \"195.6\" não é um número inteiro de volts (0 a 255): nada foi enviado."
  static wxString RecusaLimiar(const AcoesAjuste::Linha& linha, const std::string& texto,
                               FalhaLimiar falha);
  // A whole number of one byte typed in digits only ("0" to "255"), as the
  // thresholds, model codes and versions are: true with it in `*valor`, false
  // for anything else (a sign, a blank, a fraction, more than three digits).
  static bool LeByte(const std::string& texto, int* valor);

 private:
  static const AcoesAjuste::Linha* Procura(const std::string& nome);
  // What `valor` asks of a row as the device reports it ("ATIVAR", "REDE
  // 2", "100", the serial's bytes), a calibration as the voltage its frame
  // carries ("127.3 V"); empty for the resets.
  static wxString TextoDoValor(const AcoesAjuste::Linha& linha, const AcoesAjuste::Valor& valor);
  static wxString Frase(const AcoesAjuste::Linha& linha, const wxString& pedido,
                        const wxString& desfecho);
  // The voltage a calibration's `valor` carries, in tenths, into `*decimos`
  // (never null); false for a text that makes no voltage.
  static bool DecimosDoValor(const AcoesAjuste::Valor& valor, long* decimos);
  // The reading of `linha`'s input in `medicoes` into `*lido` (never null),
  // and whether it is within TOLERANCIA_CALIBRACAO of `decimos`.
  static bool ConfereLeitura(const AcoesAjuste::Linha& linha, long decimos,
                             const Medicoes& medicoes, wxString* lido);
  bool LeValor(const std::string& texto, std::string* erro);

  // The row read by Le; null before.
  const AcoesAjuste::Linha* linha = nullptr;
  AcoesAjuste::Valor valor;
  wxString pedido;
  std::string argumento;
  // What the reading must show, or the record for a switch or a threshold:
  // the flag set or not (1 or 0), the threshold, or the voltage in tenths.
  int esperado = 0;
};

#endif
