// Everything a simulated device is started with. The command line fills it
// (Opcoes); tests and other programs fill it by hand.
#ifndef ZQX_SIM_CONFIGURACAO_H
#define ZQX_SIM_CONFIGURACAO_H

#include <string>

#include "EstadoDispositivo.h"

namespace zqxsim {

struct Configuracao {
  // The device as it starts: identity, flags, thresholds, serial number. When
  // `arquivoEstado` names an existing file, the file wins (it is the device's
  // memory; these only describe a device that has none yet).
  EstadoDispositivo dispositivo;
  // Symbolic link made to the port (and moved to the new port after a
  // hang-up); empty for none. A symbolic link already there is replaced;
  // anything else there makes Inicia fail.
  std::string link;
  // State file (key=value text) read at start and rewritten whenever a kept
  // setting changes; empty for none.
  std::string arquivoEstado;
  // File the flash contents are written to after each completed firmware
  // update and at stop; empty for none.
  std::string arquivoFlash;
  // Firmware version after a completed update; -1: the running version + 1.
  int novoFirmware = -1;
  // From the line reopened at 19200 baud (bootloader enabled) to the header:
  // the time the technician takes to switch the no-break off.
  int atrasoCabecalhoMs = 500;
  // When above 0: this long after the bootloader enable request the device
  // restarts into its bootloader and sends the header whatever the line's
  // baud rate. 0: only the line at 19200 baud starts the bootloader.
  int bootloaderAposMs = 0;
  // From the XOFF that takes a line to the XON that asks for the next (the
  // flash write). 0: the XON follows the XOFF at once, as from a device whose
  // flash takes the line while it is still arriving.
  int atrasoXonMs = 30;
  // The USB-serial adapter's latency timer: when above 0, what the device
  // sends reaches the port in bursts, one every this many ms (AdaptadorUsb).
  // 0: straight, byte by byte as the line delivers them.
  int latenciaUsbMs = 0;
  // Start in the bootloader, as after "bootloader" (for "ATUALIZAR FIRMWARE").
  bool iniciaNoBootloader = false;
  // The application firmware's baud rate. The device runs at 2400; a faster
  // rate (up to 115200) lets a long run of commands, such as the soak test,
  // finish in minutes instead of hours. The monitor must open the line at the
  // same rate: at any other, bytes are garbled both ways.
  int baudAplicacao = 2400;
  // Largest noise on each voltage reading, tenths of a volt; 0 for exact values.
  int ruido = 3;
  // Seed of the measurement noise and of noise bytes.
  unsigned semente = 1;
};

}  // namespace zqxsim

#endif
