// What Windows records about its serial ports, read without opening any: the
// serial-port map the drivers keep in the registry and the Ports devices of
// the device manager. An interface so that the listing is tested against
// recorded machines; DoSistema reads the real ones.
#ifndef ZQX_FRAMEWORK_LEITORPORTASWINDOWS_H
#define ZQX_FRAMEWORK_LEITORPORTASWINDOWS_H

#include <memory>
#include <string>
#include <vector>

class LeitorPortasWindows {
 public:
  // One value of HKLM\HARDWARE\DEVICEMAP\SERIALCOMM: a driver adds one for
  // each port it serves while the port exists (a USB adapter's goes when it is
  // pulled out), whether or not a program holds the port.
  struct Mapeamento {
    std::string dispositivo;  // the kernel's device: "\Device\VCP0"
    std::string porta;        // the port's name: "COM5"

    bool operator==(const Mapeamento& outro) const {
      return dispositivo == outro.dispositivo && porta == outro.porta;
    }
  };
  // One present device of the Ports class, as SetupAPI gives it (UTF-8).
  struct Dispositivo {
    std::string porta;         // "PortName" of its device key: "COM5"
    std::string nomeAmigavel;  // SPDRP_FRIENDLYNAME: "USB Serial Port (COM5)"
    std::string descricao;     // SPDRP_DEVICEDESC: "USB Serial Port"
    std::string fabricante;    // SPDRP_MFG: "FTDI"
  };

  virtual ~LeitorPortasWindows() = default;

  // Every mapping, in the registry's order; none when the map does not
  // exist (a machine with no serial port has no key).
  virtual std::vector<Mapeamento> Mapa() const = 0;
  // Every present Ports device; none when SetupAPI has none or fails. May
  // take tens of milliseconds on a machine with many devices.
  virtual std::vector<Dispositivo> Dispositivos() const = 0;

#ifdef _WIN32
  // The machine's registry and SetupAPI. The caller owns the reader.
  static std::unique_ptr<LeitorPortasWindows> DoSistema();
#endif
};

#endif
