// The link to the device without a window: the executor of the open port,
// the one group it runs for its caller, whether the device has answered since
// the port opened, the device's identity and the firmware update. Its rules
// (poll or query, what a finished or failed group means, when a setting or an
// update is refused) are plain methods that say what to show; the main window
// shows it, and zqx's session drives the same controller from the command
// line, so both send the same groups and read the same answers.
//
// A caller steps it every 5 ms (Passo: one executor step) and, in the window,
// every 5 s (Sonda: the poll). Every method that can change what the
// technician sees returns an Efeito; apply its fields in their order, the two
// texts for a message box last (the timers tick inside a box).
//
// Log lines go to LogMaster through the executor, the port and the update.
#ifndef ZQX_CONTROLADORENLACE_H
#define ZQX_CONTROLADORENLACE_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "AcoesAjuste.h"
#include "Medicoes.h"
#include "PortaSerial.h"
#include "RegistroStatus.h"
#include "SequenciaAtualizacao.h"
#include "Serial.h"
#include "VerificacaoAssinatura.h"

class Bootloader;
class GrupoComandoUPS;
class UpsMaster;

class ControladorEnlace {
 public:
  // The status text of a link at rest (and of a window never connected).
  static constexpr const wchar_t* TEXTO_PRONTO = L"Pronto";
  // The enable list and the threshold spinners after a call.
  enum Botoes {
    BOTOES_MANTIDOS,      // as they are
    BOTOES_HABILITADOS,   // the enable list, then the spinners, enabled
    BOTOES_DESABILITADOS  // the enable list disabled; the spinners as they are
  };

  // Where the device is after an update failed (Efeito::aparelho).
  enum Aparelho {
    APARELHO_NENHUM,         // nothing to say: no update failed here
    APARELHO_A_SONDAR,       // it may wait in its bootloader: ask it (SondaAparelho)
                             // before offering what to do
    APARELHO_NO_FIRMWARE,    // it answered at 2400 baud with `registro`: it runs its
                             // firmware (restarted, or came back after the last line)
    APARELHO_NO_BOOTLOADER,  // it did not answer at 2400 baud: it waits in its bootloader
    APARELHO_INACESSIVEL,    // the port could not be reopened to ask it
  };

  // What to show after a call, and what a caller that waits on groups (zqx)
  // learns from it. Move-only: it may hand back a group.
  struct Efeito {
    // The status text ("Pronto", "Comunicando...", "Gravando firmware...");
    // empty: as it is.
    wxString status;
    Botoes botoes = BOTOES_MANTIDOS;
    // When `mudaAviso`, the warning above the port becomes `aviso` (empty:
    // nothing to tell).
    bool mudaAviso = false;
    wxString aviso;
    // The device status record to show: a query, a setting or the end of an
    // update was answered.
    std::optional<RegistroStatus> registro;
    // The measurements of a poll that passed; `limpaMedicoes`: a poll failed,
    // and the last readings are no longer the device's.
    std::optional<Medicoes> medicoes;
    bool limpaMedicoes = false;
    // The gauge's new value (its range is FaixaGauge()); -1 leaves it.
    int gauge = -1;
    // A text the technician must read and confirm before the update goes on
    // ("Desligue o Nobreak"): show it, then call Confirma.
    wxString confirma;
    // How an update ended, for a message box; already logged. Done: the
    // version the device now reports (AvisosJanela::FirmwareGravado);
    // otherwise why it failed, was refused or interrupted.
    wxString mensagem;
    // With `mensagem`: a question that offers to update again from the
    // bootloader's header (the device may be left in its bootloader). Yes:
    // IniciaAtualizacao(ENTRADA_CABECALHO) with the same package.
    wxString oferta;
    // After a failed update: where the device is, or that it is to be asked
    // (APARELHO_A_SONDAR, on the update's failure) and where it turned out
    // to be (the end of SondaAparelho); APARELHO_NENHUM otherwise.
    Aparelho aparelho = APARELHO_NENHUM;
    // The update stopped as Interrompe asked: close the link now (disconnect,
    // or close the window that asked).
    bool fechaEnlace = false;
    // The port came back under another name (Linux: its /dev/serial/by-id
    // link now leads to another node) and the link reopened it there: the
    // port to show as chosen. Empty otherwise.
    wxString porta;

    // A group finished in this step (an update's included), and whether it
    // passed. A poll or query whose end sends the setting held behind it
    // does not count: the setting's own end is the one a caller waits on.
    bool terminou = false;
    bool passou = false;
    // The finished group of a query, a poll, a setting or a caller's group,
    // handed back to the caller (owned); null otherwise.
    std::unique_ptr<GrupoComandoUPS> grupo;
    // The bootloader took the header or one more line, and the update goes on.
    bool transferiu = false;
    // The update ended in this step: how, and at which step (the step that
    // failed, or the last to pass).
    std::optional<SequenciaAtualizacao::Acao> fimAtualizacao;
    SequenciaAtualizacao::Etapa etapaFinal = SequenciaAtualizacao::ETAPA_NENHUMA;
  };

  // What became of a setting (EnviaAjuste).
  enum ResultadoEnvio {
    ENVIO_FEITO,            // queued, or held until the poll or query under
                            // way ends (EnviaAjuste); the window shows it busy
    ENVIO_FORA_DA_FAIXA,    // the value is outside what the frame carries
                            // (AcoesAjuste::Recusa): nothing queued, nothing
                            // changed; `recusa` says so, logged
    ENVIO_SEM_QUADRO,       // the value makes no frame: nothing queued, nothing changed
    ENVIO_SEM_CONEXAO,      // no port open: nothing queued, nothing changed
    ENVIO_EM_ATUALIZACAO,   // a firmware update runs: nothing queued, nothing changed
    ENVIO_OCUPADO,          // another setting (or a caller's group) is on its
                            // way to the device: nothing queued, nothing
                            // changed; `recusa` says so
                            // (AvisosJanela::AjusteOcupado), logged
  };
  struct Envio {
    ResultadoEnvio resultado;
    Efeito efeito;
    // ENVIO_FORA_DA_FAIXA: the setting, the value and the range accepted, for
    // a message box; ENVIO_OCUPADO: what was not sent and why, for the
    // warning line; empty otherwise.
    wxString recusa;
  };

  ControladorEnlace();
  // Closes the port (the executor logs it) and deletes the group and the
  // package.
  ~ControladorEnlace();
  ControladorEnlace(const ControladorEnlace&) = delete;
  ControladorEnlace& operator=(const ControladorEnlace&) = delete;

  // ---------------------------------------------------------------- the port

  // Closes the port left open, forgets the device (identity, answered) and
  // opens `porta` (a device path, or "COM3") with a new executor at
  // AtualizacaoFirmware::VELOCIDADE_APLICACAO. `listada` is what the
  // machine's list of ports says of it (PortasDisponiveis::Registro): its
  // description, named in the warnings about it, and its stable names, by
  // which Vigia finds it back. When it does not open: Conectado()
  // false, the warning says why (AvisosJanela::FalhaAbertura), status
  // "Pronto", a group left over from the last connection dropped. When it
  // opens: the buttons enabled, nothing queued yet (Consulta asks the
  // device).
  Efeito Conecta(const wxString& porta, const PortaSerial& listada = PortaSerial());
  // Closes the port; an update under way is abandoned (logged where it
  // stopped, the status back to "Pronto"), the group dropped and a setting
  // held behind it dropped (logged). The enable
  // list disabled, no warning; otherwise the status as it is.
  Efeito Desconecta();
  // True from a Conecta that opened the port until Desconecta, even when the
  // line has been lost since (the executor then fails every group) or the
  // port stopped existing (PortaPerdida).
  bool Conectado() const { return master != nullptr; }
  // The 1 s tick while connected. A port whose device is gone (Serial::
  // Removida: the adapter unplugged, the line hung up) is noticed here: it
  // is closed (so the adapter plugged back gets its name again), the group
  // pending is dropped as a failed one (terminou, not passou), a setting held
  // behind it dropped (logged), the readings
  // emptied, the warning "A porta X foi desconectada." (logged), status
  // "Pronto", the buttons disabled; nothing is sent until it is back. An
  // update under way (also while its header is awaited, which may last a
  // minute) ends there as failed (fimAtualizacao ACAO_FALHOU at the step it
  // was in), its `mensagem` the same sentence and where it stopped; Passo
  // does the same for an update's group that fails on a port gone. Once
  // lost, every tick looks for the port, without opening it: by
  // its name, then (Linux) by the /dev/serial/by-id links it had; found, it
  // is opened again (logged), the warning cleared and the device queried
  // again (Consulta), with `porta` set when it came back under another name.
  Efeito Vigia();
  // The port stopped existing and has not been opened again.
  bool PortaPerdida() const { return perdida; }
  // Why the port was lost (Serial::Motivo when Vigia found it gone):
  // MOTIVO_NENHUM for a port that simply went, or a network server's
  // refusal of the connection or of the line. For AvisosJanela::PortaPerdida.
  Serial::MotivoFalha MotivoPerda() const { return motivoPerda; }

  // ---------------------------------------------------------------- the timers

  // One executor step (the 5 ms tick); once the group has finished, what it
  // brought, with status "Pronto":
  //   a query or a setting that passed: its record, the warning cleared (the
  //     device has answered), the buttons enabled; a setting confirmed by the
  //     record (AcoesAjuste::PELO_REGISTRO) whose record does not hold the
  //     value asked gets the warning AvisosJanela::AjusteNaoAceito instead
  //     (logged);
  //   a poll that passed: its measurements, the warning cleared, the buttons;
  //   a poll that failed: the readings emptied, the warning "no communication";
  //   a query that failed before the device ever answered: the warning that
  //     it did not answer on the port; a failed setting: the warning that the
  //     device did not answer it and may not have taken it
  //     (AvisosJanela::AjusteSemResposta, logged), the record the device last
  //     answered (none before the first) so the screen shows what it holds,
  //     and the buttons;
  //   an update's group: the update's next step (see IniciaAtualizacao).
  // A setting held behind a poll or query (EnviaAjuste) is queued in the same
  // step, once that group has finished whichever way: "Comunicando...", the
  // buttons disabled, and `terminou` false.
  // A group with no commands leaves the queue unrun and counts as failed.
  Efeito Passo();
  // The 5 s tick: nothing while a group runs, the port is closed or an update
  // is under way (also while its `confirma` waits); a device that has not
  // answered yet gets the query again, one that has the measurement poll.
  // Either shows "Comunicando..." and leaves the buttons as they are: a
  // setting clicked meanwhile waits for it (EnviaAjuste).
  Efeito Sonda();

  // ---------------------------------------------------------------- requests

  // The configuration query, as the window sends it on connecting:
  // "Comunicando...", the buttons as they are. Without a port: nothing.
  Efeito Consulta();
  // The measurement poll, at once: "Comunicando...", the buttons as they are.
  // Without a port: nothing.
  Efeito Mede();
  // Runs `grupo` (taken) as a caller's own group (a script's): its end hands
  // it back in Efeito::grupo. Without a port: nothing, the group deleted.
  Efeito Executa(std::unique_ptr<GrupoComandoUPS> grupo);
  // The setting `acao` with the value read off its control. Refused while an
  // update runs (replacing its group would leave the device half-flashed),
  // for a value outside what its frame carries, for a value that makes no
  // frame, without a port, and while another setting or a caller's group
  // runs (ENVIO_OCUPADO: its frame may be on the wire, and replacing it would
  // leave its answer to be read as this one's, or send it again), in this
  // order. While a poll or the query runs
  // it is held, not sent: that group's frame may already be on the wire and
  // its answer on the way, and a setting sent over it would go out again
  // when the line clears (a RESET would reset the device twice). Passo sends
  // it once that group has finished; the buttons stay as they are, the held
  // setting logged. A setting already held is replaced by the newer one,
  // never sent: the warning AvisosJanela::AjusteSubstituido says so (logged).
  // Otherwise, with nothing pending, it is queued, shows "Comunicando..." and
  // disables the buttons.
  Envio EnviaAjuste(AcoesAjuste::Acao acao, const AcoesAjuste::Valor& valor);
  // Takes the group under way out of the queue and drops it, with a setting
  // held behind it (logged); an update under way is abandoned (logged). For a
  // caller that gives up waiting (Ctrl-C).
  void Cancela();

  // True while a group is queued and has not finished.
  bool Ocupado() const;
  // The device answered a status record since the port opened.
  bool DispositivoRespondeu() const { return respondeu; }
  // The last status record the device answered since the port opened (a
  // query's or a setting's); null before the first. Owned by the controller,
  // valid until the next call that steps or reconnects it.
  const RegistroStatus* UltimoRegistro() const {
    return ultimoRegistro ? &*ultimoRegistro : nullptr;
  }
  // The device's model code and hardware version, from its last status record
  // or from the bootloader's header; 0 before.
  int Modelo() const { return modelo; }
  int VersaoHardware() const { return hardware; }

  // ---------------------------------------------------------------- firmware update

  // Refusal of CarregaPacote beside AtualizacaoFirmware's: the package's
  // signature does not let it be flashed on this PC (VerificacaoAssinatura).
  static constexpr int PACOTE_ASSINATURA_RECUSADA = -100;
  // Loads the package `caminho` and checks that it can be sent whole
  // (AtualizacaoFirmware::Carrega), after its signature against the keys
  // this PC trusts (VerificacaoAssinatura, whose sentence is logged either
  // way). Returns AtualizacaoFirmware::PACOTE_OK with the package kept for
  // the next update; otherwise PACOTE_ASSINATURA_RECUSADA or Carrega's
  // refusal, with `*recusa` (never null) its message, logged, and the package
  // loaded before kept.
  // The file is read once, whole: the bytes whose signature is checked are
  // the bytes loaded (a file unreadable is PACOTE_ILEGIVEL, refused before
  // its signature is looked at; one larger than LIMITE_PACOTE or no regular
  // file is refused at once, the message saying which).
  int CarregaPacote(const wxString& caminho, wxString* recusa);
  // The same for `conteudo`, the bytes of the package file `caminho` that
  // the caller read whole (a recipe's package, whose digest the recipe
  // checked): the file is not read again.
  int CarregaPacote(const wxString& caminho, const std::string& conteudo, wxString* recusa);
  // The signature's verdict on the package loaded; null with Pacote().
  const VerificacaoAssinatura* AssinaturaPacote() const {
    return assinaturaPacote ? &*assinaturaPacote : nullptr;
  }
  // The package loaded for the next or current update; null before the first
  // load that passed. Owned by the controller.
  const Bootloader* Pacote() const { return pacote.get(); }
  // The gauge's range for the package loaded (at least 1).
  int FaixaGauge() const;
  // Why "Gravar" cannot start an update now, for the technician; empty when
  // it can: a port open whose rate can be changed (not tcp://), no update
  // under way and no setting or caller's group pending. A pending query or poll gives way: the update replaces it.
  wxString RecusaGravacao() const;
  // True from the start of an update until it ends, fails or is abandoned.
  bool AtualizandoFirmware() const { return sequencia.EmAndamento(); }
  // Starts an update of the package loaded, from `entrada`, against the
  // device's model and hardware as last known. Without a port, or with the
  // port lost, nothing is sent: `mensagem` is RecusaGravacao's (logged) and
  // the gauge 0. From the enable request, a
  // device that has not answered since the port opened cannot be checked:
  // nothing is sent, `mensagem` says why (logged) and `oferta` offers the
  // header instead. On a tcp:// port nothing is sent either, `mensagem` says
  // why (logged), no offer. Otherwise the sequence's first answer
  // (SequenciaAtualizacao::Inicia): its first group queued (the enable
  // request disables the buttons), the gauge at 0; or the refusal in
  // `mensagem`. A setting held behind a poll is dropped (logged) when the
  // update's first group replaces the poll. Each later group comes from Passo as its group passes: the
  // next one queued with its status, the gauge, "Desligue o Nobreak" in
  // `confirma`; at the end the new status record with the buttons enabled, or
  // `mensagem` (a failure also enables the buttons; a refusal by the sequence
  // after a group passed leaves them as they are). A failure that may leave
  // the device in its bootloader (no answer to the enable request, or from
  // the header on) comes with APARELHO_A_SONDAR: ask it (SondaAparelho)
  // before offering anything. A device that came back after the last line
  // with another firmware than the package's fails with APARELHO_NO_FIRMWARE
  // and its record. A device that left the query after the last line
  // unanswered may have restarted slowly: that failure comes with
  // APARELHO_A_SONDAR too, and ConfirmacaoPendente until the device has
  // been asked (SondaAparelho).
  Efeito IniciaAtualizacao(SequenciaAtualizacao::Entrada entrada);
  // True from an update whose query after the last line went unanswered
  // until SondaAparelho has asked the device (or the link dropped the
  // question): that answer is the update's verdict.
  bool ConfirmacaoPendente() const { return falhaAConfirmar.has_value(); }
  // Asks the device where it is after an update failed with
  // APARELHO_A_SONDAR: the port back at the application's rate (a device
  // that restarted into its firmware listens there), then one status query
  // with its pause and no resend (GruposMonitor::ConsultaUnica: a device in
  // its bootloader listens at 19200 baud only and answers nothing within a
  // second). "Comunicando...", the buttons disabled. Its end (Passo, with
  // `terminou`): APARELHO_NO_FIRMWARE with the `registro` it answered (shown,
  // and its model and hardware the ones an update from the enable request
  // checks the package against), APARELHO_NO_BOOTLOADER without an answer,
  // APARELHO_INACESSIVEL when the port did not reopen. Without a port, with
  // the port lost or during an update: nothing.
  // While ConfirmacaoPendente its end is also the update's, with
  // `fimAtualizacao` and `mensagem` logged: ACAO_CONCLUIDA when the record
  // confirms the package (SequenciaAtualizacao::Desacordo empty; AvisosJanela::
  // FirmwareGravadoComAtraso, APARELHO_NENHUM); otherwise ACAO_FALHOU with
  // the mismatch (APARELHO_NO_FIRMWARE), or with the failure of the query
  // after the last line (the device silent, or the port not reopened).
  Efeito SondaAparelho();
  // Queues the group that waited for the technician's confirmation.
  // Nothing when none waits; without a port the update is abandoned.
  Efeito Confirma();
  // Asks the update to stop after the group under way (SequenciaAtualizacao::
  // Interrompe); Passo then ends it with ACAO_INTERROMPIDA.
  void InterrompeAtualizacao() { sequencia.Interrompe(); }
  // What to ask the technician before the link closes ("DESCONECTA", the
  // window closing): AvisosJanela::PerguntaInterrupcao while an update runs
  // and has not been asked to stop; empty otherwise.
  wxString PerguntaAntesDeFechar() const;
  // The technician confirmed it: the update stops and then the link may
  // close (`fechaEnlace`). While the header is awaited nothing has reached the
  // bootloader and the wait may last a minute: it stops at once. Otherwise
  // after the line under way: the step whose group ends it says so. Either
  // way `mensagem` tells how far it got and how to resume. With no update
  // under way, `fechaEnlace` at once.
  Efeito Interrompe();
  // The update's progress and step.
  const SequenciaAtualizacao& Atualizacao() const { return sequencia; }

 private:
  // What the group in `grupo` is for.
  enum Tarefa {
    TAREFA_NENHUMA,
    TAREFA_CONSULTA,    // the query: read as the status record
    TAREFA_AJUSTE,      // a setting: read as the status record
    TAREFA_MEDICAO,     // the poll
    TAREFA_ATUALIZACAO, // a group of the update: fed to the sequence
    TAREFA_EXTERNA,     // a caller's group: handed back
    TAREFA_VOLTA,       // SondaAparelho's return to the application's rate
    TAREFA_PARADEIRO,   // SondaAparelho's query: read as the status record
  };

  // Takes the group pending out of the queue and deletes it.
  void DescartaGrupo();
  // A setting that waits for the poll or query under way (EnviaAjuste).
  struct AjusteRetido {
    std::unique_ptr<GrupoComandoUPS> grupo;
    AcoesAjuste::Acao acao;
    AcoesAjuste::Valor valor;
  };
  // Drops the held setting, if any, logging that it was not sent and `porque`.
  void DescartaRetido(const char* porque);
  // Queues the setting `ajuste` for `acao` with `valor`: Submete, and the
  // value asked kept for the record that answers it.
  Efeito SubmeteAjuste(AjusteRetido ajuste);
  // The held setting, once the group before it has finished: queued, its
  // status and buttons over the finished group's, and `terminou` false when
  // that group was a poll or a query (`sondagem`).
  void LiberaRetido(bool sondagem, Efeito& efeito);
  // "ROTULO = valor" (the bare label for an action without a value).
  static wxString TextoAjuste(AcoesAjuste::Acao acao, const AcoesAjuste::Valor& valor);
  // Replaces the group with `novo` and queues it for `tarefa`; false, with
  // `novo` deleted and nothing changed, without a port.
  bool Enfileira(std::unique_ptr<GrupoComandoUPS> novo, Tarefa tarefa);
  // Enfileira, then "Comunicando..." and the buttons disabled.
  Efeito Submete(std::unique_ptr<GrupoComandoUPS> novo, Tarefa tarefa);
  // The finished group of a query, a poll, a setting or a caller's.
  void Conclui(Efeito& efeito);
  // The return to the application's rate of SondaAparelho, finished: its
  // query queued (the probe goes on: not `terminou`), or the probe ended
  // APARELHO_INACESSIVEL.
  void PerguntaParadeiro(Efeito& efeito);
  // The finished group of an update, fed to the sequence.
  void AvancaAtualizacao(Efeito& efeito);
  // The end of SondaAparelho while ConfirmacaoPendente: the update's verdict
  // from where the device turned out to be.
  void ConfirmaComAtraso(Efeito& efeito);
  // The record of the finished group: the device has answered.
  void LeRegistro(const GrupoComandoUPS& terminado, Efeito& efeito);
  // The record of a setting that passed, against the value asked: a refusal
  // becomes the warning.
  void ConfereAjuste(Efeito& efeito) const;
  // A setting that got no answer: the warning, and the record last answered.
  void AvisaAjusteSemResposta(Efeito& efeito) const;
  // The value of the setting under way as the warnings name it.
  wxString TextoPedido() const { return TextoValor(acaoPedida, valorPedido); }
  // `valor` of the setting `acao` as the warnings name it.
  static wxString TextoValor(AcoesAjuste::Acao acao, const AcoesAjuste::Valor& valor);
  // An answer of the sequence applied: the gauge, the identity from the
  // header, then the next group queued (or held for `confirma`), or the end.
  void AplicaPasso(SequenciaAtualizacao::Passo passo, Efeito& efeito);
  // Queues the group of `passo` with its status.
  void EnfileiraPasso(SequenciaAtualizacao::Passo passo, Efeito& efeito);
  // The warning for a query that failed before the device ever answered.
  void AvisaSemResposta(Efeito& efeito) const;
  // The end of an update whose link is to close (fecharAoParar): no offer,
  // how to resume, and the link closes.
  void FechaAoParar(Efeito& efeito);
  // Vigia's two halves: the port just found gone, and the lost port looked
  // for and reopened.
  Efeito Perde();
  Efeito Reabre();
  // Perde for a port lost under an update: the update abandoned and ended as
  // failed with the port's sentence (see Vigia).
  Efeito PerdeNaAtualizacao();
  // The open link's port is gone: Serial::Removida, or closed (a reopen at
  // another rate failed) and no longer on the machine.
  bool PortaSumiu() const;
  // The name the lost port exists under now (itself, or the node one of its
  // stable names leads to); empty while it is still gone.
  std::string PortaDeVolta() const;
  // Why no firmware update can run on the open port (a tcp:// port cannot
  // change its rate: AvisosJanela::SemVelocidade); empty when one can, or
  // with no port.
  wxString RecusaVelocidade() const;
  // A new executor with `porta` open at the application's rate; null when it
  // did not open (the reason is in its Serial::Motivo, logged).
  static std::unique_ptr<UpsMaster> AbreExecutor(const wxString& porta,
                                                 Serial::MotivoFalha* motivo);

  // What the machine says the port of the last Conecta is, for the warnings.
  wxString descricaoPorta;
  // The port's stable names (PortaSerial::nomesEstaveis) when it opened.
  std::vector<std::string> nomesEstaveis;
  // The port of the open link stopped existing (Vigia), and why.
  bool perdida;
  Serial::MotivoFalha motivoPerda;
  // The executor of the open port; null while disconnected.
  std::unique_ptr<UpsMaster> master;
  // The group queued for the caller and not yet finished; null when none.
  std::unique_ptr<GrupoComandoUPS> grupo;
  // What `grupo` is for: how its end is read.
  Tarefa tarefa;
  // The setting of a TAREFA_AJUSTE group and the value asked, for the
  // record that answers it.
  AcoesAjuste::Acao acaoPedida;
  AcoesAjuste::Valor valorPedido;
  // The setting clicked while a poll or the query runs; sent after it.
  std::optional<AjusteRetido> retido;
  // The device answered a status record since the port opened: until it
  // does, Sonda asks for the record instead of the measurements.
  bool respondeu;
  // What UltimoRegistro gives; empty while `respondeu` is false.
  std::optional<RegistroStatus> ultimoRegistro;
  // The device's model code and hardware version, for the package check.
  int modelo;
  int hardware;
  // The package of the next or current update; null before the first load.
  std::unique_ptr<Bootloader> pacote;
  // What its signature said.
  std::optional<VerificacaoAssinatura> assinaturaPacote;
  SequenciaAtualizacao sequencia;
  // The update's next group while the technician reads its `confirma`.
  std::optional<SequenciaAtualizacao::Passo> aguardando;
  // Interrompe was confirmed: the link closes once the update has stopped.
  bool fecharAoParar;
  // The failure of an update whose query after the last line went
  // unanswered, while the device is still to be asked (ConfirmacaoPendente).
  std::optional<wxString> falhaAConfirmar;
};

#endif
