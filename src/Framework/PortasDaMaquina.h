// The serial ports of this machine, from the system's own record of them:
// sysfs on Linux (PortasLinux), the registry's port map and the device
// manager on Windows (PortasWindows). No port is opened to list it, and a port
// another program holds is listed like any other.
#ifndef ZQX_FRAMEWORK_PORTASDAMAQUINA_H
#define ZQX_FRAMEWORK_PORTASDAMAQUINA_H

#include <vector>

#include "PortaSerial.h"
#ifdef _WIN32
#include "PortasWindows.h"
#endif

class PortasDaMaquina {
 public:
  PortasDaMaquina();

  PortasDaMaquina(const PortasDaMaquina&) = delete;
  PortasDaMaquina& operator=(const PortasDaMaquina&) = delete;

  // The ports now, in natural order of their names, described as
  // PortasLinux::Lista and PortasWindows::Lista say. Empty on a machine with
  // none.
  std::vector<PortaSerial> Lista();
  // The system announced that devices came or went (Windows' WM_DEVICECHANGE,
  // see AvisoDispositivos): the next Lista reads every description anew.
  // Linux reads them anew at every Lista anyway.
  void Renova();

 private:
#ifdef _WIN32
  // Keeps the descriptions between listings.
  PortasWindows windows;
#endif
};

#endif
