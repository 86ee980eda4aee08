// One serial port of the PC, with the device's fixed line settings (8N1, no flow
// control of any kind). One class, two implementations chosen by the build:
// Serial.cpp (POSIX termios) and Serial_win.cpp (the Windows communications
// API); SerialComum.cpp holds what both share. Where the systems differ, the
// comments below say so.
//
// A port on the network has the same face: a name "rfc2217://HOST:PORT" (a
// device server or ser2net speaking RFC 2217, which sets the line as a local
// port would) or "tcp://HOST:PORT" (the bytes as they are, the line as the
// server has it) makes this Serial hand every call to a PortaRede, on both
// systems alike. Where such a port behaves differently, the comments below
// say so under "Network".
#ifndef ZQX_FRAMEWORK_SERIAL_H
#define ZQX_FRAMEWORK_SERIAL_H

#include <memory>
#include <string>

#include <wx/list.h>
#include <wx/string.h>

#include "Log.h"

class PortaRede;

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

  // The names of the machine's serial ports (PortasDaMaquina: the system's
  // own record of them, in natural order), including ports another program
  // holds; no port is opened to list it. Logs nothing. The caller owns the
  // returned list and its strings.
  // Linux: device paths ("/dev/ttyS0", "/dev/ttyUSB0"), never a node with no
  // hardware behind it. Windows: the ports of the registry's serial-port map,
  // "COM1" to "COM9" bare and any other as "\\.\COM10" (PortasWindows).
  static ListaSeriais* DetectaSeriais();

  // Opens port `p` (a device path on Linux, a name from DetectaSeriais on
  // Windows) at `veloc` baud, exclusively: a second open of the same port, from
  // this or another process, fails, and so does a port another program holds
  // (Linux: whether it took the port's UUCP lock, an flock or exclusive mode,
  // or opened it plainly, as far as /proc shows; Windows: an open without
  // sharing). On Linux the port's UUCP lock is ours while open (when the lock
  // folder lets us write it). Raw 8N1, no flow control, DTR and RTS dropped,
  // reads never wait, nothing left over from before the open. Closes a port
  // already open first (with its log line). Returns:
  //    0  open and set up;
  //   -1  the port could not be opened (missing, no permission, an empty
  //       name) or is held by someone else; the port is closed. Logged as
  //       "Falha ao abrir porta", then on Linux, for a port held, a line naming
  //       the holder's program and PID, and for a want of permission, the
  //       system's reason and the group whose members may open the port;
  //   -3  the line settings were refused (the port is left open). Linux: not a
  //       terminal (tcgetattr), a rate other than 300 to 230400 of the standard
  //       series or one the port does not take, a tcsetattr that fails or is
  //       read back different, or DTR and RTS could not be dropped. Windows:
  //       SetCommState refused the device control block;
  //   -4  Windows only: the events of the overlapped reads and writes could
  //       not be created (the port is left open);
  //   -5  the read time-outs could not be set (Linux: VMIN and VTIME both 0,
  //       or read back different; Windows: SetCommTimeouts) (port left open);
  //   -6  the driver's queues could not be sized (Windows: 4096 bytes each) or
  //       flushed (port left open, not logged).
  // -2 is never returned. A port left open is closed by the next Conecta,
  // Desconecta, Reconecta or by the destructor.
  // Network: 0 once the connection is under way (the line is set when the
  // server agrees; bytes written before wait for it), or -1 with Motivo()
  // MOTIVO_ENDERECO, MOTIVO_HOST_DESCONHECIDO, MOTIVO_RECUSADA (refused at
  // once) or MOTIVO_OUTRO, logged with the system's reason. A refusal that
  // comes later, or a server that will not set the line, shows as Removida
  // with its Motivo(). The host name is resolved here, the one wait of a
  // network port: none for a literal address.
  int Conecta(const char* p, int veloc);
  // Closes the port if open (logging "[Serial::Desconecta]Desconectando ").
  // Always 0. The port name is kept for Reconecta.
  int Desconecta();
  // Closes and reopens the last port at `novaveloc` baud; returns what Conecta
  // returns. Its own line "[Serial::Reconecta]Reconectando <port> Veloc <rate>"
  // goes to LogMaster (when set) and continues the current line. With no port
  // name yet (Conecta never called) the empty name fails to open: -1, with
  // Conecta's lines.
  // Network, connection working: the connection stays and only the rate
  // changes (rfc2217://: 0, the bytes written before leave at the old rate);
  // tcp:// cannot change it: -3, logged as a refused line setting, the
  // connection kept. A lost connection is made again as Conecta makes it.
  int Reconecta(int novaveloc);
  // Network: from a Conecta that returned 0 until Desconecta, even while the
  // connection is still being made or after it was lost.
  bool EstaConectado() const;
  // Changes the baud rate in place: 0, or -1 when the port is closed or the
  // rate is refused (as in Conecta). Logs nothing. Network: as Reconecta,
  // -1 for tcp:// or a lost connection.
  int SetBaudrate(int baudrate);
  // Sends `tam` bytes of `dados`, blocking until they are out (Linux: tcdrain;
  // Windows: the overlapped write has completed). Logs the count, then
  // "(direto)" when the write took the whole frame at once or "(overlapped)"
  // when it had to wait. Returns `tam`, or -1 (logged) when the port is closed,
  // `tam` is negative, the device vanished (a write error), the wait failed or
  // no byte could leave for ESPERA_ESCRITA_MS (Windows: the write was not done
  // by then, and is cancelled). `tam` 0 is legal: logs, sends nothing, returns 0.
  // Network: never blocks; what the system does not take at once goes out
  // at the next GetChar, logged "na fila" instead of "(direto)". -1 when the
  // connection is lost.
  int Write(const unsigned char* dados, int tam);
  // Never blocks. Returns the next received byte (0 to 255; logged as a space
  // and its decimal value on the current line), -1 when nothing is waiting, or
  // -2 on a read error: a failed read, a hung-up line (the adapter vanished, the
  // other end of a pseudo-terminal closed) or a closed port. A read error is
  // logged once, and again only after a byte has been read or the port was
  // reopened, so a vanished adapter cannot flood the log at every timer tick.
  // Windows: only a byte ClearCommError reports queued is read, so the read
  // completes at once; one the system still reports pending is cancelled, and
  // a byte it delivered all the same is returned.
  // Network: when no byte is waiting, first moves the connection on (the
  // connect, the Telnet negotiation, the bytes waiting to go); -2 once it is
  // lost.
  int GetChar();

  // True while the port is open but its device is gone: the adapter was
  // unplugged or the line hung up (Linux: the tty reports a hang-up or its
  // node no longer exists; Windows: the handle's status can no longer be
  // read, as after a USB device's removal). False when the port is closed.
  // Opens nothing and logs nothing; cheap enough to ask every second.
  // Network: the connection was refused, closed by the server or broke, or
  // the server would not set the line.
  bool Removida() const;
  // True when the machine has a port by the name `p` now, without opening
  // it (Linux: a character device, through any link; Windows: a port of the
  // registry's serial-port map). For telling when an unplugged adapter is
  // back. Network: a well-formed name (only connecting tells more).
  static bool Existe(const std::string& p);

  // True for a port whose line rate cannot be changed from here: a tcp://
  // port, whose line is as its server is set. A firmware update needs the
  // change to 19200 baud and back.
  static bool VelocidadeFixa(const std::string& p);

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
    MOTIVO_CONFIGURACAO,  // -3 to -6: the port opened but refused the line
                          // settings (not a serial port, or a rate it lacks);
                          // network: the server would not set the line
    MOTIVO_ENDERECO,      // -1: a network name that is not HOST:PORT
    MOTIVO_HOST_DESCONHECIDO,  // -1: the network name's host does not resolve
    MOTIVO_RECUSADA,      // the server refused the connection or could not be
                          // reached (-1, or later as Removida)
  };
  // Set by every Conecta (and so Reconecta); Desconecta leaves it as it was.
  // Network: also why a connection that Conecta started was lost, when the
  // server refused it or the line (MOTIVO_NENHUM for one that broke).
  MotivoFalha Motivo() const;

 private:
  // Conecta for a network port: hands it to `rede`.
  int ConectaRede(int veloc);
  // The local port's side of the public calls of the same meaning
  // (Serial.cpp, Serial_win.cpp); the public ones hand a network port to
  // `rede` instead.
  int FechaLinha();
  bool LinhaAberta() const;
  bool LinhaRemovida() const;
  static bool ExisteLinha(const std::string& p);
  int VelocidadeLinha(int baudrate);
  // Write after its first log line.
  int EscreveLinha(const unsigned char* dados, int tam);
  int LeLinha();
  // Opens (and on Linux locks) the port; false (port closed, no lock) when it
  // fails, with the line that says why in `*motivo` (empty when there is none;
  // always on Windows) and the technician's reason in `motivoFalha`.
  bool Abre(std::string* motivo);
  // Applies the device's line settings at `veloc` baud, DTR and RTS dropped.
  bool AjustaLinha(int veloc);
  // Makes reads return at once with what has arrived.
  bool AjustaTimeouts();
  // Sizes (Windows: 4096 bytes each) and empties the driver's queues:
  // whatever the line held before we owned it is no reply to anything we send.
  bool PreparaFilas();
  // Logs the write failure and returns -1.
  int FalhaEscrita();
  // Logs a read error unless one was logged since the last byte or open, and
  // returns -2.
  int ErroLeitura();
  // Starts a new line in `log` (when set) with `partes`.
  template <typename... Partes>
  void Loga(const Partes&... partes) {
    Registra(log, '\r', partes...);
  }

#ifdef _WIN32
  // An OVERLAPPED record with its event (kept out of this header, which
  // would otherwise pull <windows.h> into every user of the port).
  struct Sobreposto;
  // Creates the manual-reset events of both overlapped records.
  bool CriaEventos();
  // Waits for the overlapped write to end; false when it failed or did not
  // end within ESPERA_ESCRITA_MS (it is cancelled then). `escritos` receives
  // the bytes written.
  bool EsperaEscrita(unsigned long* escritos);
  // Cancels the read still pending and waits for it to end; true when it
  // delivered its byte all the same.
  bool CancelaLeitura();
#else
  // Closes the descriptor and gives the lock back.
  void Fecha();
  // Writes what remains of `dados` after `enviados` bytes, waiting for room.
  bool TerminaEscrita(const unsigned char* dados, int tam, int enviados);
  // True when the line has been hung up (the reads only report end of file).
  bool Desligada() const;
#endif

  std::string porta;
  Log* const log;
#ifdef _WIN32
  // HANDLE of the open port, or INVALID_HANDLE_VALUE when closed.
  void* hCommPort;
  // The records of every read and of every write; Conecta creates their
  // events once the port is set up, and closing the port closes them.
  const std::unique_ptr<Sobreposto> overlapRx;
  const std::unique_ptr<Sobreposto> overlapTx;
#else
  // Open file descriptor of the port, or -1 when closed.
  int fd;
  // The UUCP lock file the open port holds; empty when none.
  std::string trava;
#endif
  // A read error has been logged and no byte has been read since.
  bool erroLeituraLogado;
  // Why the last Conecta failed.
  MotivoFalha motivoFalha = MOTIVO_NENHUM;
  // The network port of the last Conecta, when its name was one (owned);
  // null for a local port.
  std::unique_ptr<PortaRede> rede;
};

#endif
