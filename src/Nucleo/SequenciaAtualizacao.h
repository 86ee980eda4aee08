// One firmware update from its start to the device's status record at 2400
// baud, without a window: told how the technician started it and fed each
// finished group, it says what comes next (the group to queue, a text to show
// first, the gauge's new value, the rate the port is left at), and how the
// update ended (done, failed at which step or line, interrupted). The main
// window and the command line both run their updates through it, so the two
// send the same groups in the same order and write the same log lines.
//
// The caller owns the executor and queues every group it is handed; the
// sequence never touches the port. ControladorEnlace runs it for the window
// and zqx; its loop, reduced:
//
//   SequenciaAtualizacao seq;
//   Passo p = seq.Inicia(&pacote, ENTRADA_HABILITA, modelo, hardware);
//   while (p.acao == ACAO_ENFILEIRA) {
//     if (!p.aviso.empty()) show p.aviso and wait for the technician;
//     queue p.grupo; step the executor every 5 ms until it has finished;
//     p = seq.Avanca(*grupo);  // then delete the group
//   }
//   // ACAO_CONCLUIDA, ACAO_FALHOU (p.mensagem says where) or ACAO_INTERROMPIDA
//
// Log lines go to LogMaster and are skipped when it is null.
#ifndef ZQX_SEQUENCIAATUALIZACAO_H
#define ZQX_SEQUENCIAATUALIZACAO_H

#include <wx/string.h>

#include <memory>

#include "GrupoComandoUPS.h"

class Bootloader;
class RegistroStatus;

class SequenciaAtualizacao {
 public:
  // How the technician started the update.
  enum Entrada {
    // "HABILITAR BOOTLOADER": the package is checked against the device's model
    // and hardware, the device is asked to enable its bootloader and the
    // technician to switch the no-break off; then as ENTRADA_CABECALHO.
    ENTRADA_HABILITA,
    // "ATUALIZAR FIRMWARE", for a device whose bootloader already runs: no
    // status record to check against, straight to 19200 baud and the
    // bootloader's header, whose model and hardware are checked.
    ENTRADA_CABECALHO,
  };

  // The steps of an update, in the order they come.
  enum Etapa {
    ETAPA_NENHUMA,       // no update under way
    ETAPA_PACOTE,        // the package against the device (nothing is sent)
    ETAPA_HABILITACAO,   // the bootloader enable request at 2400 baud
    ETAPA_CABECALHO,     // the change to 19200 baud and the bootloader's header
    ETAPA_LINHA,         // one line of the package
    ETAPA_ULTIMA_LINHA,  // the end record ("S7") and the return to 2400 baud
    ETAPA_CONSULTA,      // the status query at 2400 baud after the last line
  };
  // True when an update that stopped at `etapa` leaves the device waiting in
  // its bootloader, for an update from the header (ENTRADA_CABECALHO): from
  // the header on, up to the end record.
  static bool NoBootloader(Etapa etapa);
  // What the status record `registro`, answered after an update, says of the
  // package `pacote`: empty when it confirms it (the package's firmware
  // version, model and hardware: the image runs); otherwise the failure
  // naming both ("Falha na atualização do firmware: o Nobreak voltou com o
  // firmware 14, e o pacote é do firmware 15"), for Progresso to close.
  static wxString Desacordo(const Bootloader& pacote, const RegistroStatus& registro);

  // What the caller does next.
  enum Acao {
    // Queue `grupo`, after showing `aviso` when there is one; feed the group to
    // Avanca once it has finished.
    ACAO_ENFILEIRA,
    // The device answered the status query after the last line with the
    // package's firmware version: the update is done. The status record is
    // reply 0 of the group just fed to Avanca.
    ACAO_CONCLUIDA,
    // The update stopped at `etapa`; `mensagem` tells the technician which step
    // or line failed and has been logged. Nothing more is to be queued. After a
    // failure from ETAPA_CABECALHO on, the port may be left at 19200 baud.
    ACAO_FALHOU,
    // Interrompe was asked for and the update stopped between two groups;
    // `mensagem` says after which line and has been logged. When the header had
    // arrived, the device waits in its bootloader at 19200 baud for a new
    // update from the header (ENTRADA_CABECALHO).
    ACAO_INTERROMPIDA,
  };

  // One answer of Inicia or Avanca. Move-only: it may own a group.
  struct Passo {
    Acao acao = ACAO_FALHOU;
    // ACAO_ENFILEIRA: the step `grupo` performs. ACAO_FALHOU and
    // ACAO_INTERROMPIDA: the step that failed or was the last to pass.
    // ACAO_CONCLUIDA: ETAPA_CONSULTA.
    Etapa etapa = ETAPA_NENHUMA;
    // ACAO_ENFILEIRA only: the new group, owned by the caller; null otherwise.
    std::unique_ptr<GrupoComandoUPS> grupo;
    // ACAO_ENFILEIRA: a text the technician must read and confirm before the
    // group is queued ("Desligue o Nobreak"); empty when none.
    wxString aviso;
    // ACAO_ENFILEIRA: the status text while the group runs ("Comunicando..." or
    // "Gravando firmware...").
    wxString status;
    // ACAO_FALHOU and ACAO_INTERROMPIDA: what happened, for the technician.
    wxString mensagem;
    // The rate the group leaves the port at once it has passed
    // (AtualizacaoFirmware::VELOCIDADE_BOOTLOADER or VELOCIDADE_APLICACAO); 0
    // when it does not change the rate.
    int velocidade = 0;
    // The gauge's new value (its range is AtualizacaoFirmware::FaixaGauge of
    // the package), or -1 to leave it as it is.
    int gauge = -1;
    // The device's model code and hardware version as the bootloader's header
    // gave them, when this answer follows the header; -1 otherwise.
    int modelo = -1;
    int hardware = -1;
  };

  SequenciaAtualizacao();
  SequenciaAtualizacao(const SequenciaAtualizacao&) = delete;
  SequenciaAtualizacao& operator=(const SequenciaAtualizacao&) = delete;

  // Logs "Carregando Arquivo": the caller writes it before the technician
  // chooses the package, so the line stands first even when the choice is
  // cancelled.
  static void AnunciaCarga();

  // Starts an update of `pacote` (not owned; it must outlive the update, and
  // nothing else may read its lines meanwhile: its read cursor is the update's
  // position). `modelo` and `hardware` are the connected device's, from its
  // last status record (ignored for ENTRADA_CABECALHO). An update already
  // under way is forgotten first (see Abandona). Logs "Arquivo Carregado
  // Modelo=..Hardware=..". Returns:
  //   ACAO_ENFILEIRA with the enable request (ETAPA_HABILITACAO, after logging
  //     "Arquivo Correto") or with the start group (ETAPA_CABECALHO, after
  //     logging "Mudando Velocidade"); gauge 0;
  //   ACAO_FALHOU at ETAPA_PACOTE, nothing to send: for ENTRADA_HABILITA a
  //     package for another model or hardware (logs "Versao Incorreta
  //     Modelo=..Hardware=.." with the device's values), or a package (null,
  //     empty or unchecked) with no end record. The package is expected
  //     proved (ProvaPacote) by whoever loaded it.
  Passo Inicia(Bootloader* pacote, Entrada entrada, int modelo, int hardware);

  // Feeds the group of the last ACAO_ENFILEIRA once it has finished (its
  // Estado() CMDUPS_PASSOU or CMDUPS_FALHOU); the group is only read, and the
  // caller deletes it afterwards (after reading the status record, for
  // ACAO_CONCLUIDA). Returns what comes next:
  //   from ETAPA_HABILITACAO passed: the start group with the aviso "Desligue
  //     o Nobreak", or ACAO_FALHOU "Nobreak não habilitou Bootloader" when the
  //     status record lacks the bootloader flag (also logs "Falha na
  //     Comunicação");
  //   from ETAPA_CABECALHO passed: the first line (not counted by the gauge),
  //     with modelo and hardware from the header; the header is logged; a
  //     header whose model or hardware is not the package's, on either
  //     entry: ACAO_FALHOU at ETAPA_CABECALHO before any line, as Inicia
  //     refuses it (nothing of the package sent; the device waits in its
  //     bootloader);
  //   from ETAPA_LINHA passed: the next non-empty line (ETAPA_LINHA), or the
  //     end record with the return to 2400 baud (ETAPA_ULTIMA_LINHA);
  //   from ETAPA_ULTIMA_LINHA passed: the status query (ETAPA_CONSULTA);
  //   from ETAPA_CONSULTA passed: ACAO_CONCLUIDA when the status record
  //     confirms the package (Desacordo empty); otherwise ACAO_FALHOU at
  //     ETAPA_CONSULTA naming both (the device runs something else than the
  //     package: an update never says "gravado" over a wrong flash);
  //   any failed group: ACAO_FALHOU at that step, naming the command that
  //     failed and, for a line, its number in the package (from 1); a failed
  //     ETAPA_LINHA also logs "Falha ao receber resposta do Bootloader";
  //   after Interrompe, a passed ETAPA_HABILITACAO, ETAPA_CABECALHO or
  //     ETAPA_LINHA: ACAO_INTERROMPIDA (the last line and the query run on).
  // With no update under way: ACAO_FALHOU at ETAPA_NENHUMA, an empty message,
  // nothing logged.
  Passo Avanca(const GrupoComandoUPS& grupo);

  // Asks the update to stop at the next boundary Avanca allows (above); the
  // group under way runs on. Does nothing when no update is under way.
  void Interrompe();
  // Forgets the update under way (the connection was closed under it), logging
  // at which step or line it stopped; nothing when none is. The caller drops
  // the group it was running. Returns where it stopped, for the technician
  // ("linha 12 do pacote (11 de 67 linhas gravadas)."); empty when none was
  // under way.
  wxString Abandona();

  // True from an ACAO_ENFILEIRA of Inicia until Avanca ends the update or
  // Abandona forgets it; also while the caller shows an aviso.
  bool EmAndamento() const { return etapa != ETAPA_NENHUMA; }
  // The step of the group under way; ETAPA_NENHUMA when none.
  Etapa EtapaAtual() const { return etapa; }

  // Progress, for the gauge and for a progress bar. Lines are counted without
  // the empty ones, which are never sent.
  // Lines this update sends: up to and including the first end record.
  int TotalLinhas() const { return totalLinhas; }
  // Lines the bootloader has taken so far (their groups passed).
  int LinhasConfirmadas() const { return linhasConfirmadas; }
  // Characters of those lines, as sent on the line.
  long BytesConfirmados() const { return bytesConfirmados; }
  // Number in the package (from 1, empty lines included) of the line last
  // queued; 0 before the first.
  int LinhaPacote() const { return linhaPacote; }
  // " (N de M linhas gravadas)." for the technician, of the update under
  // way or last ended.
  wxString Progresso() const;

 private:
  Passo ProximaLinha(bool conta);
  // True when the package is for the device of model `modelo` and hardware
  // `hardware`.
  bool DoMesmoAparelho(int modelo, int hardware) const;
  // ACAO_FALHOU: the package is for another device than `modelo`,
  // `hardware` (logs "Versao Incorreta Modelo=..Hardware=..").
  Passo RecusaAparelho(int modelo, int hardware);
  // The update's verdict on the status record after the last line: done
  // only when the device came back with the package's firmware version.
  Passo Veredito(const RegistroStatus& registro);
  Passo Falha(const GrupoComandoUPS& grupo);
  Passo Encerra(Acao acao, const wxString& mensagem);
  Passo Enfileira(Etapa proxima, GrupoComandoUPS* grupo, const wxString& status);
  // Counts the lines to send up to the first end record; false when there is none.
  bool ContaLinhas();
  Passo Interrompida();
  // What the step under way is, for the technician ("linha 12 do pacote").
  wxString DescricaoEtapa() const;

  // The package being sent; not owned; null when none is.
  Bootloader* pacote;
  Etapa etapa;
  bool interromper;
  int totalLinhas;
  int linhasConfirmadas;
  long bytesConfirmados;
  int linhaPacote;
  // Characters of the line last queued, counted once its group passes.
  int tamanhoLinha;
  // Lines queued after the first, back to 0 at the end record: what the gauge
  // counts.
  int linhasGauge;
  int faixaGauge;
};

#endif
