// Ticks of a wxTimer at its real period, on every system.
//
// On Windows the toolkit's timer is a window timer (SetTimer), which never
// fires more often than every 10 ms (USER_TIMER_MINIMUM): the window's 5 ms
// executor timer ticked at half its rate under Wine, and every time-out
// counted in its ticks (replies, retries, the bootloader's pacing) lasted
// twice as long. There the ticks come from the system's timer queue instead
// (as precise as the timer resolution, which ResolucaoRelogio holds at 1 ms)
// and reach the timer's owner on the GUI thread through wxTimer::Notify, as
// the toolkit's own ticks do. A tick that comes while the last one still waits
// to be handled is dropped, as window timers drop theirs. Elsewhere the
// toolkit's timer keeps its period and is simply started and stopped.
#ifndef ZQX_RITMOPRECISO_H
#define ZQX_RITMOPRECISO_H

#include <atomic>

#include <wx/event.h>

class wxTimer;
class wxThreadEvent;

class RitmoPreciso : public wxEvtHandler {
 public:
  // `relogio` (not owned) is the timer whose owner gets the ticks; it must
  // outlive this object or its last Para.
  explicit RitmoPreciso(wxTimer* relogio);
  // Stops as Para does.
  ~RitmoPreciso() override;

  RitmoPreciso(const RitmoPreciso&) = delete;
  RitmoPreciso& operator=(const RitmoPreciso&) = delete;

  // Ticks every `periodoMs` from now on (a running rhythm is restarted).
  // False when the system refused the timer (no tick comes then).
  bool Inicia(int periodoMs);
  // Stops the ticks: once it returns, no tick reaches the owner. Harmless
  // when stopped.
  void Para();

 private:
#ifdef _WIN32
  // Runs on the timer queue's thread: queues one tick unless one waits.
  static void __stdcall Dispara(void* ritmo, unsigned char);
  // Runs on the GUI thread: the queued tick.
  void Entrega(wxThreadEvent&);
  // HANDLE of the timer-queue timer; null while stopped.
  void* temporizador = nullptr;
  // A tick is queued and not yet handled.
  std::atomic<bool> pendente{false};
#endif
  wxTimer* const relogio;
};

#endif
