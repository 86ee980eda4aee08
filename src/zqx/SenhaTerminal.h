// A password typed on the terminal, never on the command line (where every
// user of the PC could read it in the process list, and the shell would keep
// it in its history): the question goes to the terminal, what is typed is not
// echoed, and the terminal is left as it was.
#ifndef ZQX_CLI_SENHATERMINAL_H
#define ZQX_CLI_SENHATERMINAL_H

#include <cstddef>
#include <string>

class SenhaTerminal {
 public:
  // Longest password taken, as minisign's.
  static constexpr std::size_t MAXIMO = 1024;

  // Results of Pede.
  enum class Resultado {
    OK,
    SEM_TERMINAL,  // the program has no terminal to ask on (a pipe, a service)
    FALHOU,        // the terminal could not be read (closed, end of input before
                   // a line end) or the password is longer than MAXIMO
  };
  // Writes `pergunta` to the terminal, reads one line without echo into
  // `*senha` (never null; without its line end; emptied unless OK), then
  // ends the terminal's line. Returns OK, SEM_TERMINAL or FALHOU. Ctrl-C
  // while it waits puts the terminal's echo back first, then takes its
  // usual course (on Linux: the program ends by SIGINT).
  static Resultado Pede(const std::string& pergunta, std::string* senha);
};

#endif
