// One serial port as the machine's own record of ports shows it, read without
// opening the port: the name it is opened by, what the system says it is, and
// the names that keep leading to it after a replug.
#ifndef ZQX_FRAMEWORK_PORTASERIAL_H
#define ZQX_FRAMEWORK_PORTASERIAL_H

#include <algorithm>
#include <string>
#include <vector>

struct PortaSerial {
  // What Serial::Conecta takes: "/dev/ttyUSB0", "COM5", "\\.\COM12".
  std::string nome;
  // What the system says the port is (UTF-8), for the technician to tell an
  // adapter from a Bluetooth link: "USB Serial Port (COM5)", "FTDI FT232R USB
  // UART, nº de série A50285BI, driver ftdi_sio". Empty when it says nothing.
  std::string descricao;
  // Links that name the same port whatever number it gets (Linux's
  // /dev/serial/by-id), in name order; none on Windows.
  std::vector<std::string> nomesEstaveis;

  // True when `outro` names this port: its name or one of its stable names.
  bool Chamada(const std::string& outro) const {
    return outro == nome ||
           std::find(nomesEstaveis.begin(), nomesEstaveis.end(), outro) != nomesEstaveis.end();
  }
};

#endif
