// The serial ports of a Linux machine as the kernel describes them in sysfs,
// found and described without opening any: opening a port can pulse its modem
// lines (resetting a board behind it) and must never happen just to list it.
#ifndef ZQX_FRAMEWORK_PORTASLINUX_H
#define ZQX_FRAMEWORK_PORTASLINUX_H

#include <string>
#include <vector>

#include "PortaSerial.h"

class PortasLinux {
 public:
  // The ports of the tree under `raiz` ("/" for the machine; a test passes a
  // folder laid out like it). A tty of raiz/sys/class/tty is a port when its
  // node exists in raiz/dev and either hardware stands behind it (a "device"
  // link: virtual consoles and the console alias have none; for a UART driver
  // that reports its chip in "type", a chip other than 0: the kernel keeps
  // ttyS slots with no UART) or it is a Bluetooth RFCOMM link (its "address"
  // and "channel"; one not connected has no device yet). Each is named
  // raiz/dev/<tty>, in natural order, with its description and the links of
  // raiz/dev/serial/by-id that lead to it. Descriptions, their parts joined by
  // ", ":
  //   USB adapter: maker and product (the product alone when the adapter names
  //     no maker, followed by "(USB vvvv:pppp)"; "USB vvvv:pppp" when it names
  //     neither), "nº de série S" when it has one, "driver D";
  //   UART: "UART 16550A" (the chip "type" reports), "driver D";
  //   Bluetooth: "Bluetooth AA:BB:CC:DD:EE:FF", "canal N";
  //   anything else: "driver D", or empty when the kernel names none.
  // A tree that does not exist has no ports. Unreadable parts of a
  // description are left out; nothing fails.
  static std::vector<PortaSerial> Lista(const std::string& raiz);
};

#endif
