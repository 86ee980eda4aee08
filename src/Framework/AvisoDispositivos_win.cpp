/*
 * Picks out the device notices after which the serial ports may differ.
 */
#include "AvisoDispositivos.h"

#include <wx/msw/wrapwin.h>
#include <dbt.h>

bool AvisoDispositivos::MudaPortas(std::uintptr_t evento, std::intptr_t dados) {
  if (evento == DBT_DEVNODES_CHANGED) return true;
  if (evento != DBT_DEVICEARRIVAL && evento != DBT_DEVICEREMOVECOMPLETE) return false;
  // The cast waits for the event checks, since other events may carry no header in lParam.
  const auto* cabecalho = reinterpret_cast<const DEV_BROADCAST_HDR*>(dados);
  return cabecalho != nullptr && (cabecalho->dbch_devicetype == DBT_DEVTYP_PORT ||
                                  cabecalho->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE);
}
