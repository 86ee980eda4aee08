/*
 * Pairs a granted timeBeginPeriod with one timeEndPeriod of the same period; elsewhere than on
 * Windows nothing is requested.
 */
#include "ResolucaoRelogio.h"

#ifdef _WIN32
#include <wx/msw/wrapwin.h>

#include <timeapi.h>

ResolucaoRelogio::ResolucaoRelogio() : concedida(timeBeginPeriod(PERIODO_MS) == TIMERR_NOERROR) {}

ResolucaoRelogio::~ResolucaoRelogio() {
  if (concedida) timeEndPeriod(PERIODO_MS);
}
#else
ResolucaoRelogio::ResolucaoRelogio() : concedida(false) {}

ResolucaoRelogio::~ResolucaoRelogio() = default;
#endif
