#include "DonoPorta.h"

// Windows opens a COM port for one handle at a time and names no holder of
// a refused open (no lock files, no per-process device table to read).
std::string DonoPorta::Descreve(const std::string&) { return std::string(); }
