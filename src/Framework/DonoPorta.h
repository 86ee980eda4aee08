// Who holds a serial port that would not open because it is in use, in the
// words the technician is told: the program and its PID, so the one to close
// is named where the port's refusal is shown (the window's warning line, zqx's
// standard error), not only in the log. Linux asks the port's UUCP lock file
// and /proc, as the open itself does; Windows shows no owner of a COM port.
#ifndef ZQX_FRAMEWORK_DONOPORTA_H
#define ZQX_FRAMEWORK_DONOPORTA_H

#include <string>

class DonoPorta {
 public:
  // The holder of the port `porta` (a device path) other than this process:
  // the live process named by its UUCP lock file, else the first that has it
  // open (OcupantesPorta::Procura). "python3 (PID 9071)" when its program is
  // known, "o processo de PID 9071" when only its PID is; empty when the
  // system shows none (another user's process to a user who is not root, a
  // port held in exclusive mode by no process we can see, always on Windows).
  static std::string Descreve(const std::string& porta);
};

#endif
