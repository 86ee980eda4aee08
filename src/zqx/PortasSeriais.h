// What `zqx ports` prints: the machine's serial ports (Serial::DetectaSeriais)
// and, where the system gives them, their stable names: the links under
// /dev/serial/by-id that name a USB adapter by its maker and serial number,
// and keep naming it whichever ttyUSBn it gets after a replug.
#ifndef ZQX_CLI_PORTASSERIAIS_H
#define ZQX_CLI_PORTASSERIAIS_H

#include <map>
#include <string>
#include <vector>

class PortasSeriais {
 public:
  // Where Linux keeps the stable names.
  static constexpr const char* PASTA_POR_ID = "/dev/serial/by-id";

  // The links in `pasta` by the port each resolves to (the port's path, as
  // DetectaSeriais names it), in name order. Empty when the folder does not
  // exist (no USB adapter plugged in, or not Linux); a link that leads
  // nowhere is left out.
  static std::map<std::string, std::vector<std::string>> NomesEstaveis(const std::string& pasta);

  // One line per port of `portas`: its path, then its stable names (from
  // `nomes`, as NomesEstaveis gives them) after two blanks. "Nenhuma porta
  // serial encontrada." when `portas` is empty.
  static std::string Texto(const std::vector<std::string>& portas,
                           const std::map<std::string, std::vector<std::string>>& nomes);
};

#endif
