// One serial port of the PC, with the device's fixed line settings (8N1, no flow
// control of any kind). POSIX termios on Linux; a Windows build swaps this file's
// implementation only.
#ifndef ZQX_FRAMEWORK_SERIAL_H
#define ZQX_FRAMEWORK_SERIAL_H

#include <string>

#include <wx/list.h>
#include <wx/string.h>

class Log;

// Port names found by Serial::DetectaSeriais. The caller owns the list and the
// strings it holds (delete each string, then the list).
WX_DECLARE_LIST(wxString, ListaSeriais);

class Serial {
 public:
  // Longest time a Write waits for room without any byte leaving, in ms. With no
  // flow control a real line always drains; only a peer that stopped reading (a
  // pseudo-terminal) gets here, and the window must not freeze behind it.
  static const int ESPERA_ESCRITA_MS = 10000;

  // `l` receives every log line of this port; not owned, may be null (nothing is
  // logged then), must outlive the Serial. Logs "[Serial::Serial]Instanciado
  // objeto Serial".
  explicit Serial(Log* l);
  // Closes the port as Desconecta does, then logs "[Serial::~Serial]Destruido
  // objeto Serial".
  ~Serial();

  Serial(const Serial&) = delete;
  Serial& operator=(const Serial&) = delete;

  // The machine's real serial ports (on-board UARTs that exist, USB adapters and
  // the like), as device paths ("/dev/ttyS0", "/dev/ttyUSB0") in natural order
  // (ttyS2 before ttyS10), including ports another program holds. Never a node
  // with no hardware behind it. Logs nothing. The caller owns the returned list
  // and its strings.
  static ListaSeriais* DetectaSeriais();
  // The same search over another tree: `classeTty` stands for /sys/class/tty
  // (one folder per tty; a port has a "device" link and, for a UART, a "type"
  // file that holds 0 when no chip answers) and `dev` for /dev (a port's node
  // must exist there). The names returned are `dev` + "/" + the tty's name.
  static ListaSeriais* DetectaSeriaisEm(const std::string& classeTty, const std::string& dev);

  // Opens port `p` (a device path) at `veloc` baud, exclusively: a second open
  // of the same port, from this or another process, fails, and so does a port
  // another program holds, whether it took the port's UUCP lock, an flock or
  // exclusive mode, or opened it plainly (as far as /proc shows). While open,
  // the port's UUCP lock is ours (when the lock folder lets us write it). Raw
  // 8N1, no flow control, DTR and RTS dropped, reads never wait. Closes a port
  // already open first (with its log line). Rates 300 to 230400 of the
  // standard series are offered. Returns:
  //    0  open and set up;
  //   -1  the port could not be opened (missing, no permission, an empty
  //       name) or is held by someone else; the port is closed. Logged as
  //       "Falha ao abrir porta", then, for a port held, a line naming the
  //       holder's program and PID, and for a want of permission, the
  //       system's reason and the group whose members may open the port;
  //   -3  the line settings were refused: not a terminal (tcgetattr), a baud
  //       rate we do not offer or the port does not take, a tcsetattr that
  //       fails or is read back different, or DTR and RTS could not be dropped
  //       (the port is left open);
  //   -5  the read time-outs (VMIN and VTIME both 0) could not be set or were
  //       read back different (the port is left open);
  //   -6  the driver's queues could not be flushed (tcflush; port left open,
  //       not logged).
  // -2 and -4 are never returned (on Windows -4 meant the events of overlapped
  // I/O; here the descriptor is non-blocking from the open on). A port left open
  // is closed by the next Conecta, Desconecta, Reconecta or by the destructor.
  int Conecta(const char* p, int veloc);
  // Closes the port if open (logging "[Serial::Desconecta]Desconectando ").
  // Always 0. The port name is kept for Reconecta.
  int Desconecta();
  // Closes and reopens the last port at `novaveloc` baud; returns what Conecta
  // returns. Its own line "[Serial::Reconecta]Reconectando <port> Veloc <rate>"
  // goes to LogMaster (when set) and continues the current line. With no port
  // name yet (Conecta never called) the empty name fails to open: -1, with
  // Conecta's lines.
  int Reconecta(int novaveloc);
  bool EstaConectado() const;
  // Changes the baud rate in place: 0, or -1 when the port is closed or the
  // rate is refused (as in Conecta). Logs nothing.
  int SetBaudrate(int baudrate);
  // Sends `tam` bytes of `dados`, blocking until they are out (tcdrain). Logs
  // the count, then "(direto)" when one write took the whole frame or
  // "(overlapped)" when it had to wait for room. Returns `tam`, or -1 (logged)
  // when the port is closed, `tam` is negative, the device vanished (a write
  // error) or no byte could leave for ESPERA_ESCRITA_MS. `tam` 0 is legal: logs,
  // sends nothing, returns 0.
  int Write(const unsigned char* dados, int tam);
  // Never blocks. Returns the next received byte (0 to 255; logged as a space
  // and its decimal value on the current line), -1 when nothing is waiting, or
  // -2 on a read error: a failed read, a hung-up line (the adapter vanished, the
  // other end of a pseudo-terminal closed) or a closed port. A read error is
  // logged once, and again only after a byte has been read or the port was
  // reopened, so a vanished adapter cannot flood the log at every timer tick.
  int GetChar();

  // The name last passed to Conecta (empty before).
  const std::string& Porta() const { return porta; }

  // Why the last Conecta failed, in the terms a technician acts on.
  enum MotivoFalha {
    MOTIVO_NENHUM = 0,    // the last Conecta returned 0, or none was made
    MOTIVO_INEXISTENTE,   // -1: no port by that name on this machine (or an
                          // empty name, or a node with no hardware behind it)
    MOTIVO_EM_USO,        // -1: another program holds the port
    MOTIVO_PERMISSAO,     // -1: this user may not open the port
    MOTIVO_OUTRO,         // -1: the open failed for another reason
    MOTIVO_CONFIGURACAO,  // -3, -5 or -6: the port opened but refused the line
                          // settings (not a serial port, or a rate it lacks)
  };
  // Set by every Conecta (and so Reconecta); Desconecta leaves it as it was.
  MotivoFalha Motivo() const { return motivoFalha; }

 private:
  // Opens and locks the port; false (port closed, no lock) when either fails,
  // with the line that says why in `*motivo` (empty when there is none) and
  // the technician's reason in `motivoFalha`.
  bool Abre(std::string* motivo);
  // Closes the descriptor and gives the lock back.
  void Fecha();
  // Applies the device's line settings at `veloc` baud and drops DTR and RTS.
  bool AjustaLinha(int veloc);
  // Makes reads return at once with what has arrived (VMIN 0, VTIME 0).
  bool AjustaTimeouts();
  // Writes what remains of `dados` after `enviados` bytes, waiting for room.
  bool TerminaEscrita(const unsigned char* dados, int tam, int enviados);
  // True when the line has been hung up (the reads only report end of file).
  bool Desligada() const;
  // Logs the write failure and returns -1.
  int FalhaEscrita();
  // Starts a new line in `log` (when set) with `partes`.
  template <typename... Partes>
  void Loga(const Partes&... partes);

  std::string porta;
  Log* const log;
  // Open file descriptor of the port, or -1 when closed.
  int fd;
  // The UUCP lock file the open port holds; empty when none.
  std::string trava;
  // A read error has been logged and no byte has been read since.
  bool erroLeituraLogado;
  // Why the last Conecta failed.
  MotivoFalha motivoFalha = MOTIVO_NENHUM;
};

#endif
