/*
 * Forwards to the platform's reader: Windows goes through one kept object that caches
 * descriptions, while elsewhere each listing scans from the root "/".
 */
#include "PortasDaMaquina.h"

#ifndef _WIN32
#include "PortasLinux.h"
#endif

#ifdef _WIN32

PortasDaMaquina::PortasDaMaquina() : windows(LeitorPortasWindows::DoSistema()) {}

std::vector<PortaSerial> PortasDaMaquina::Lista() { return windows.Lista(); }

void PortasDaMaquina::Renova() { windows.Renova(); }

#else

PortasDaMaquina::PortasDaMaquina() = default;

std::vector<PortaSerial> PortasDaMaquina::Lista() { return PortasLinux::Lista("/"); }

void PortasDaMaquina::Renova() {}

#endif
