// The whole zqx run behind main: the command line read, the log opened for
// the commands that talk to the device, Ctrl-C caught, and the command run,
// each action recorded in the history (ExecucaoRegistrada).
#ifndef ZQX_CLI_PROGRAMA_H
#define ZQX_CLI_PROGRAMA_H

#include <ostream>

class Programa {
 public:
  // Runs zqx with `argv`; what it prints goes to `saida`, errors and
  // progress to `erro`, which is a terminal when `terminal` (the firmware
  // transfer then draws a progress bar). Returns the exit code (CodigoSaida).
  // The toolkit must be initialised (wxInitializer) by the caller.
  static int Executa(int argc, const char* const* argv, std::ostream& saida, std::ostream& erro,
                     bool terminal);
};

#endif
