// The system's timer resolution, held at 1 ms while one of these lives.
//
// Windows ticks its timers at about 15.6 ms unless a program asks for finer:
// the window's 5 ms executor timer would then tick three times slower, and
// every time-out counted in its ticks (replies, retries, the bootloader's
// pacing) would last three times as long. Linux timers need no such request;
// there the object does nothing.
#ifndef ZQX_RESOLUCAORELOGIO_H
#define ZQX_RESOLUCAORELOGIO_H

class ResolucaoRelogio {
 public:
  // Asks for 1 ms (timeBeginPeriod on Windows). A refusal is not an error:
  // the timers then tick at the system's own pace.
  ResolucaoRelogio();
  // Gives the request back (timeEndPeriod) when it was granted.
  ~ResolucaoRelogio();

  ResolucaoRelogio(const ResolucaoRelogio&) = delete;
  ResolucaoRelogio& operator=(const ResolucaoRelogio&) = delete;

  // The resolution asked for, in milliseconds.
  static const unsigned PERIODO_MS = 1;

 private:
  // True when the system granted 1 ms, so that it is given back; always
  // false off Windows.
  const bool concedida;
};

#endif
