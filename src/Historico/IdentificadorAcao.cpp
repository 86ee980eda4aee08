#include "IdentificadorAcao.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

namespace {

// Mixes `x` so that near inputs give unrelated outputs (the splitmix64 finaliser).
uint64_t Mistura(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The generator of this process, seeded once. The seed mixes the system's
// random source with the clock, the thread and an address: a library whose
// random_device is deterministic (older MinGW) must still not give two
// stations the same ids, which the server would take for one action sent twice.
std::mt19937_64& Gerador() {
  static std::mt19937_64 gerador([] {
    std::random_device sistema;
    uint64_t semente = (static_cast<uint64_t>(sistema()) << 32) ^ sistema();
    semente ^= Mistura(static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    semente ^= Mistura(std::hash<std::thread::id>()(std::this_thread::get_id()));
    static const int marca = 0;
    semente ^= Mistura(reinterpret_cast<uintptr_t>(&marca));
    return semente;
  }());
  return gerador;
}

}  // namespace

std::string IdentificadorAcao::Novo() {
  static std::mutex trava;
  uint64_t alto, baixo;
  {
    const std::lock_guard<std::mutex> guarda(trava);
    alto = Gerador()();
    baixo = Gerador()();
  }
  // Version 4 (random) and the RFC 4122 variant.
  alto = (alto & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
  baixo = (baixo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  char texto[40];
  std::snprintf(texto, sizeof texto, "%08x-%04x-%04x-%04x-%012llx",
                static_cast<unsigned>(alto >> 32), static_cast<unsigned>((alto >> 16) & 0xFFFF),
                static_cast<unsigned>(alto & 0xFFFF), static_cast<unsigned>(baixo >> 48),
                static_cast<unsigned long long>(baixo & 0xFFFFFFFFFFFFull));
  return texto;
}
