// Helpers for GUI tests: run the toolkit's events (timers, paints, deferred
// destruction) while a test waits for something to happen.
#ifndef ZQX_TESTS_GUI_PUMP_H
#define ZQX_TESTS_GUI_PUMP_H

#include <chrono>
#include <functional>
#include <thread>

#include <wx/app.h>
#include <wx/evtloop.h>

namespace zqxtest {

// Dispatches pending events once and ends the pass as the toolkit's own loop
// does when it runs out of events (the calls queued for that moment, then the
// idle handling), then sleeps a moment. The queued calls are handled here
// because on Windows the toolkit's idle processing leaves them to the loop.
inline void PumpOnce() {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop != nullptr) {
    while (loop->Pending()) loop->Dispatch();
  }
  if (wxTheApp != nullptr) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Pumps events until `done` returns true or `timeout_ms` has passed.
// Returns what `done` returned last.
inline bool PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return done();
    PumpOnce();
  }
  return true;
}

// Pumps events for `ms` milliseconds.
inline void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace zqxtest

#endif
