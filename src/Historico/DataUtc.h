// The instants of the history: each action's start in UTC, written as ISO 8601
// with milliseconds ("2024-03-07T12:05:03.123Z"), and the dates a technician
// types to pick a device's or a day's actions. Written that way the instants
// sort as text in the same order as in time, which is how both databases
// compare them.
#ifndef ZQX_HISTORICO_DATAUTC_H
#define ZQX_HISTORICO_DATAUTC_H

#include <chrono>
#include <string>

class DataUtc {
 public:
  // `instante` as "AAAA-MM-DDTHH:MM:SS.mmmZ", in UTC, whatever the PC's time
  // zone and locale; milliseconds are truncated.
  static std::string Iso(std::chrono::system_clock::time_point instante);

  // Reads a date typed on the command line, in UTC: "AAAA-MM-DD",
  // "AAAA-MM-DDTHH:MM" or "AAAA-MM-DDTHH:MM:SS" (a blank may stand for the T, a
  // final Z is accepted); a time may end instead in its offset from UTC
  // ("2027-01-03T00:00-03:00", "+0530"), and is then read as that local time. On success returns true with `*inicio` the first
  // instant the text names and `*fim` the first instant after it (the next
  // day, minute or second), both in the Iso form; neither pointer may be null.
  // Returns false, leaving both alone, for any other text or for a date that
  // does not exist (a 30th of February, hour 24).
  static bool Le(const std::string& texto, std::string* inicio, std::string* fim);
};

#endif
