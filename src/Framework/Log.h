// The single diagnostic sink of the program: every piece written goes to the log
// file "ZQXLog.txt" and, in the window, to its log box (a DestinoLog).
#ifndef ZQX_FRAMEWORK_LOG_H
#define ZQX_FRAMEWORK_LOG_H

#include <ctime>
#include <fstream>
#include <functional>
#include <memory>

#include <wx/event.h>
#include <wx/string.h>

#include "Cadencia.h"
#include "DestinoLog.h"

class wxTimer;

// A log line starts with the character '\r' (elapsed-time stamp) or '\n'
// (calendar stamp); every later piece continues that line. Text is UTF-8 in the
// file whatever the PC's locale, and lines end in a single '\n'. A piece is kept
// whole however long it is (a message naming a deep folder or package path is
// the one a technician sends when something went wrong), up to a NUL.
//
// What is written reaches the file by the end of the toolkit's event-loop
// pass that wrote it (the file stream hands its buffer to the operating
// system, not to the disk: no fsync), and the text box within
// INTERVALO_CAIXA_MS of the pass: the box takes what has gathered in one
// append, at most one every INTERVALO_CAIXA_MS. The toolkit lays out a line's
// whole paragraph again on every append, and received bytes trail their line
// one by one, so an append per pass (every 5 ms tick while a reply arrives)
// cost the window more CPU than all else it does. Descarrega() hands what is
// pending to both at once. Without an application object (a program with no
// window) nothing comes at the end of a pass: the text waits for Descarrega(),
// the next line or the destructor; a console program (zqx) has no box and its
// file gets every piece at once.
//
// Every completed line also reaches the file before the next line starts, so a
// killed program loses at most the line being written.
class Log {
 public:
  // The monotonic clock the elapsed-time stamps count on.
  using Relogio = std::function<Cadencia::Relogio::time_point()>;

  // Opens `filename` for appending (created if missing). `logmemo` is the box
  // that also receives every piece; it is not owned and must outlive the Log.
  // With a null `logmemo` the Log writes the file only. A file that cannot be
  // opened (a folder the user may not write, a read-only disk, a path through
  // a file) leaves the work going on: the box still receives everything, its
  // first line is FalhaArquivo(), and the program shows that sentence where
  // the technician reads it (the window's warning line, zqx's standard error).
  // The elapsed-time stamps read `relogio` (a test's, to let time pass at
  // once).
  Log(const char* filename, DestinoLog* logmemo, Relogio relogio = Cadencia::Relogio::now);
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

  // The calendar stamp of a '\n' line for the moment `t`, in the PC's local
  // time (its time zone and summer time, as its clock shows): day
  // (right-aligned in two characters), month, year modulo 100, hour, minute
  // and second, as " 7/3/24 9:5:3". Date and hour come from the same
  // conversion, so they always name the same moment.
  static wxString CarimboCalendario(time_t t);

  // Why the file could not be opened, naming it by its whole path and the
  // system's reason: "O registro /srv/bancada/ZQXLog.txt não pôde ser criado
  // (sem permissão de escrita na pasta): nada desta sessão fica em arquivo.".
  // Empty when the file is open.
  const wxString& FalhaArquivo() const { return falhaArquivo; }

  // The shortest time between two appends to the text box, in ms.
  static constexpr int INTERVALO_CAIXA_MS = 100;

  // Hands what was written since the last call to both outputs: one append to
  // the text box, and the file stream's buffer to the operating system.
  // Nothing pending: touches neither.
  void Descarrega();

 private:
  // Writes one rendered piece to both outputs, up to its first NUL.
  void Escreve(wxString texto);
  // Starts a new line with its stamp and pushes the file stream's buffer, which
  // now ends with the finished line and its line break, to the operating system:
  // a killed program loses at most the line being written.
  void NovaLinha(const wxString& carimbo);
  // Queues the end of the current event-loop pass (FimDoPasso), once.
  void AgendaDescarga();
  // The file stream's buffer to the operating system, and the box's append
  // now or, when the last one is more recent than INTERVALO_CAIXA_MS, once
  // that much time has passed since it.
  void FimDoPasso();
  // The file stream's buffer to the operating system, when written to.
  void DescarregaArquivo();
  // The text pending for the box in one append, now.
  void AtualizaCaixa();
  // Seconds on the monotonic clock `relogio`.
  double Agora() const;

  // The sentence of FalhaArquivo, made once at the open.
  static wxString FraseFalha(const char* filename, int erro);

  const Relogio relogio;
  std::ofstream arq;
  // FalhaArquivo(): empty while the file is open.
  wxString falhaArquivo;
  // Origin of the elapsed-time stamps, in seconds: construction time, and again
  // at every '\n'.
  double inicio;
  DestinoLog* const memo;
  // Text written to the file's buffer and not yet to the text box (kept only
  // when there is a box).
  wxString pendente;
  // When the box last took an append, and so when it may take the next.
  Cadencia cadenciaCaixa;
  // Something was written to the file since its buffer was last handed on.
  bool sujo;
  // A Descarrega() is queued for the end of this pass.
  bool agendado;
  // Carries the queued end of the pass and the box's timer events; destroyed
  // with the Log, which drops a call still queued.
  wxEvtHandler fimDoPasso;
  // Fires once for an append the interval held back; created the first time
  // one is held back (only a program with a window ever needs it), owned.
  std::unique_ptr<wxTimer> atrasoCaixa;
};

// The one Log of the program, created and deleted by whoever runs the device
// link: the main window for its life, zqx for one command, a test or a
// benchmark for its run; null outside that. Code outside the serial port writes
// through it only when it is not null.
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
