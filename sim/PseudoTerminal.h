// The simulator's end of the serial line: a pseudo-terminal whose slave side
// (/dev/pts/N) the monitor opens as if it were a serial port.
//
// The simulator keeps a slave descriptor of its own open, set raw. With it the
// master never sees a hang-up when the monitor closes the port (it does on
// every baud-rate change), the line's settings persist across the monitor's
// reopenings as on a real port, and nothing is echoed before the monitor has
// set the line up. The monitor's opens and closes are followed with inotify;
// while no monitor holds the port, bytes nobody reads are discarded, as on a
// real port.
//
// Exclusive mode (TIOCEXCL) is undone as soon as it is seen. On a real port it
// ends with the last close; on a pseudo-terminal it outlives every close of the
// slave (the master keeps the tty), so a monitor that is not root could never
// reopen the port, and Reconecta reopens at once, before any clearing on the
// close could run. A monitor that also takes an flock keeps its exclusive open
// against other monitors that do the same.
#ifndef ZQX_SIM_PSEUDOTERMINAL_H
#define ZQX_SIM_PSEUDOTERMINAL_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace zqxsim {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  // Closes as Fecha(true) does.
  ~PseudoTerminal();

  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Opens a new pseudo-terminal (closing one already open) and, when `link` is
  // not empty, points the symbolic link `link` at its slave, replacing a link
  // already there. Returns:
  //    0  open;
  //   -1  no pseudo-terminal could be opened or set up (nothing left open);
  //   -2  open, but the link could not be made, or `link` names something
  //       other than a symbolic link (left untouched).
  int Abre(const std::string& link);
  // Closes the port: the monitor's descriptor sees a hang-up. With
  // `removeLink`, also removes the link Abre made; without it the link is left
  // dangling (a port that vanished), for the next Abre to move.
  void Fecha(bool removeLink);
  bool Aberto() const { return master >= 0; }
  // The slave's path ("/dev/pts/N"); empty when closed.
  const std::string& Caminho() const { return caminho; }

  // Descriptors to wait on (readable when the monitor wrote / opened or
  // closed the port); -1 when closed or when inotify is not available.
  int DescritorMaster() const { return master; }
  int DescritorEventos() const { return eventos; }

  // Takes the pending open and close events and undoes exclusive mode. Call
  // on every turn (cheap when nothing happened).
  void Vigia();
  // A monitor holds the port open. Always true when inotify is not available.
  bool MonitorPresente() const { return eventos < 0 || aberturas > 0; }
  // The baud rate the line is set to (the monitor's last tcsetattr); 0 when
  // closed or unknown.
  int Baud() const;

  // Reads what the monitor wrote: the count of bytes put in `buffer` (up to
  // `n`), 0 when nothing is waiting, -1 on an error.
  long Le(uint8_t* buffer, size_t n);
  // Writes `n` bytes for the monitor. Bytes the line cannot take now are lost,
  // as from a UART; while no monitor holds the port they are discarded.
  void Escreve(const uint8_t* bytes, size_t n);

 private:
  // Discards bytes sent to the slave that nobody read.
  void DescartaEntrada();

  int master = -1;
  // Our own slave descriptor (see the class comment).
  int escravo = -1;
  // inotify descriptor watching the slave's path; -1 when unavailable.
  int eventos = -1;
  std::string caminho;
  // The link Abre made last; empty for none.
  std::string link;
  // Descriptors the monitor holds open on the slave (opens minus closes).
  int aberturas = 0;
};

}  // namespace zqxsim

#endif
