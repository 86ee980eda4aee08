// What `zqx status` prints and the history keeps of a status read (the
// window's connection, zqx status): the device status record as the window
// shows it (model, versions, serial number, flags, thresholds) and, when a
// measurement poll was made, the measurements with their derived values. As
// text for the technician, or as one JSON object for programs.
#ifndef ZQX_HISTORICO_RELATORIOSTATUS_H
#define ZQX_HISTORICO_RELATORIOSTATUS_H

#include <wx/string.h>

#include <optional>
#include <string>

#include "Medicoes.h"
#include "ObjetoJson.h"
#include "RegistroStatus.h"

class RelatorioStatus {
 public:
  // `textoModelo` is the model text the window would show for `registro`
  // (RegistroStatus::TextoModelo with the model table); empty for a model the
  // table does not list.
  RelatorioStatus(const RegistroStatus& registro, const wxString& textoModelo);

  // Adds the measurements of one poll.
  void AdicionaMedicoes(const Medicoes& medicoes);

  // One "LABEL: value" line per item, in UTF-8, each ending in '\n'. The
  // labels and value texts are the window's.
  std::string Texto() const;
  // The report as one JSON object (written by TextoJson, on one line). Fields:
  //   modelo, textoModelo, versaoHardware, versaoFirmware, numeroSerie,
  //   flags, modoOEM, redePreferencial (1 or 2), modoSoftware, reset,
  //   bootloader, limiares {subtensao120, sobretensao120, subtensao220,
  //   sobretensao220}; with measurements also medicoes {rede1 {tensao,
  //   frequencia}, rede2 {...}, saida {tensao, corrente, potencia,
  //   potenciaAparente, fatorPotencia}, curtoCircuito, alimentacao}.
  // Volts, hertz, amperes, watts and volt-amperes; alimentacao is "rede1",
  // "rede2", "ambas", "desligada" or "indeterminada".
  nlohmann::ordered_json Objeto() const;

 private:
  std::string TextoMedicoes() const;
  ObjetoJson JsonMedicoes() const;

  const RegistroStatus registro;
  const wxString textoModelo;
  std::optional<Medicoes> medicoes;
};

#endif
