#include "PseudoTerminal.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zqxsim {

namespace {

int BaudDe(speed_t velocidade) {
  struct Par {
    speed_t codigo;
    int baud;
  };
  // The B constants are codes, not necessarily the rates themselves, so they need a table; a rate
  // not listed reads as 0.
  static const Par kPares[] = {{B300, 300},     {B600, 600},     {B1200, 1200},
                               {B2400, 2400},   {B4800, 4800},   {B9600, 9600},
                               {B19200, 19200}, {B38400, 38400}, {B57600, 57600},
                               {B115200, 115200}};
  for (const Par& p : kPares) {
    if (p.codigo == velocidade) return p.baud;
  }
  return 0;
}

// Points `link` at `alvo`, replacing a symbolic link (never anything else)
// already there. Returns 0 or -2.
int FazLink(const std::string& link, const std::string& alvo) {
  struct stat info;
  if (lstat(link.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) return -2;
  // The link is made under a temporary name and renamed over the old one, so `link` never goes
  // missing in between. A leftover temporary is removed first because symlink() fails on an
  // existing name.
  const std::string temporario = link + ".tmp";
  unlink(temporario.c_str());
  if (symlink(alvo.c_str(), temporario.c_str()) != 0) return -2;
  if (rename(temporario.c_str(), link.c_str()) != 0) {
    unlink(temporario.c_str());
    return -2;
  }
  return 0;
}

void FechaDescritor(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

PseudoTerminal::~PseudoTerminal() { Fecha(true); }

int PseudoTerminal::Abre(const std::string& novoLink) {
  // Keeps the old link in place, so that FazLink can replace it in one step below.
  Fecha(false);
  master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // The slave can be opened only after grantpt and unlockpt have succeeded.
  const char* nome = master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0
                         ? ptsname(master) : nullptr;
  if (nome) {
    caminho = nome;
    escravo = open(nome, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  termios linha;
  if (escravo < 0 || tcgetattr(escravo, &linha) != 0) {
    Fecha(false);
    return -1;
  }
  // Raw at the application's 2400 baud until a monitor sets the line up.
  cfmakeraw(&linha);
  cfsetispeed(&linha, B2400);
  cfsetospeed(&linha, B2400);
  linha.c_cflag |= CLOCAL | CREAD;
  if (tcsetattr(escravo, TCSANOW, &linha) != 0) {
    Fecha(false);
    return -1;
  }
  // Watching starts after our own open, so only the monitor's are counted.
  eventos = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // Without a watch `eventos` ends up -1, and MonitorPresente then reports a monitor at all times.
  if (eventos >= 0 &&
      inotify_add_watch(eventos, caminho.c_str(), IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0)
    FechaDescritor(eventos);
  aberturas = 0;
  if (novoLink.empty()) return 0;
  const int r = FazLink(novoLink, caminho);
  if (r == 0) link = novoLink;
  return r;
}

void PseudoTerminal::Fecha(bool removeLink) {
  // The name goes first: whoever sees the port hang up finds no name left
  // that leads to it.
  if (removeLink && !link.empty()) {
    unlink(link.c_str());
    link.clear();
  }
  FechaDescritor(eventos);
  FechaDescritor(escravo);
  FechaDescritor(master);
  caminho.clear();
  aberturas = 0;
}

void PseudoTerminal::Vigia() {
  int exclusivo = 0;
  if (escravo >= 0 && ioctl(escravo, TIOCGEXCL, &exclusivo) == 0 && exclusivo)
    ioctl(escravo, TIOCNXCL);
  // Exclusive mode is handled above this return, so it is undone even without inotify.
  if (eventos < 0) return;
  alignas(inotify_event) char buffer[4096];
  const int antes = aberturas;
  for (;;) {
    const ssize_t n = read(eventos, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + i);
      if (e->mask & IN_OPEN) ++aberturas;
      if ((e->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) && aberturas > 0) --aberturas;
      // Events vary in length: each is a header plus `len` bytes of name.
      i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  // Compares the counts before and after the whole batch, so a close and reopen read together (1,
  // 0, 1) discards nothing.
  if (antes > 0 && aberturas == 0) DescartaEntrada();
}

int PseudoTerminal::Baud() const {
  termios linha;
  if (master < 0 || tcgetattr(master, &linha) != 0) return 0;
  return BaudDe(cfgetospeed(&linha));
}

long PseudoTerminal::Le(uint8_t* buffer, size_t n) {
  if (master < 0) return -1;
  const ssize_t lidos = read(master, buffer, n);
  if (lidos >= 0) return lidos;
  // An empty line or an interrupted read is not an error, just nothing yet.
  return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

void PseudoTerminal::Escreve(const uint8_t* bytes, size_t n) {
  if (master < 0) return;
  // Bytes the pseudo-terminal cannot take now are lost, as from a UART whose
  // receiver is not keeping up, so what write() managed is not needed.
  const ssize_t escritos = write(master, bytes, n);
  static_cast<void>(escritos);
  // Flushed after the write, so these bytes go too.
  if (!MonitorPresente()) DescartaEntrada();
}

void PseudoTerminal::DescartaEntrada() {
  if (escravo >= 0) tcflush(escravo, TCIFLUSH);
}

}  // namespace zqxsim
