// The device link of one zqx run: the window's link controller
// (ControladorEnlace) on the technician's port, stepped every PERIODO_MS as
// the window's fast timer steps it, so every command time-out lasts as long
// as in the window and every group is read as the window reads it.
#ifndef ZQX_CLI_SESSAO_H
#define ZQX_CLI_SESSAO_H

#include <wx/string.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "ControladorEnlace.h"
#include "PedidoAjuste.h"

class Sessao {
 public:
  using Efeito = ControladorEnlace::Efeito;

  // The window's fast timer period: one executor step each.
  static constexpr int PERIODO_MS = 5;
  // Steps between two looks at the port (ControladorEnlace::Vigia): a
  // second, as the window's tick.
  static constexpr int PASSOS_VIGIA = 1000 / PERIODO_MS;

  // A session for `porta` (a device path, or "COM3" on Windows); the port is
  // not opened yet. Logs through LogMaster, as the window does.
  explicit Sessao(const std::string& porta);

  Sessao(const Sessao&) = delete;
  Sessao& operator=(const Sessao&) = delete;

  // Opens the port. False when it did not open, with "zqx: " and the
  // window's sentence for it written to `erro` (AvisosJanela::FalhaAbertura:
  // which port, what the machine says it is, and why: missing, held by
  // another program, no permission, not a serial port).
  bool Abre(std::ostream& erro);
  // A session on `porta` with the port open; null, with the reason written
  // to `erro` as Abre writes it, when it could not be opened.
  static std::unique_ptr<Sessao> Abre(const std::string& porta, std::ostream& erro);

  // The controller, to queue groups and start an update.
  ControladorEnlace& Enlace() { return enlace; }

  // Steps the controller until a group finishes, and returns what that step
  // brought (Efeito::terminou set); the port is looked at every second
  // (ControladorEnlace::Vigia), so a port lost under a wait ends it (an
  // update then ends as failed, with the port's sentence). With `interrompivel`, Ctrl-C ends the
  // wait at once: the group under way is dropped (and an update abandoned)
  // and the result is empty. Otherwise Ctrl-C asks an update to stop after the
  // group under way (ControladorEnlace::InterrompeAtualizacao), which always
  // runs to its end; a wait with nothing queued returns an unfinished Efeito
  // at once.
  std::optional<Efeito> Espera(bool interrompivel = true);
  // The exit code for what Espera returned on the group that `oQue` names
  // with its preposition ("à consulta"): SAIDA_OK when it passed; otherwise
  // the failure or the interruption is written to `erro` and
  // SAIDA_DISPOSITIVO or SAIDA_INTERROMPIDO returned, or SAIDA_PORTA with the
  // window's sentence when the port stopped existing (the adapter unplugged,
  // a network server refused or dropped the connection).
  int Conclusao(const std::optional<Efeito>& resultado, const std::string& oQue,
                std::ostream& erro) const;
  // Sends `ajuste` (ControladorEnlace::EnviaAjuste), waits for its answer
  // into `*resposta` (never null) and returns its Conclusao, a setting the
  // device did not answer said as PedidoAjuste::SemResposta says it; SAIDA_OK
  // means the device answered with its status record.
  int Ajusta(const PedidoAjuste& ajuste, std::ostream& erro, std::optional<Efeito>* resposta);

 private:
  using Relogio = std::chrono::steady_clock;

  // Waits until PERIODO_MS after the previous step started, then makes one
  // step. A step that comes late is not made up for.
  Efeito Passo();

  const std::string porta;
  ControladorEnlace enlace;
  // When the next step is due.
  Relogio::time_point proximo;
};

#endif
