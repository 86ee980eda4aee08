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
  // the like), as device paths in ascending order, including ports another
  // program holds. Never a node with no hardware behind it. Logs nothing.
  // The caller owns the returned list and its strings.
  static ListaSeriais* DetectaSeriais();

  // Opens port `p` (a device path) at `veloc` baud, exclusively: a second open
  // of the same port, from this or another process, fails. Raw 8N1, no flow
  // control, DTR and RTS dropped, reads never wait. Closes a port already open
  // first (with its log line). Returns:
  //    0  open and set up;
  //   -1  the port could not be opened or is held by someone else (port closed);
  //   -3  the line settings were refused, a baud rate the port does not take
  //       included (port left open);
  //   -4  the port could not be put in non-blocking mode (port left open);
  //   -5  the read time-outs could not be set (port left open);
  //   -6  the driver's queues could not be flushed (port left open, not logged).
  // A port left open is closed by the next Conecta, Desconecta, Reconecta or by
  // the destructor.
  int Conecta(const char* p, int veloc);
  // Closes the port if open (logging "[Serial::Desconecta]Desconectando ").
  // Always 0. The port name is kept for Reconecta.
  int Desconecta();
  // Closes and reopens the last port at `novaveloc` baud; returns what Conecta
  // returns. With no port name yet (Conecta never called) returns -1 and logs
  // the failure as Conecta would.
  int Reconecta(int novaveloc);
  bool EstaConectado() const;
  // Changes the baud rate in place: 0, or -1 on failure. Logs nothing.
  int SetBaudrate(int baudrate);
  // Sends `tam` bytes of `dados`, blocking until they are out. Returns `tam`,
  // or -1 when the port is closed or the device vanished (logged). `tam` 0 is
  // legal: logs, sends nothing, returns 0.
  int Write(const unsigned char* dados, int tam);
  // Never blocks. Returns the next received byte (0 to 255; logged as a space
  // and its decimal value on the current line), -1 when nothing is waiting, or
  // -2 on a read error. A read error is logged once, and again only after a read
  // has succeeded or the port was reopened, so a vanished adapter cannot flood
  // the log at every timer tick.
  int GetChar();

  // The name last passed to Conecta (empty before).
  const std::string& Porta() const { return porta; }

 private:
  // Closes the descriptor and logs, without touching the port name.
  void Fecha();

  std::string porta;
  Log* const log;
  // Open file descriptor of the port, or -1 when closed.
  int fd;
  // A read error has been logged and no read has succeeded since.
  bool erroLeituraLogado;
};

#endif
