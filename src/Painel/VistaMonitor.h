// What the main window's presenter (PainelMonitor) asks of a screen: show
// the link's status, a device's record and readings, a warning, which
// controls may be used, the gauge, whether a port is connected; tell, ask and
// let the technician choose a file; show the history; close. No toolkit
// window type appears here: the window implements it (MonitorFrm), and the
// presenter's tests implement it with a recorder. Texts are the core's
// wxString, as everywhere below the window.
#ifndef ZQX_VISTAMONITOR_H
#define ZQX_VISTAMONITOR_H

#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "AcaoHistorico.h"
#include "Medicoes.h"
#include "RegistroStatus.h"

class VistaMonitor {
 public:
  // How a message box looks: its icon.
  enum class Tom { SIMPLES, INFORMACAO, AVISO, ERRO };
  // The files the technician chooses.
  enum class Arquivo {
    PACOTE,        // a firmware package to open ("*.zqx")
    PERFIL_LER,    // a settings profile to read
    PERFIL_SALVAR  // where to write a settings profile
  };

  virtual ~VistaMonitor() = default;

  // The status text ("Pronto", "Comunicando...", "Gravando firmware...").
  virtual void MostraStatus(const wxString& texto) = 0;
  // The device's status record: flags, thresholds (their boxes enabled),
  // versions, serial, model.
  virtual void MostraRegistro(const RegistroStatus& registro) = 0;
  // A poll's measurements and the supply diagram.
  virtual void MostraMedicoes(const Medicoes& medicoes) = 0;
  // The readings empty, nothing shown as a live one.
  virtual void LimpaMedicoes() = 0;
  // Nothing of a device on screen: manufacturer data, flags, the threshold
  // boxes disabled and empty, the readings, the warning.
  virtual void LimpaDispositivo() = 0;
  // The warning line (empty: nothing to tell).
  virtual void MostraAviso(const wxString& texto) = 0;
  // The enable list (the buttons a running group disables), in its order.
  virtual void HabilitaBotoes(bool habilita) = 0;
  // The threshold boxes enabled, in the record's order.
  virtual void HabilitaLimiares() = 0;
  // The gauge's range, and its value.
  virtual void FaixaGauge(int faixa) = 0;
  virtual void MostraGauge(int valor) = 0;
  // Connected: "DESCONECTA", the port choice closed. Disconnected:
  // "CONECTA", the choice open and read again.
  virtual void MostraConectado(bool conectado) = 0;
  // The port came back as `porta`: the choice lists it, chosen.
  virtual void EscolhePorta(const wxString& porta) = 0;
  // The port choice filled again with the ports the machine has now.
  virtual void LePortas() = 0;
  // The serial number box emptied: its entry was sent.
  virtual void EsvaziaNumeroSerie() = 0;

  // A message box; returns once the technician has closed it (the timers
  // tick meanwhile).
  virtual void Informa(const wxString& texto, const wxString& titulo, Tom tom) = 0;
  // A Yes/No question; true for Yes.
  virtual bool Pergunta(const wxString& texto, const wxString& titulo) = 0;
  // The file the technician chose of kind `qual`; empty when cancelled.
  virtual wxString EscolheArquivo(Arquivo qual) = 0;
  // The history of the device with serial number `serie`: `acoes`, newest
  // first; `aviso` says where they were read from when not the server.
  virtual void MostraHistorico(const wxString& serie, const std::vector<AcaoHistorico>& acoes,
                               const wxString& aviso) = 0;
  // The window goes.
  virtual void Fecha() = 0;
  // Runs `tarefa` after the event being handled, never inside it.
  virtual void Depois(std::function<void()> tarefa) = 0;
};

#endif
