// The names the port choice offers while the window is disconnected: the
// serial ports the machine has at this moment (an adapter plugged in after
// the start appears, one pulled out goes), then the names given on the
// command line, which stay even when the machine does not list them (a
// pseudo-terminal, a stable by-id link). What the machine says of each port
// is kept from the last listing for the tool tips and the warnings. A port on
// the network typed in the window joins the kept names for the session.
#ifndef ZQX_PORTASDISPONIVEIS_H
#define ZQX_PORTASDISPONIVEIS_H

#include <functional>
#include <vector>

#include <wx/arrstr.h>

#include "PortaSerial.h"
#include "PortasDaMaquina.h"

class PortasDisponiveis {
 public:
  // Lists the ports the machine has now, in the order to show them.
  using Detector = std::function<std::vector<PortaSerial>()>;

  // The machine's ports (PortasDaMaquina).
  PortasDisponiveis();

  PortasDisponiveis(const PortasDisponiveis&) = delete;
  PortasDisponiveis& operator=(const PortasDisponiveis&) = delete;

  // Takes the machine's ports from `detector` from now on.
  void UsaDetector(Detector detector);
  // Keeps `nomes` after the detected ports from now on, in their order; a name
  // already kept is not kept twice.
  void Fixa(const wxArrayString& nomes);
  // Keeps the network port typed as `entrada`, the blanks around it dropped,
  // as Fixa keeps a name, and returns its name. Empty, with `*recusa` (never
  // null) saying why (AvisosJanela::PortaRedeRecusada), when it is no
  // "rfc2217://HOST:PORT" or "tcp://HOST:PORT"; nothing is kept then.
  wxString AcrescentaRede(const wxString& entrada, wxString* recusa);
  // The choice's last item, after the ports: it asks for a network port
  // ("Serial/IP...", as technicians call the servers, and not "rede", which
  // in this window is the mains).
  static wxString ItemRede();
  // The title of the question for a network port, and the question.
  static wxString TituloRede();
  static wxString PedidoRede();
  // Asks the detector again: the detected names, then the kept names it did
  // not list. Keeps what it said of each port for Descricao and Dica.
  wxArrayString Lista();
  // The system announced that devices came or went (see AvisoDispositivos):
  // the next Lista describes every port anew. The window calls it from its
  // WM_DEVICECHANGE handler, then Lista at once.
  void DispositivosMudaram();

  // What the last Lista said of the port `nome` (its name, or one of its
  // stable names: a by-id link given on the command line); empty when it did
  // not list it or said nothing of it.
  wxString Descricao(const wxString& nome) const;
  // What the last Lista said of the port `nome` (as Descricao finds it):
  // its description and stable names; a record with only the name when it
  // did not list it.
  PortaSerial Registro(const wxString& nome) const;
  // The tool tip of the port `nome`: the name, then on lines of their own
  // its description and stable names as the last Lista gave them. The name
  // alone when there is nothing to add.
  wxString Dica(const wxString& nome) const;

 private:
  // The last listing's record of `nome`, or null.
  const PortaSerial* Procura(const wxString& nome) const;

  PortasDaMaquina maquina;
  Detector detector;
  // Names given on the command line, in their order.
  wxArrayString fixas;
  // What the last Lista detected.
  std::vector<PortaSerial> detectadas;
};

#endif
