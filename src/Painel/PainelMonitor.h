// The main window's presenter: everything the window decides, without a
// window. It owns the device link (ControladorEnlace), the station's history
// and the window's actions on their way to it, the profile being applied and
// whether the window closes once an update has stopped. The window turns each
// event into one of its verbs and shows what it is asked to through
// VistaMonitor; a test drives it with a recording view, stepping it as the
// timers would.
//
// The order things are shown in follows each Efeito's fields (status,
// record, readings, warning, buttons, gauge), message boxes last: the timers
// tick inside a box, and what it reports must already be on screen.
#ifndef ZQX_PAINELMONITOR_H
#define ZQX_PAINELMONITOR_H

#include <memory>
#include <string>

#include <wx/string.h>

#include "AcoesAjuste.h"
#include "AcoesJanela.h"
#include "AplicacaoPerfil.h"
#include "ControladorEnlace.h"
#include "Historico.h"
#include "PortaSerial.h"
#include "SequenciaAtualizacao.h"
#include "VistaMonitor.h"

class PainelMonitor {
 public:
  // The most actions the history's list shows (the newest).
  static constexpr size_t LIMITE_HISTORICO = 500;

  // Shows on `vista` (not owned; must outlive the presenter) and records to
  // `historico` (taken).
  PainelMonitor(VistaMonitor& vista, std::unique_ptr<Historico> historico);
  // Closes the link (the controller logs it), then writes what ended and was
  // not written yet.
  ~PainelMonitor();
  PainelMonitor(const PainelMonitor&) = delete;
  PainelMonitor& operator=(const PainelMonitor&) = delete;

  // ---------------------------------------------------------------- the link

  // "CONECTA" or "DESCONECTA", as the link is: connects to `porta`
  // (`listada`: what the machine's list says of it), or disconnects, asking
  // first while an update runs (PerguntaInterrupcao).
  void AlternaConexao(const wxString& porta, const PortaSerial& listada);
  // Clears what the previous device left on screen, opens `porta` and
  // queries the device. A port that does not open leaves the window
  // disconnected with the reason in the warning line.
  void Conecta(const wxString& porta, const PortaSerial& listada);
  // Closes the link; nothing on screen may pass for a live device.
  void Desconecta();
  // The window is asked to close. True: it may close now. During an update a
  // close that can be refused asks first; a Yes stops the update and the
  // window closes once it has stopped (VistaMonitor::Fecha): false.
  bool PedeFechamento(bool podeRecusar);
  bool Conectado() const { return enlace->Conectado(); }

  // ---------------------------------------------------------------- the timers

  // The 5 ms tick: one step of the link, and what it brought.
  void Passo();
  // The 5 s tick: the poll, or the query until the device answers.
  void Sonda();
  // The 1 s tick: connected, the port watched (unplugged, back; the choice
  // names the open port); disconnected, the port choice read again.
  void Segundo();
  // The machine says its devices changed (Windows' device notices): the
  // port choice read again unless it names the open port.
  void DispositivosMudaram();

  // ---------------------------------------------------------------- settings

  // The setting `acao` with `lido`, what its control holds: a choice's or a
  // text box's text, a threshold's text as typed (read here as zqx reads it:
  // PedidoAjuste::LeLimiar; a value it refuses is logged and told in a box,
  // nothing built), nothing for the resets. Sent as Envia sends it;
  // refused while a profile is being applied (RecusaDuranteOPerfil).
  void Ajusta(AcoesAjuste::Acao acao, const AcoesAjuste::Valor& lido);
  // Enter in the serial number box with `entrada`: sent, the box emptied;
  // refused, the entry stays to be corrected, with a box that says why (the
  // warning line, when another setting is on its way: ENVIO_OCUPADO).
  // Either, while a profile is being applied, is refused with a warning
  // (RecusaDuranteOPerfil).
  void NumeroSerie(const wxString& entrada);

  // ---------------------------------------------------------------- firmware

  // "HABILITAR BOOTLOADER", "ATUALIZAR FIRMWARE" (from the header) and
  // "Gravar": refused (logged) while an update runs; otherwise the package
  // chosen is loaded (refused in a box) and the update starts from
  // `entrada`. "Gravar" is refused in a box where the link cannot update now.
  void Atualiza(SequenciaAtualizacao::Entrada entrada);
  void Grava();

  // ---------------------------------------------------------------- menus

  // "Histórico" > "Do aparelho conectado": the connected device's history,
  // newest first; a box asks for a device when none is connected.
  void MostraHistorico();
  // "Arquivo" > "Salvar": the connected device's settings, from its last
  // status record, written to a profile the technician names.
  void SalvaPerfil();
  // "Arquivo" > "Carregar": a profile read whole (refused in a box before
  // anything is sent), the changes shown for confirmation, then sent one at
  // a time, with a summary at the end.
  void CarregaPerfil();

  // The station's history (the package builder records there too).
  Historico& HistoricoEstacao() { return *historico; }
  // The link, for what the window shows of it (the port's name while
  // connected).
  const ControladorEnlace& Enlace() const { return *enlace; }

 private:
  // Shows what the link said (the class comment gives the order), then
  // what follows from it: a confirmation, an offer, the link closed, the
  // profile's next setting.
  void Aplica(ControladorEnlace::Efeito efeito);
  // The buttons as the link says.
  void AplicaBotoes(ControladorEnlace::Botoes botoes);
  // The message box that closes an update, or the offer of what to do next
  // (Oferta). An update that failed with the device perhaps in its
  // bootloader keeps its box until the device has said where it is
  // (ControladorEnlace::SondaAparelho): the offer depends on it. When the
  // query after the last line went unanswered, that answer is the verdict:
  // the late confirmation told as the update done, or the failure.
  void AplicaMensagem(const ControladorEnlace::Efeito& efeito);
  // What to offer after a failed update, from where the device is, and the
  // entry a Yes starts the same package from: running its firmware, again
  // from the enable request (its record is the one the package is checked
  // against); in its bootloader, or perhaps (no answer since the port
  // opened), from the header. Empty when there is nothing to offer.
  static wxString Oferta(const ControladorEnlace::Efeito& efeito,
                         SequenciaAtualizacao::Entrada* entrada);
  // Before the link closes ("DESCONECTA", or the window when `fechar`):
  // true when no update runs and it may close now. During one the
  // technician is asked first; a Yes stops the update, and the link closes
  // once it has stopped (FechaEnlace): false.
  bool PerguntaInterrupcao(bool fechar);
  // The update stopped as asked: the window closes, or disconnects.
  void FechaEnlace();
  // The setting `acao` for `valor`, read already (ControladorEnlace::
  // EnviaAjuste): queued, with its history row, and shown busy; a value its
  // frame cannot carry told in a box (Recusa); one refused while another is
  // on its way told on the warning line; a refusal during an update, or
  // without a port, logged. Returns what became of it.
  ControladorEnlace::ResultadoEnvio Envia(AcoesAjuste::Acao acao, const AcoesAjuste::Valor& valor);
  // True, with the warning shown and logged, while a profile is being
  // applied: a setting of the technician's own would take the place of the
  // profile's next, or be read as its answer.
  bool RecusaDuranteOPerfil(AcoesAjuste::Acao acao);
  // Tells `recusa` for the setting of `linha` in a box, then shows again
  // what the device holds.
  void Recusa(const AcoesAjuste::Linha& linha, const wxString& recusa);
  // The package chosen, loaded: false when cancelled, or refused (in a box,
  // and a failed update from `entrada` in the history).
  bool CarregaPacote(SequenciaAtualizacao::Entrada entrada);
  // Starts the update of the package loaded from `entrada`, the history's
  // action with it; the screen then shows the update only.
  void ComecaAtualizacao(SequenciaAtualizacao::Entrada entrada);
  // Writes the ended actions to the history; its sentence of trouble goes to
  // the warning line.
  void GravaHistorico();
  // The connected device's last status record for the profiles; null, after
  // a box asking to connect it, when no device has answered (or a profile is
  // still being applied).
  const RegistroStatus* RegistroParaPerfil();
  // Sends the profile's next setting; with none left, the summary, and the
  // profile is done.
  void EnviaPerfil();

  VistaMonitor& vista;
  std::unique_ptr<Historico> historico;
  AcoesJanela acoes;
  // The device link; reset first in the destructor: its port closes, and
  // ends the action under way, before the last actions are written.
  std::unique_ptr<ControladorEnlace> enlace;
  // The port of the link, for the history's rows.
  wxString porta;
  // The package file of the update under way or last loaded.
  wxString caminhoPacote;
  // The profile being applied; null when none.
  std::unique_ptr<AplicacaoPerfil> perfilEmCurso;
  // The message of the failed update whose device is being asked where it
  // is; empty when none.
  wxString falhaRetida;
  // The technician confirmed closing the window during an update: it closes
  // once the update has stopped, instead of disconnecting.
  bool fechaJanela = false;
};

#endif
