// The main window's words to the technician when something did not happen: a
// port that did not open and why, a device that does not answer, a link that
// was lost, the serial-number box's rule and refusals, and a firmware update
// left in the device's bootloader and how to resume it. Plain Portuguese,
// naming the port where there is one, so the reason is read in the window and
// not only in the log.
#ifndef ZQX_AVISOSJANELA_H
#define ZQX_AVISOSJANELA_H

#include <functional>

#include <wx/string.h>

#include "Serial.h"

class AvisosJanela {
 public:
  // Port `porta` as a message names it: followed by what the machine says of
  // it, `descricao` (PortasDisponiveis::Descricao), in parentheses, so the
  // technician knows which adapter is meant: "COM5 (USB Serial Port (COM5))".
  // The name alone when `descricao` is empty.
  static wxString NomeDaPorta(const wxString& porta, const wxString& descricao);
  // Why "CONECTA" left the window disconnected (and zqx could not open its
  // port): port `porta`, described by `descricao`, did not open for `motivo`
  // (Serial::Motivo after the failed Conecta). A network name that is not
  // HOST:PORT (MOTIVO_ENDERECO) says what is wrong with it, as
  // PortaRedeRecusada does. A port in use names its
  // holder `dono` (DonoPorta::Descreve: "está em uso por python3 (PID
  // 9071)"), or "outro programa" when `dono` is empty. An empty `porta` is
  // the technician's choice of no port at all, whatever the motive.
  static wxString FalhaAbertura(const wxString& porta, Serial::MotivoFalha motivo,
                                const wxString& descricao = wxString(),
                                const wxString& dono = wxString());
  // The port opened, but the device never answered the configuration query;
  // the window asks again at every poll until it does.
  static wxString SemResposta(const wxString& porta, const wxString& descricao = wxString());
  // A poll failed: the values of the last one are no longer the device's.
  static wxString SemComunicacao();
  // The port open stopped existing (the adapter was unplugged, the line
  // hung up): "A porta X foi desconectada."
  static wxString PortaDesconectada(const wxString& porta);
  // The port open was lost for `motivo` (Serial::Motivo when Removida): a
  // network server that refused the connection or the line is said as
  // FalhaAbertura says it; a port that worked and then went,
  // PortaDesconectada.
  static wxString PortaPerdida(const wxString& porta, Serial::MotivoFalha motivo);
  // Why a firmware update cannot run on `porta`, a tcp:// port: the line's
  // rate cannot be changed from here, and the update needs 19200 baud.
  static wxString SemVelocidade(const wxString& porta);

  // The address `entrada` typed for the port choice is not a network port
  // (PortaRede::Analisa says why): what is wrong with it, then the form it
  // must have. Nothing was connected.
  static wxString PortaRedeRecusada(const wxString& entrada);

  // The tool tip of the serial-number box: the lengths and the format it
  // accepts.
  static wxString DicaNumeroSerie();
  // Enter took `entrada` but it makes no serial number: a character the
  // record cannot carry, or a length other than 14, 16 or 20 (the reason as
  // PedidoAjuste::RecusaNumeroSerie gives it), then the rule.
  static wxString NumeroSerieRecusado(const wxString& entrada);
  // Enter took an entry while disconnected: nothing could be sent.
  static wxString NumeroSerieSemConexao();
  // The device answered the setting `rotulo` (the label the window shows)
  // with a record that does not hold `pedido`, the value asked, but
  // `mantido`: "O dispositivo não aceitou SOBRETENSÃO EM 220V = 50: mantém
  // 245."
  static wxString AjusteNaoAceito(const wxString& rotulo, const wxString& pedido,
                                  const wxString& mantido);
  // The device did not answer the setting `rotulo` sent with `pedido` (empty
  // for none): it may or may not hold it now, in the words of zqx's sentence
  // (PedidoAjuste::FraseSemResposta). "O dispositivo não respondeu a
  // SUBTENSÃO EM 120V = 100: o valor pode não ter sido aceito."
  static wxString AjusteSemResposta(const wxString& rotulo, const wxString& pedido);
  // A setting that waited for the poll to end was replaced by another clicked
  // meanwhile, and never sent; each named as "ROTULO = valor" (or the bare
  // label of an action without a value): "RESET não foi enviado: substituído
  // por SUBTENSÃO EM 120V = 100."
  static wxString AjusteSubstituido(const wxString& descartado, const wxString& novo);
  // A setting asked while another is on its way to the device, and not sent:
  // its frame over the other's would make the device's answer to one read as
  // the answer to the other. `recusado` and `emCurso` named as "ROTULO =
  // valor"; `emCurso` empty when what runs is no setting (a script's group):
  // "NÚMERO DE SÉRIE = ZQX0000000000009 não foi enviado: SUBTENSÃO EM 120V =
  // 100 ainda aguarda a resposta do dispositivo; tente de novo depois dela."
  static wxString AjusteOcupado(const wxString& recusado, const wxString& emCurso);
  // A setting asked by the technician while a settings profile is being
  // applied, and not sent: the profile's next setting would take its place.
  static wxString AjusteDuranteOPerfil(const wxString& recusado);
  // An update ended with the device's new record, whose firmware version is
  // `versao` (RegistroStatus::TextoVersao): "Firmware gravado: versão 1.15".
  static wxString FirmwareGravado(const wxString& versao);
  // The same, when the device left the query after the last line
  // unanswered and its record came only when it was asked again: "Firmware
  // gravado: versão 1.15 " and ConfirmadaComAtraso.
  static wxString FirmwareGravadoComAtraso(const wxString& versao);
  // "(confirmada pelo Nobreak só na consulta seguinte: não respondeu à
  // primeira depois da gravação)", for zqx's line too.
  static wxString ConfirmadaComAtraso();

  // Offered (Yes or No) after an update failed where the device may be left
  // in its bootloader: Yes updates again from the bootloader's header, once
  // the technician has switched the device off and on.
  static wxString OfertaCabecalho();
  // Offered after an update failed and the device, asked at 2400 baud, did
  // not answer: it waits in its bootloader. Yes updates again from its
  // header, as OfertaCabecalho.
  static wxString OfertaNoBootloader();
  // Offered after an update failed and the device answered at 2400 baud with
  // the firmware `versao` (RegistroStatus::Versao): it runs its firmware, and
  // only the enable request brings its bootloader back. Yes updates again
  // with the same package from the enable request: "O Nobreak saiu do
  // bootloader e responde com o firmware versão 1.14. Gravar de novo o mesmo
  // pacote, habilitando o bootloader?"
  static wxString OfertaHabilitacao(const wxString& versao);
  // Why an update through the enable request was not started: the device has
  // not answered since the port opened, so the package cannot be checked.
  static wxString SemIdentidade();
  // Asked before "DESCONECTA" or closing the window stops an update.
  static wxString PerguntaInterrupcao();
  // How to resume an update that was stopped with the device in its
  // bootloader.
  static wxString Retomada();
  // An update stopped while the bootloader's header was awaited.
  static wxString InterrompidaAntesDoCabecalho();

  // `texto` in lines no wider than `largura` as `mede` gives a text's width,
  // joined by "\n": broken at blanks (each break replaces one), and inside a
  // word only where the word alone is wider than a line, as a long port name
  // can be. A line holds at least one character, however narrow `largura`.
  static wxString QuebraLinhas(const wxString& texto, int largura,
                               const std::function<int(const wxString&)>& mede);
  // `texto` as QuebraLinhas breaks it, in at most `linhas` lines (at least
  // one): when it needs more, its longest word (the port name or path in our
  // messages) is shortened in the middle, its two ends kept around "…", by as
  // little as makes it fit. Tells in `encurtado` (when not null) whether it did;
  // the caller then shows the whole text elsewhere (a tool tip).
  static wxString Ajusta(const wxString& texto, int largura, int linhas,
                         const std::function<int(const wxString&)>& mede, bool* encurtado);
  // The word `palavra` kept to `total` characters (at least two): its first and
  // last characters around "…", the start one longer when they do not split
  // evenly. Unchanged when it already has no more.
  static wxString EncurtaNoMeio(const wxString& palavra, size_t total);
  // The word `palavra` kept to `total` characters (at least two) around "…"
  // as EncurtaNoMeio keeps it, except that the character at `ponto` stays in
  // view: when the middle cut would drop it, the cut moves toward the start
  // so that the end from `ponto` on is kept (or, when that end alone is too
  // long, toward the end so that the start up to `ponto` is).
  static wxString EncurtaMostrando(const wxString& palavra, size_t total, size_t ponto);
  // Each of `textos` in one line no wider than `largura` (Ajusta), such that
  // different texts stay different: two port names that differ only in the
  // middle ("...-if00-port0" and "...-if01-port0") would come out the same
  // from the middle cut, so each of them keeps the place where they differ
  // in view (EncurtaMostrando) instead. A text that still could not be told
  // apart is given whole. In the order of `textos`.
  static wxArrayString AjustaDistintos(const wxArrayString& textos, int largura,
                                       const std::function<int(const wxString&)>& mede);
};

#endif
