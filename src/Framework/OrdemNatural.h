// The order in which port names are shown: as a person counts them.
#ifndef ZQX_FRAMEWORK_ORDEMNATURAL_H
#define ZQX_FRAMEWORK_ORDEMNATURAL_H

#include <string>

// True when `a` comes before `b`: runs of digits compare by their value
// (ttyS2 before ttyS10, COM9 before COM10; leading zeros ignored), everything
// else byte by byte.
bool OrdemNatural(const std::string& a, const std::string& b);

#endif
