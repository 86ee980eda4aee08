// The zqx-sim command line.
#ifndef ZQX_SIM_OPCOES_H
#define ZQX_SIM_OPCOES_H

#include <string>
#include <vector>

#include "Configuracao.h"

namespace zqxsim {

struct OpcoesPrograma {
  Configuracao cfg;
  // --script: scenario commands run one after another from the start.
  std::string script;
  // -e / --do, in order: scenario commands run once the port is open.
  std::vector<std::string> comandos;
  // --help was given.
  bool ajuda = false;
};

// Fills `opcoes` from the arguments (argv[0] is skipped). Options take their
// value as the next argument or after "=" (--fw 15, --fw=15). Returns 0, or
// -1 with `erro` naming the unknown option, the missing value or the bad value
// (`opcoes` may then be partly filled).
int LeOpcoes(int argc, const char* const* argv, OpcoesPrograma& opcoes, std::string& erro);
// The --help text: usage, every option, the scenario commands, what stdout
// carries.
std::string TextoAjuda();

}  // namespace zqxsim

#endif
