// What the benchmark programs read about their own process: resident memory
// from /proc/self/status and CPU time from getrusage. Linux only, like the
// serial port.
#ifndef ZQX_BENCH_APOIO_PROCESSO_H
#define ZQX_BENCH_APOIO_PROCESSO_H

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace zqxbench {

// The value in kB of the line `campo` of /proc/self/status ("VmRSS" is the
// resident memory now, "VmHWM" its peak since the start); -1 when the line is
// missing.
inline long MemoriaKb(const char* campo) {
  std::ifstream status("/proc/self/status");
  const std::string prefixo = std::string(campo) + ":";
  std::string linha;
  while (std::getline(status, linha)) {
    if (linha.compare(0, prefixo.size(), prefixo) == 0) {
      return std::strtol(linha.c_str() + prefixo.size(), nullptr, 10);
    }
  }
  return -1;
}

// CPU seconds (user and system) spent by the whole process so far, every
// thread included.
inline double SegundosCpu() {
  struct rusage uso;
  std::memset(&uso, 0, sizeof uso);
  getrusage(RUSAGE_SELF, &uso);
  const auto segundos = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return segundos(uso.ru_utime) + segundos(uso.ru_stime);
}

// True in a build with AddressSanitizer, whose quarantine keeps freed memory
// resident: memory figures then say nothing about the program.
constexpr bool ComAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

}  // namespace zqxbench

#endif
