// Windows' notices of devices that came or went (WM_DEVICECHANGE, which the
// system sends to every top-level window), told apart into those after which
// the serial ports may differ and the rest. Windows only.
#ifndef ZQX_FRAMEWORK_AVISODISPOSITIVOS_H
#define ZQX_FRAMEWORK_AVISODISPOSITIVOS_H

#include <cstdint>

class AvisoDispositivos {
 public:
  // True for the WM_DEVICECHANGE notice `evento` (its wParam) with `dados`
  // (its lParam: a DEV_BROADCAST_HDR*, or 0) after which the ports may have
  // changed: a port (DBT_DEVTYP_PORT, which Windows broadcasts unasked) or a
  // device interface arrived or was removed, or the device tree changed
  // (DBT_DEVNODES_CHANGED, which names nothing). False for anything else: a
  // disk, a query before a removal, a removal still pending.
  static bool MudaPortas(std::uintptr_t evento, std::intptr_t dados);
};

#endif
