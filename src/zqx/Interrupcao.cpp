#include "Interrupcao.h"

#include <atomic>
#include <csignal>

namespace {

// Lock-free, so the handler may set it (a plain flag written from a signal
// handler is only safe as volatile sig_atomic_t).
std::atomic<bool> pedida(false);
static_assert(std::atomic<bool>::is_always_lock_free,
              "the Ctrl-C flag is set from a signal handler");

extern "C" void AoInterromper(int) {
  pedida.store(true);
  // The next Ctrl-C is not caught: a technician who presses it twice wants out.
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace

void Interrupcao::Instala() { std::signal(SIGINT, AoInterromper); }

bool Interrupcao::Pedida() { return pedida.load(); }
