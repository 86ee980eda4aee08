// The executor bound to one serial port: owns the port and a queue of command
// groups, and advances the first queued group by one step per Exec() call. The
// main window calls Exec() once per tick of its 5 ms timer; nothing ever waits
// for the device.
#ifndef ZQX_FRAMEWORK_UPSMASTER_H
#define ZQX_FRAMEWORK_UPSMASTER_H

#include <wx/string.h>

#include "GrupoComandoUPS.h"

class Serial;

enum tagEstadoUpsMaster {
  UPSMASTER_DESCONECTADO = -1,
  UPSMASTER_IDLE = 0,
  UPSMASTER_EXECUTANDO = 1,
};

class UpsMaster {
 public:
  // Creates the port object (not opened) for port `p` at `veloc` baud. Logs
  // through LogMaster when it is set, as every line of this class does.
  UpsMaster(const wxString& p, int veloc);
  // Disconnects as Disconnect does if connected, then deletes the port and the
  // queue. Queued groups are not deleted.
  ~UpsMaster();

  UpsMaster(const UpsMaster&) = delete;
  UpsMaster& operator=(const UpsMaster&) = delete;

  // Opens the port. Returns the new state: UPSMASTER_IDLE (0) or
  // UPSMASTER_DESCONECTADO (-1) when Serial::Conecta failed. The queue is kept:
  // groups added before run afterwards, and a running group continues where it
  // was after the next step has entered execution again.
  int Connect();
  // Closes the port and empties the queue without failing or deleting the
  // groups (they keep the state they had). Does nothing when already
  // disconnected. Returns -1.
  int Disconnect();
  bool Connected() const;
  // Queues `grupo` at the back, in any state. The executor does not take
  // ownership: the caller keeps the group and must not delete it while it is
  // queued (take it out with Retira first). Returns 0.
  int Add(GrupoComandoUPS* grupo);
  // Takes `grupo` out of the queue without deleting or failing it, so its owner
  // may delete it. Returns 0 when it was queued, -1 when it was not. When that
  // empties the queue of a running executor, the executor goes back to
  // UPSMASTER_IDLE. Logs nothing.
  int Retira(GrupoComandoUPS* grupo);
  // True while `grupo` is in the queue.
  bool Contem(const GrupoComandoUPS* grupo) const;
  // One executor step; returns the state after it:
  //   UPSMASTER_IDLE (0): nothing queued (one waiting byte was read and dropped),
  //     or the last queued group has just finished;
  //   UPSMASTER_EXECUTANDO (1): a group is running, or this step only entered
  //     execution (no byte read, the group not run yet);
  //   UPSMASTER_DESCONECTADO (-1): the port is closed; every queued group has
  //     been failed and dropped.
  // A running group gets every byte already received, one call each, then one
  // quiet call: when a command passes on a byte, the next command of the chain
  // gets the bytes behind it in the same step (ComandoUPS::Exec says which it
  // takes as replies). A group that finishes leaves the queue in the same
  // step; the bytes still read in that step are no reply to the next group,
  // whose frame has not gone out. A group that fails is logged as failed,
  // with the command and ComandoUPS::MotivoFalha, before the queue's "Todos
  // comandos Executados" line. A group with no commands leaves the queue at
  // its first step without reading a byte, so it cannot block the queue (its
  // Estado() stays -1: it neither passes nor fails).
  int Exec();
  // Step title of the first queued group, or "IDLE".
  wxString TituloEtapa() const;
  // EtapaAtual(0) / TotalEtapas(0) of the first queued group, or 0.
  int EtapaAtual() const;
  int TotalEtapas() const;

  // The port, for the commands that write and reconnect through it (owned by
  // the executor).
  Serial* PegaSerial() const { return serial; }

 private:
  // Logs the creation line, then creates the port object logging to LogMaster.
  static Serial* CriaSerial(const wxString& porta);
  // The step of each state.
  int PassoParado();
  int PassoExecutando();
  // Hands `grupo` every byte already received, then one quiet call; returns the
  // group's state after it.
  int Passo(GrupoComandoUPS* grupo);
  // Fails and drops every queued group, first to last.
  void FalhaFila();

  // Groups waiting to run, the running one first; never owns them.
  GrupoComandoUPSList* const ListaGrupoComando;
  const wxString porta;
  Serial* const serial;
  tagEstadoUpsMaster EstadoUpsMaster;
  const int Velocidade;
};

#endif
