// Ctrl-C for zqx: the first press only raises a flag, which the commands look
// at between executor steps (and the firmware update between lines, so that no
// line is cut in half); a second press ends the program at once. Built on
// std::signal, which both Linux and Windows deliver Ctrl-C through.
#ifndef ZQX_CLI_INTERRUPCAO_H
#define ZQX_CLI_INTERRUPCAO_H

class Interrupcao {
 public:
  // Installs the handler; before this, Ctrl-C ends the program as usual.
  static void Instala();
  // True once Ctrl-C has been pressed after Instala.
  static bool Pedida();
};

#endif
