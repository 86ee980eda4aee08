// `zqx ports`: the machine's serial ports, named and described as the system
// records them; none is opened.
#ifndef ZQX_CLI_COMANDOPORTAS_H
#define ZQX_CLI_COMANDOPORTAS_H

#include <ostream>

class ComandoPortas {
 public:
  // Lists the ports on `saida`: PortasSeriais::Json when `json`, else
  // PortasSeriais::Texto. Returns SAIDA_OK, also when there is no port.
  static int Executa(bool json, std::ostream& saida);
};

#endif
