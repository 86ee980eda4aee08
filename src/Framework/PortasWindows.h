// The serial ports of a Windows machine from the system's own record of them
// (LeitorPortasWindows), never by opening one: an open can pulse DTR and RTS
// (resetting a board on the port) and an open of a Bluetooth port blocks for
// seconds while Windows tries to reach the other end. A port another program
// holds is in the record like any other, so it is listed too.
//
// Kept between listings: the device manager's descriptions, read again only
// when the port map has changed (an adapter plugged in or pulled out adds or
// removes its mapping) or Renova was called, so that a listing every second
// costs one registry key.
#ifndef ZQX_FRAMEWORK_PORTASWINDOWS_H
#define ZQX_FRAMEWORK_PORTASWINDOWS_H

#include <memory>
#include <string>
#include <vector>

#include "LeitorPortasWindows.h"
#include "PortaSerial.h"

class PortasWindows {
 public:
  // Reads through `leitor` (owned, not null).
  explicit PortasWindows(std::unique_ptr<LeitorPortasWindows> leitor);

  PortasWindows(const PortasWindows&) = delete;
  PortasWindows& operator=(const PortasWindows&) = delete;

  // The ports of the map, each once, in natural order of their names (COM9
  // before COM10), named as NomeDeAbertura gives them. A port's description
  // is its device's friendly name (else its device description), followed by
  // ", " and the maker when the maker says more than the name does (not
  // empty, not already in the name, not a class driver's: parenthesised or
  // "Microsoft"); for a port no device describes (a legacy driver's, Wine's),
  // the kernel's device name ("\Device\Serial0"), which still tells the driver.
  std::vector<PortaSerial> Lista();
  // The system said devices came or went: the next Lista reads the
  // descriptions again even if the map looks the same (another adapter of
  // the same make at the same COM number).
  void Renova();

  // The name CreateFile opens port `porta` by: COM1 to COM9 bare (the only
  // device names it knows without a prefix), any other behind "\\.\"
  // ("\\.\COM10", "\\.\CNCA0").
  static std::string NomeDeAbertura(const std::string& porta);

 private:
  const std::unique_ptr<LeitorPortasWindows> leitor;
  // The map the descriptions were read for, and those descriptions; `lido`
  // false until the first Lista and after Renova.
  std::vector<LeitorPortasWindows::Mapeamento> mapa;
  std::vector<LeitorPortasWindows::Dispositivo> dispositivos;
  bool lido = false;
};

#endif
