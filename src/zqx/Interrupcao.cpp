#include "Interrupcao.h"

#include <atomic>
#include <csignal>

namespace {

// Lock-free, so the handler may set them (a plain flag written from a signal
// handler is only safe as volatile sig_atomic_t).
std::atomic<bool> pedida(false);
std::atomic<int> sinal(SIGINT);
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the interruption's flag is set from a signal handler");

extern "C" void AoInterromper(int recebido) {
  if (!pedida.exchange(true)) sinal.store(recebido);
  // The same signal again is not caught: a technician who presses Ctrl-C
  // twice, or a service manager that insists, wants out.
  std::signal(recebido, SIG_DFL);
}

}  // namespace

void Interrupcao::Instala() {
  std::signal(SIGINT, AoInterromper);
  std::signal(SIGTERM, AoInterromper);
#ifdef SIGHUP
  std::signal(SIGHUP, AoInterromper);
#endif
}

bool Interrupcao::Pedida() { return pedida.load(); }

const char* Interrupcao::Motivo() {
  switch (sinal.load()) {
    case SIGTERM: return "SIGTERM";
#ifdef SIGHUP
    case SIGHUP: return "SIGHUP";
#endif
    default: return "Ctrl-C";
  }
}
