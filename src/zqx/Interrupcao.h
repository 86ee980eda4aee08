// Ctrl-C for zqx, and the signals that ask a program to end in the same
// words (SIGTERM from `kill` or a service manager, SIGHUP from a closed
// terminal or SSH session): the first one only raises a flag, which the
// commands look at between executor steps (and the firmware update between
// lines, so that no line is cut in half and the way to resume is printed and
// the action kept in the history); a second one of the same kind ends the
// program at once. Built on std::signal, which Linux and Windows both deliver
// Ctrl-C and SIGTERM through (Windows has no SIGHUP).
#ifndef ZQX_CLI_INTERRUPCAO_H
#define ZQX_CLI_INTERRUPCAO_H

class Interrupcao {
 public:
  // Installs the handler; before this, the signals end the program as usual.
  static void Instala();
  // True once one of the signals has come after Instala.
  static bool Pedida();
  // What asked, for the technician: "Ctrl-C", "SIGTERM" or "SIGHUP" (the
  // first to come); "Ctrl-C" before any.
  static const char* Motivo();
};

#endif
