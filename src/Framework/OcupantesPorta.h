// Who else holds a serial port open, found as fuser finds it: by the device
// behind every open descriptor under /proc. A terminal program or a modem
// daemon that opened the port plainly takes no lock of any kind, and would eat
// the device's replies. Only what the system lets us see is found (a user sees
// only the descriptors of their own processes; root sees all), which is why
// the port's lock file and exclusive open stay the first line of defence.
#ifndef ZQX_FRAMEWORK_OCUPANTESPORTA_H
#define ZQX_FRAMEWORK_OCUPANTESPORTA_H

#include <sys/types.h>

#include <string>

class OcupantesPorta {
 public:
  // The first process other than this one that holds the character device
  // `porta` (a path; links followed) open. A process that also holds the
  // master side of that pseudo-terminal is the device's end of the line (a
  // simulator) and does not count. Returns its PID, or 0 when there is none
  // or `porta` is no character device.
  static pid_t Procura(const std::string& porta);
  // The program of process `pid` as the system names it (at most 15
  // characters of its file name); empty when unknown.
  static std::string Programa(pid_t pid);
};

#endif
