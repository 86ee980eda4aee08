// Which of Windows' device notices make the port list be read again: a port
// or a device interface that came or went, and a change of the device tree;
// not a disk, not the question before a removal.
#include <gtest/gtest.h>

#include <windows.h>
#include <dbt.h>

#include <cstdint>

#include "AvisoDispositivos.h"

namespace {

TEST(AvisoDispositivos, SoOQuePodeMudarAsPortas) {
  DEV_BROADCAST_PORT_W porta = {};
  porta.dbcp_size = sizeof porta;
  porta.dbcp_devicetype = DBT_DEVTYP_PORT;
  DEV_BROADCAST_DEVICEINTERFACE_W classe = {};
  classe.dbcc_size = sizeof classe;
  classe.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  DEV_BROADCAST_VOLUME disco = {};
  disco.dbcv_size = sizeof disco;
  disco.dbcv_devicetype = DBT_DEVTYP_VOLUME;
  const auto dados = [](const void* p) { return reinterpret_cast<std::intptr_t>(p); };
  const struct {
    const char* caso;
    std::uintptr_t evento;
    std::intptr_t dados;
    bool muda;
  } casos[] = {
      {"a port arrived", DBT_DEVICEARRIVAL, dados(&porta), true},
      {"a port was removed", DBT_DEVICEREMOVECOMPLETE, dados(&porta), true},
      {"a device interface arrived", DBT_DEVICEARRIVAL, dados(&classe), true},
      {"the device tree changed", DBT_DEVNODES_CHANGED, 0, true},
      {"a disk arrived", DBT_DEVICEARRIVAL, dados(&disco), false},
      {"asked before a removal", DBT_DEVICEQUERYREMOVE, dados(&porta), false},
      {"a removal pending", DBT_DEVICEREMOVEPENDING, dados(&porta), false},
      {"an arrival with nothing attached", DBT_DEVICEARRIVAL, 0, false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(AvisoDispositivos::MudaPortas(c.evento, c.dados), c.muda) << c.caso;
  }
}

}  // namespace
