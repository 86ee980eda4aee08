// The zqx-monitor command line: zqx-monitor [--pasta-usuario] [PORT...]
#ifndef ZQX_LINHACOMANDO_H
#define ZQX_LINHACOMANDO_H

#include <string>
#include <vector>

struct OpcoesMonitor {
  // Device paths (such as /dev/ttyUSB0) to add to the port choice, in the
  // order given; the first one is selected.
  std::vector<std::string> portas;
  // --pasta-usuario: work in the per-user folder (PastaUsuario) instead of the
  // folder the program was started in. The desktop menu entry gives it.
  bool pastaUsuario = false;
};

class LinhaComando {
 public:
  enum {
    LINHA_OK = 0,
    // An argument starting with '-' that is no option; `erro` names it.
    LINHA_OPCAO_DESCONHECIDA = -1,
  };

  // Fills `opcoes` from the arguments (argv[0] is skipped). Every argument
  // that does not start with '-' is a port, and so is every argument after
  // "--". Returns LINHA_OK, or LINHA_OPCAO_DESCONHECIDA with `erro` set
  // (`opcoes` may then be partly filled).
  static int Le(const std::vector<std::string>& argumentos, OpcoesMonitor& opcoes, std::string& erro);
};

#endif
