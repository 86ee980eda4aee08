// The zqx-monitor command line: zqx-monitor [OPÇÃO]... [PORTA]... Read
// before the toolkit starts, so that --help, --version and a mistyped option
// are answered without a display. Its texts are in Portuguese, as zqx's and
// the window's; the option names stay as the manual page gives them.
#ifndef ZQX_LINHACOMANDO_H
#define ZQX_LINHACOMANDO_H

#include <ostream>
#include <string>
#include <vector>

struct OpcoesMonitor {
  // Device paths (such as /dev/ttyUSB0) to add to the port choice, in the
  // order given; the first one is selected.
  std::vector<std::string> portas;
  // --pasta-usuario: work in the per-user folder (PastaUsuario) instead of the
  // folder the program was started in. The desktop menu entry gives it.
  bool pastaUsuario = false;
  // --help or -h was given.
  bool ajuda = false;
  // --version was given.
  bool versao = false;
};

class LinhaComando {
 public:
  // What Le made of the command line.
  enum class Leitura {
    LINHA_OK,
    // An argument starting with '-' that is no option; `erro` names it.
    LINHA_OPCAO_DESCONHECIDA,
  };
  enum {
    // Responde's result when the window should start.
    INICIA_JANELA = -1,
    // Exit status of a command line that does not read, as shells and
    // getopt-style programs use it.
    SAIDA_USO_ERRADO = 2,
  };

  // Fills `opcoes` from the arguments (argumentos[0], the program's name, is
  // skipped). Every argument that does not start with '-' is a port, and so is
  // every argument after "--". Returns LINHA_OK, or LINHA_OPCAO_DESCONHECIDA
  // with `erro` set (`opcoes` may then be partly filled).
  static Leitura Le(const std::vector<std::string>& argumentos, OpcoesMonitor& opcoes, std::string& erro);

  // What the program does with its command line before any window: --help
  // prints the help on `saida` and returns 0; --version prints
  // "zqx-monitor <version>" on `saida` and returns 0 (--help wins when both
  // are given); a line that does not read prints the error and the usage line
  // on `erros` and returns SAIDA_USO_ERRADO. Otherwise prints nothing and
  // returns INICIA_JANELA.
  static int Responde(const std::vector<std::string>& argumentos, std::ostream& saida, std::ostream& erros);

  // The usage line, ending in a line break.
  static std::string Uso();
  // The --help text: usage, what the program is, each option, the ports, the
  // environment variables and where the files live.
  static std::string Ajuda();
};

#endif
