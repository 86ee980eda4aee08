// The single diagnostic sink of the program: every piece written goes to the log
// file "ZQXLog.txt" and to the main window's log box.
#ifndef ZQX_FRAMEWORK_LOG_H
#define ZQX_FRAMEWORK_LOG_H

#include <ctime>
#include <fstream>

#include <wx/event.h>
#include <wx/string.h>

class wxTextCtrl;

// A log line starts with the character '\r' (elapsed-time stamp) or '\n'
// (calendar stamp); every later piece continues that line. Text is UTF-8 in the
// file whatever the PC's locale, and lines end in a single '\n'. Each piece is cut
// to its first 255 characters (Unicode code points, so a multi-byte character is
// never split) and stops at a NUL.
//
// What is written reaches both outputs together, in one piece, by the end of
// the toolkit's event-loop pass that wrote it: the text box gets one append
// for the whole pass (a received byte is two pieces, and an append per piece
// made the box lay itself out and scroll for each), and the file stream hands
// its buffer to the operating system (not the disk: no fsync). Descarrega()
// does the same at once. Without an application object (a program with no
// window) nothing comes at the end of a pass: the text waits for Descarrega(),
// the next line or the destructor.
//
// Every completed line also reaches the file before the next line starts, so a
// killed program loses at most the line being written.
class Log {
 public:
  // Opens `filename` for appending (created if missing). `logmemo` is the text
  // control that also receives every piece; it is not owned and must outlive the
  // Log. With a null `logmemo` the Log writes the file only. A file that cannot
  // be opened is ignored silently: the text control still receives everything.
  Log(const char* filename, wxTextCtrl* logmemo);
  // Hands what is pending to both outputs (Descarrega) and closes the file.
  ~Log();

  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  Log& operator<<(const wxString& s);
  // `m` is UTF-8 text (our own literals are). Null writes nothing.
  Log& operator<<(const char* m);
  // Signed decimal.
  Log& operator<<(int i);
  // As "%g" prints it in the C locale (TextoNumerico::FormataG): six
  // significant digits, always with a decimal point whatever the locale.
  Log& operator<<(double f);
  // '\r': line break, seconds since the origin with three decimals, " - ".
  // '\n': resets the origin, then line break, calendar stamp, " - ".
  // Any other character is written as itself (a byte from 0x80 up is taken as
  // the Latin-1 character of that code); NUL writes nothing.
  Log& operator<<(char ch);

  // The calendar stamp of a '\n' line for the moment `t`: day (right-aligned in
  // two characters), month, year modulo 100, then the UTC hour minus three
  // (wrapped into 0 to 23), minute and second, as " 7/3/24 9:5:3". The date stays
  // the UTC date even when the hour wraps back to the previous day.
  static wxString CarimboCalendario(time_t t);

  // Hands what was written since the last call to both outputs: one append to
  // the text box, and the file stream's buffer to the operating system.
  // Nothing pending: touches neither.
  void Descarrega();

 private:
  // Writes one rendered piece to both outputs (cut at a NUL and at 255
  // characters).
  void Escreve(wxString texto);
  // Starts a new line with its stamp and pushes the file stream's buffer, which
  // now ends with the finished line and its line break, to the operating system:
  // a killed program loses at most the line being written.
  void NovaLinha(const wxString& carimbo);
  // Queues Descarrega() for the end of the current event-loop pass, once.
  void AgendaDescarga();
  // Seconds on the monotonic (wall) clock.
  static double Agora();

  std::ofstream arq;
  // Origin of the elapsed-time stamps, in seconds: construction time, and again
  // at every '\n'.
  double inicio;
  wxTextCtrl* const memo;
  // Text written to the file's buffer and not yet to the text box (kept only
  // when there is a box).
  wxString pendente;
  // Something was written since the last Descarrega().
  bool sujo;
  // A Descarrega() is queued for the end of this pass.
  bool agendado;
  // Carries the queued Descarrega(); destroyed with the Log, which drops a
  // call still queued.
  wxEvtHandler fimDoPasso;
};

// The one Log of the program, created and deleted by the main window; null
// outside its life. Code outside the serial port writes through it only when it
// is not null.
extern Log* LogMaster;

// Writes `partes` to `log` in order, each as Log::operator<< writes it, when
// `log` is not null; a piece '\r' or '\n' starts a new line. The one place that
// skips a message when there is no log.
template <typename... Partes>
void Registra(Log* log, const Partes&... partes) {
  if (log != nullptr) (*log << ... << partes);
}

// A new line on LogMaster made of `partes`, when there is a log.
template <typename... Partes>
void RegistraLinha(const Partes&... partes) {
  Registra(LogMaster, '\r', partes...);
}

#endif
