// What `zqx ports` prints of the machine's serial ports (PortasDaMaquina): for
// a person, a table of the name each port is opened by, what the system says
// it is and its stable names (the /dev/serial/by-id links that keep naming a
// USB adapter whichever ttyUSBn it gets after a replug); for a script, JSON.
#ifndef ZQX_CLI_PORTASSERIAIS_H
#define ZQX_CLI_PORTASSERIAIS_H

#include <string>
#include <vector>

#include "PortaSerial.h"

class PortasSeriais {
 public:
  // A header line, then one line per port of `portas`, in columns two
  // blanks apart, each as wide as its longest entry: "PORTA", "DESCRIÇÃO"
  // and, when some port has one, "NOME ESTÁVEL" (several on one line, two
  // blanks apart). No blanks end a line. "Nenhuma porta serial
  // encontrada.\n" when `portas` is empty.
  static std::string Texto(const std::vector<PortaSerial>& portas);
  // One JSON array on one line, ending in a line feed: an object per port
  // with "porta", "descricao" (empty when the system says nothing) and
  // "nomesEstaveis" (an array, empty when none), in the order of `portas`.
  static std::string Json(const std::vector<PortaSerial>& portas);
};

#endif
