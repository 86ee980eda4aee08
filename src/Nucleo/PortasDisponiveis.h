// The names the port choice offers while the window is disconnected: the
// serial ports the machine has at this moment (an adapter plugged in after
// the start appears, one pulled out goes), then the names given on the
// command line, which stay even when the machine does not list them (a
// pseudo-terminal, a stable by-id link).
#ifndef ZQX_PORTASDISPONIVEIS_H
#define ZQX_PORTASDISPONIVEIS_H

#include <functional>

#include <wx/arrstr.h>

class PortasDisponiveis {
 public:
  // Lists the ports the machine has now, in the order to show them.
  using Detector = std::function<wxArrayString()>;

  // Ports from `detector`; by default the machine's (DaMaquina).
  explicit PortasDisponiveis(Detector detector = DaMaquina);

  // Takes the machine's ports from `detector` from now on.
  void UsaDetector(Detector detector);
  // Keeps `nomes` after the detected ports from now on, in their order; a name
  // already kept is not kept twice.
  void Fixa(const wxArrayString& nomes);
  // Asks the detector again: the detected names, then the kept names it did
  // not list.
  wxArrayString Lista() const;

  // Serial::DetectaSeriais as a detector.
  static wxArrayString DaMaquina();

 private:
  Detector detector;
  // Names given on the command line, in their order.
  wxArrayString fixas;
};

#endif
