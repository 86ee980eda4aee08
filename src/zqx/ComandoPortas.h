// `zqx ports`: the machine's serial ports with their stable names.
#ifndef ZQX_CLI_COMANDOPORTAS_H
#define ZQX_CLI_COMANDOPORTAS_H

#include <ostream>

class ComandoPortas {
 public:
  // Lists the ports on `saida` (PortasSeriais::Texto). Returns SAIDA_OK, also
  // when there is no port.
  static int Executa(std::ostream& saida);
};

#endif
