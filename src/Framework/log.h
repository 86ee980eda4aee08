// The single diagnostic sink of the program: every piece written goes to the log
// file "ZQXLog.txt" and to the main window's log box.
#ifndef ZQX_FRAMEWORK_LOG_H
#define ZQX_FRAMEWORK_LOG_H

#include <chrono>
#include <fstream>

#include <wx/string.h>

class wxTextCtrl;

// A log line starts with the character '\r' (elapsed-time stamp) or '\n'
// (calendar stamp); every later piece continues that line. Text is UTF-8 in the
// file whatever the PC's locale. Each piece is cut to its first 255 characters
// and stops at a NUL.
//
// Every completed line reaches the file (the operating system's buffers, not the
// disk) before the next line starts, so a killed program loses at most the line
// being written.
class Log {
 public:
  // Opens `filename` for appending (created if missing). `logmemo` is the text
  // control that also receives every piece; it is not owned and must outlive the
  // Log. With a null `logmemo` the Log writes the file only. A file that cannot
  // be opened is ignored silently: the text control still receives everything.
  Log(const char* filename, wxTextCtrl* logmemo);
  // Closes the file, writing out what is still buffered.
  ~Log();

  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  Log& operator<<(const wxString& s);
  // `m` is UTF-8 text (our own literals are). Null writes nothing.
  Log& operator<<(const char* m);
  // Signed decimal.
  Log& operator<<(int i);
  // Default stream rendering: general notation, six significant digits, always
  // with a decimal point whatever the locale.
  Log& operator<<(double f);
  // '\r': line break, seconds since the origin with three decimals, " - ".
  // '\n': resets the origin, then line break, calendar stamp, " - ".
  // Any other character is written as itself; NUL writes nothing.
  Log& operator<<(char ch);

 private:
  // Writes one rendered piece to both outputs (cut at 255 characters).
  void Escreve(const wxString& texto);
  // Seconds on the monotonic clock.
  static double Agora();

  std::ofstream arq;
  // Origin of the elapsed-time stamps, in seconds: construction time, and again
  // at every '\n'.
  double inicio;
  wxTextCtrl* const memo;
};

// The one Log of the program, created and deleted by the main window; null
// outside its life. Code outside the serial port writes through it only when it
// is not null.
extern Log* LogMaster;

#endif
