// The command groups the main window builds around the device's ZQX frames and
// SEC requests: the configuration query, each setting, the bootloader enable
// request and the measurement poll, and the reading of what they brought back.
// ControladorEnlace queues them for the window and zqx; the soak and firmware
// benchmarks run the same groups without a window, so what they measure is
// what the window sends.
//
// Every builder returns a new group that the caller owns and must delete
// (directly, or by handing it to something that takes ownership). Time-outs
// count executor steps (the window's 5 ms timer ticks). Which command of a
// group carries which reply is known here only: the rest of the program reads
// a finished group through RegistroLido and MedicoesLidas.
#ifndef ZQX_GRUPOSMONITOR_H
#define ZQX_GRUPOSMONITOR_H

#include "AcoesAjuste.h"
#include "Medicoes.h"
#include "RegistroStatus.h"

class GrupoComandoUPS;

class GruposMonitor {
 public:
  // Resends of the configuration query and its pause.
  static constexpr int RETRIES_CONSULTA = 3;
  // Resends of each SEC request of the measurement poll.
  static constexpr int RETRIES_MEDICAO = 1;

  // One ZQX frame of `tamanho` bytes (copied from `pacote`) answered by the
  // device status record, with `retries` resends, followed by the pause (20
  // quiet steps, the same resends) when `pausa`.
  static GrupoComandoUPS* Registro(const unsigned char* pacote, int tamanho, int retries,
                                   bool pausa);
  // The setting `acao` for the value read off its control (AcoesAjuste): its
  // frame, resends and pause. Null, with nothing built, when the value is
  // outside what the frame carries (AcoesAjuste::Recusa) or makes no frame (a
  // serial entry that is neither 14 nor 20 bytes long).
  static GrupoComandoUPS* Ajuste(AcoesAjuste::Acao acao, const AcoesAjuste::Valor& valor);
  // The configuration query and its pause.
  static GrupoComandoUPS* Consulta();
  // The configuration query once, without resend, and its pause: for a device
  // that may not listen at this rate (its bootloader listens at 19200 baud),
  // which then costs one time-out instead of four.
  static GrupoComandoUPS* ConsultaUnica();
  // The three SEC status requests of the measurement poll: "ST2", "ST3", "ST5".
  static GrupoComandoUPS* Medicao();

  // The device status record that answered `grupo`, a group of Registro,
  // Ajuste or Consulta (the reply of its first command). A group that has no
  // such reply (it failed, or has not run) reads as a record of zeros.
  static RegistroStatus RegistroLido(const GrupoComandoUPS& grupo);
  // The measurements of `grupo`, a poll of Medicao (its three replies, in
  // order). Missing replies read as records with no fields.
  static Medicoes MedicoesLidas(const GrupoComandoUPS& grupo);
};

#endif  // ZQX_GRUPOSMONITOR_H
