// The device link of one zqx run: the executor on the technician's port at
// 2400 baud, stepped every PERIODO_MS as the window's fast timer steps it, so
// every command time-out lasts as long as in the window.
#ifndef ZQX_CLI_SESSAO_H
#define ZQX_CLI_SESSAO_H

#include <wx/string.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "UpsMaster.h"

class GrupoComandoUPS;

class Sessao {
 public:
  // The window's fast timer period: one executor step each.
  static constexpr int PERIODO_MS = 5;
  // The rate every connection opens at.
  static constexpr int VELOCIDADE = 2400;
  // Result of Executa when Ctrl-C stopped the wait.
  static constexpr int INTERROMPIDO = -1;

  // Creates the executor for `porta` (a device path, or "COM3" on Windows);
  // the port is not opened yet. Logs through LogMaster, as the window does.
  explicit Sessao(const wxString& porta);

  Sessao(const Sessao&) = delete;
  Sessao& operator=(const Sessao&) = delete;

  // A session on `porta` with the port open. Null when the port could not be
  // opened, with "zqx: " and the window's sentence for it written to `erro`
  // (AvisosJanela::FalhaAbertura: which port, what the machine says it is,
  // and why: missing, held by another program, no permission, not a serial
  // port).
  static std::unique_ptr<Sessao> Abre(const std::string& porta, std::ostream& erro);
  // The exit code for what Executa returned on the group that `oQue` names
  // with its preposition ("à consulta"): SAIDA_OK when it passed; otherwise the failure or the
  // interruption is written to `erro` and SAIDA_DISPOSITIVO or
  // SAIDA_INTERROMPIDO returned.
  int Conclusao(int resultado, const std::string& oQue, std::ostream& erro) const;

  // Opens the port. Returns true when it is open; false when it is missing,
  // not allowed, or held by another program (UpsMaster logs which).
  bool Conecta();
  // Queues `grupo` (not owned; the caller keeps it and must keep it alive for
  // the call) and steps until it has passed or failed. Returns CMDUPS_PASSOU,
  // CMDUPS_FALHOU (also for a group with no commands, which the executor drops
  // unrun), or, when `interrompivel`, INTERROMPIDO as soon as Ctrl-C has been
  // pressed: the group is then out of the queue, unfinished, and may be
  // deleted. A group that must not be cut (a firmware line) is run with
  // `interrompivel` false and always runs to its end.
  int Executa(GrupoComandoUPS& grupo, bool interrompivel = true);
  // Waits until PERIODO_MS after the previous step started, then makes one
  // executor step. A step that comes late is not made up for.
  void Passo();
  // The executor, for groups queued step by step (the firmware update).
  UpsMaster& Master() { return master; }

 private:
  using Relogio = std::chrono::steady_clock;

  const std::string porta;
  UpsMaster master;
  // When the next step is due.
  Relogio::time_point proximo;
};

#endif
