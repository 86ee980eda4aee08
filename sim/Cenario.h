// The scenario commands that steer a running simulator: one command a line,
// from standard input, a script file, the -e option or Simulador::Comando, all
// read by this one parser. `Ajuda()` lists them for --help and "help".
#ifndef ZQX_SIM_CENARIO_H
#define ZQX_SIM_CENARIO_H

#include <string>

#include "Dispositivo.h"

namespace zqxsim {

class Cenario {
 public:
  // Results of Executa.
  static constexpr int kOk = 0;
  static constexpr int kDesconhecido = -1;       // no such command
  static constexpr int kArgumentoInvalido = -2;  // wrong number or value of arguments

  // Runs one command line on `d`. A blank line or one starting with "#" does
  // nothing and returns kOk. `mensagem` receives a line for the technician
  // (several for "help" and "frames"): what was done, or what was wrong. "wait" and "quit" are not handled here
  // (they belong to whoever reads the lines): they return kDesconhecido.
  static int Executa(const std::string& linha, Dispositivo& d, std::string& mensagem);
  // Every command with its arguments and a one-line description, "wait" and
  // "quit" included.
  static std::string Ajuda();
};

}  // namespace zqxsim

#endif
