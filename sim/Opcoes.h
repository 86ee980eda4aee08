// The zqx-sim command line.
#ifndef ZQX_SIM_OPCOES_H
#define ZQX_SIM_OPCOES_H

#include <ostream>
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
  // --version was given.
  bool versao = false;
};

// Responde's result when the simulator should start.
constexpr int kIniciaSimulador = -1;
// Exit status of a command line that does not read.
constexpr int kSaidaUsoErrado = 2;

// Fills `opcoes` from the arguments (argv[0] is skipped). Options take their
// value as the next argument or after "=" (--fw 15, --fw=15). Returns 0, or
// -1 with `erro` naming the unknown option, the missing value or the bad value
// (`opcoes` may then be partly filled).
int LeOpcoes(int argc, const char* const* argv, OpcoesPrograma& opcoes, std::string& erro);
// What the program does with its command line before it starts: fills
// `opcoes`; --help prints the help on `saida` and returns 0; --version prints
// "zqx-sim <version>" on `saida` and returns 0 (--help wins when both are
// given); a line that does not read prints the error and the usage line on
// `erros` and returns kSaidaUsoErrado. Otherwise prints nothing and returns
// kIniciaSimulador.
int Responde(int argc, const char* const* argv, OpcoesPrograma& opcoes, std::ostream& saida, std::ostream& erros);
// The usage line, ending in a line break.
std::string TextoUso();
// The --help text: usage, every option, the scenario commands, what stdout
// carries.
std::string TextoAjuda();

}  // namespace zqxsim

#endif
