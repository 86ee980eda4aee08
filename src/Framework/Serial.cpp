#include "Serial.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "OcupantesPorta.h"
#include "TravaUucp.h"
#include "Log.h"
#include "PortaRede.h"

namespace {

// Flow-control characters. Flow control stays off: the device's XON and XOFF
// reach the program as ordinary bytes, and the bootloader's pacing relies on it.
const cc_t XON = 0x11;
const cc_t XOFF = 0x13;

// The termios constant for `baud`, or B0 for a rate we do not offer.
speed_t ConstanteVelocidade(int baud) {
  static const struct {
    int baud;
    speed_t constante;
  } tabela[] = {
      {300, B300},     {600, B600},     {1200, B1200},     {1800, B1800},
      {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},
      {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
  };
  for (const auto& v : tabela) {
    if (v.baud == baud) return v.constante;
  }
  return B0;
}

// Puts `baud` into `t`; false when the rate is not one we offer.
bool PoeVelocidade(struct termios* t, int baud) {
  const speed_t constante = ConstanteVelocidade(baud);
  return constante != B0 && cfsetispeed(t, constante) == 0 && cfsetospeed(t, constante) == 0;
}

// Applies `t` and reads it back. tcsetattr reports success when any part of
// the change was taken, so only the read-back tells whether all of it was (a
// UART that cannot make the rate reports another one).
bool AplicaTermios(int fd, const struct termios& t) {
  if (tcsetattr(fd, TCSANOW, &t) != 0) return false;
  struct termios lido;
  if (tcgetattr(fd, &lido) != 0) return false;
  const tcflag_t cflagDaLinha = CSIZE | PARENB | CSTOPB | CLOCAL | CREAD | CRTSCTS;
  return cfgetispeed(&lido) == cfgetispeed(&t) && cfgetospeed(&lido) == cfgetospeed(&t) &&
         (lido.c_cflag & cflagDaLinha) == (t.c_cflag & cflagDaLinha) &&
         lido.c_iflag == t.c_iflag && lido.c_oflag == t.c_oflag && lido.c_lflag == t.c_lflag &&
         lido.c_cc[VMIN] == t.c_cc[VMIN] && lido.c_cc[VTIME] == t.c_cc[VTIME];
}

// Drops DTR and RTS. A pseudo-terminal has no modem lines and refuses the
// request; that is no failure of the port.
bool BaixaDtrRts(int fd) {
  int linhas = TIOCM_DTR | TIOCM_RTS;
  if (ioctl(fd, TIOCMBIC, &linhas) == 0) return true;
  return errno == ENOTTY || errno == EINVAL;
}

// The line that names who holds the port: the program and its PID, when the
// system shows them.
std::string Ocupante(pid_t pid) {
  if (pid <= 0) return "Porta em uso por outro programa";
  const std::string programa = OcupantesPorta::Programa(pid);
  const std::string numero = std::to_string(static_cast<long>(pid));
  if (programa.empty()) return "Porta em uso pelo processo de PID " + numero;
  return "Porta em uso por " + programa + " (PID " + numero + ")";
}

// For an open refused for want of permission (`erro`), the system's reason and
// who may open the port: the members of the group that owns the device
// ("dialout" on Debian). Empty for any other failure.
std::string FaltaPermissao(const std::string& porta, int erro) {
  if (erro != EACCES && erro != EPERM) return std::string();
  const std::string linha = std::strerror(erro);
  struct stat info;
  if (stat(porta.c_str(), &info) != 0) return linha;
  const struct group* grupo = getgrgid(info.st_gid);
  const std::string nome =
      grupo != nullptr ? grupo->gr_name : std::to_string(static_cast<long>(info.st_gid));
  return linha + ": o usuário deve pertencer ao grupo " + nome + ", dono de " + porta;
}

// What the technician is told for an open that failed with `erro`. A ttyS node
// whose UART slot is empty opens with EIO: there is no port there either.
Serial::MotivoFalha MotivoDaAbertura(int erro) {
  switch (erro) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO:
      return Serial::MOTIVO_INEXISTENTE;
    case EBUSY:
      return Serial::MOTIVO_EM_USO;
    case EACCES:
    case EPERM:
      return Serial::MOTIVO_PERMISSAO;
    default:
      return Serial::MOTIVO_OUTRO;
  }
}

}  // namespace

Serial::Serial(Log* l) : log(l), fd(-1), erroLeituraLogado(false) {
  Loga("[Serial::Serial]Instanciado objeto Serial");
}

Serial::~Serial() {
  Desconecta();
  Loga("[Serial::~Serial]Destruido objeto Serial");
}

bool Serial::Abre(std::string* motivo) {
  // O_NONBLOCK also keeps the open from waiting for carrier on a modem port.
  fd = open(porta.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // EBUSY: another opener put the tty in exclusive mode.
    const int erro = errno;
    motivoFalha = MotivoDaAbertura(erro);
    *motivo = erro == EBUSY ? Ocupante(OcupantesPorta::Procura(porta)) : FaltaPermissao(porta, erro);
    return false;
  }
  // Opened before locking: the open of a port someone else uses changes
  // nothing on its line, and only an existing device gets a lock file.
  pid_t dono = 0;
  if (TravaUucp::Trava(TravaUucp::PASTA_SISTEMA, porta, &trava, &dono) == TravaUucp::OCUPADA) {
    motivoFalha = MOTIVO_EM_USO;
    *motivo = Ocupante(dono);
    Fecha();
    return false;
  }
  // TIOCEXCL refuses later opens of the tty, but not to root; the flock refuses
  // every other Serial, root's included, in this process or another. A path
  // that is no terminal gets as far as the line settings, which refuse it.
  const bool exclusiva =
      flock(fd, LOCK_EX | LOCK_NB) == 0 && (ioctl(fd, TIOCEXCL) == 0 || errno == ENOTTY);
  // A program that opened the port plainly took no lock of any kind.
  const pid_t outro = OcupantesPorta::Procura(porta);
  if (exclusiva && outro == 0) return true;
  motivoFalha = MOTIVO_EM_USO;
  *motivo = Ocupante(outro);
  Fecha();
  return false;
}

void Serial::Fecha() {
  close(fd);  // also releases the flock
  fd = -1;
  TravaUucp::Libera(trava);
  trava.clear();
}

bool Serial::AjustaLinha(int veloc) {
  struct termios t;
  if (tcgetattr(fd, &t) != 0) return false;
  // Built from scratch, keeping only the time-outs, which AjustaTimeouts sets.
  const cc_t vmin = t.c_cc[VMIN], vtime = t.c_cc[VTIME];
  cfmakeraw(&t);
  t.c_iflag = 0;
  t.c_oflag = 0;
  t.c_lflag = 0;
  t.c_cflag = CS8 | CREAD | CLOCAL;
  std::fill(std::begin(t.c_cc), std::end(t.c_cc), 0);
  t.c_cc[VSTART] = XON;
  t.c_cc[VSTOP] = XOFF;
  t.c_cc[VMIN] = vmin;
  t.c_cc[VTIME] = vtime;
  return PoeVelocidade(&t, veloc) && AplicaTermios(fd, t) && BaixaDtrRts(fd);
}

bool Serial::AjustaTimeouts() {
  struct termios t;
  if (tcgetattr(fd, &t) != 0) return false;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return AplicaTermios(fd, t);
}

bool Serial::PreparaFilas() { return tcflush(fd, TCIOFLUSH) == 0; }

int Serial::FechaLinha() {
  if (fd < 0) return 0;
  Loga("[Serial::Desconecta]Desconectando ", porta.c_str());
  // Exclusive mode outlives our descriptor on a pseudo-terminal (its other end
  // keeps the line alive), and would refuse our own Reconecta to a non-root user.
  ioctl(fd, TIOCNXCL);
  Fecha();
  return 0;
}

bool Serial::LinhaAberta() const { return fd >= 0; }

bool Serial::LinhaRemovida() const { return fd >= 0 && (Desligada() || !ExisteLinha(porta)); }

bool Serial::ExisteLinha(const std::string& p) {
  struct stat info;
  return stat(p.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

int Serial::VelocidadeLinha(int baudrate) {
  struct termios t;
  if (fd < 0 || tcgetattr(fd, &t) != 0) return -1;
  return PoeVelocidade(&t, baudrate) && AplicaTermios(fd, t) ? 0 : -1;
}

int Serial::EscreveLinha(const unsigned char* dados, int tam) {
  if (fd < 0 || tam < 0) return FalhaEscrita();
  ssize_t n = 0;
  if (tam > 0) {
    n = write(fd, dados, tam);
    if (n < 0 && errno != EAGAIN && errno != EINTR) return FalhaEscrita();
  }
  const int enviados = n > 0 ? static_cast<int>(n) : 0;
  const bool direto = enviados == tam;
  if (!direto && !TerminaEscrita(dados, tam, enviados)) return FalhaEscrita();
  while (tcdrain(fd) != 0) {
    if (errno != EINTR) return FalhaEscrita();
  }
  Loga("[Serial::Write]", tam,
       direto ? " bytes enviados (direto) na porta " : " bytes enviados (overlapped) na porta ",
       porta.c_str());
  return tam;
}

bool Serial::TerminaEscrita(const unsigned char* dados, int tam, int enviados) {
  while (enviados < tam) {
    struct pollfd espera = {fd, POLLOUT, 0};
    const int pronto = poll(&espera, 1, ESPERA_ESCRITA_MS);
    if (pronto < 0 && errno == EINTR) continue;
    if (pronto <= 0) return false;
    const ssize_t n = write(fd, dados + enviados, tam - enviados);
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (n > 0) enviados += static_cast<int>(n);
  }
  return true;
}

int Serial::LeLinha() {
  if (fd >= 0) {
    unsigned char c;
    const ssize_t n = read(fd, &c, 1);
    if (n == 1) {
      erroLeituraLogado = false;
      Registra(log, ' ', static_cast<int>(c));
      return c;
    }
    const bool nadaChegou = n < 0 ? (errno == EAGAIN || errno == EINTR) : !Desligada();
    if (nadaChegou) return -1;
  }
  return ErroLeitura();
}

bool Serial::Desligada() const {
  // After a hang-up the tty reads as end of file for ever; only poll tells it
  // from a quiet line.
  struct pollfd estado = {fd, 0, 0};
  return poll(&estado, 1, 0) > 0 && (estado.revents & (POLLHUP | POLLERR)) != 0;
}
