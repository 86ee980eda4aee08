#include "TravaUucp.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

const char* const TravaUucp::PASTA_SISTEMA = "/run/lock";

namespace {

const char* const PREFIXO = "LCK..";
const char* const DEV = "/dev/";
// Bytes of the old programs' binary lock: the PID as a native int.
const size_t TAMANHO_BINARIO = sizeof(int);
// No PID is ever above this (the kernel's limit on 64-bit machines): four
// bytes of text read as a binary int are far above it.
const long PID_MAXIMO = 4194304;
// A lock that reappears after we removed it as stale this many times is being
// taken by someone else right now.
const int TENTATIVAS = 3;

// The locks this process holds, for the clean-up at exit and on a fatal
// signal. Plain arrays: a signal handler may only read memory and unlink.
const int MAX_TRAVAS = 16;
const size_t TAMANHO_CAMINHO = 256;
struct Registro {
  char caminho[TAMANHO_CAMINHO];
  // The process that took the lock; 0 for a free slot. A forked child finds
  // its parent's locks here and must leave them alone.
  volatile sig_atomic_t pid;
};
Registro registros[MAX_TRAVAS];

const int SINAIS_FATAIS[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT,
                             SIGSEGV, SIGBUS, SIGFPE, SIGILL};

void RemoveRegistradas() {
  const pid_t eu = getpid();
  for (Registro& r : registros) {
    if (r.pid == eu) unlink(r.caminho);
  }
}

// Removes our locks, then dies of the signal as if we had never caught it.
void AoSinal(int sinal) {
  RemoveRegistradas();
  signal(sinal, SIG_DFL);
  raise(sinal);
}

// Once per process. A signal somebody else already handles (the sanitizers'
// crash reports, a toolkit's own handler) is left to them.
void InstalaLimpeza() {
  static bool instalada = false;
  if (instalada) return;
  instalada = true;
  std::atexit(RemoveRegistradas);
  for (int sinal : SINAIS_FATAIS) {
    struct sigaction atual;
    if (sigaction(sinal, nullptr, &atual) != 0 || (atual.sa_flags & SA_SIGINFO) != 0 ||
        atual.sa_handler != SIG_DFL) {
      continue;
    }
    struct sigaction nova = {};
    nova.sa_handler = AoSinal;
    sigemptyset(&nova.sa_mask);
    sigaction(sinal, &nova, nullptr);
  }
}

bool Registrada(const std::string& caminho) {
  const pid_t eu = getpid();
  for (const Registro& r : registros) {
    if (r.pid == eu && caminho == r.caminho) return true;
  }
  return false;
}

// A path too long for a slot, or more locks than slots, only loses the
// clean-up at death: the lock itself stands.
void Registra(const std::string& caminho) {
  InstalaLimpeza();
  if (caminho.size() >= TAMANHO_CAMINHO) return;
  const pid_t eu = getpid();
  for (Registro& r : registros) {
    if (r.pid == eu) continue;
    std::memcpy(r.caminho, caminho.c_str(), caminho.size() + 1);
    r.pid = eu;
    return;
  }
}

void Desregistra(const std::string& caminho) {
  const pid_t eu = getpid();
  for (Registro& r : registros) {
    if (r.pid == eu && caminho == r.caminho) r.pid = 0;
  }
}

bool Existe(const std::string& caminho) {
  struct stat info;
  return lstat(caminho.c_str(), &info) == 0;
}

// The PID in the lock file `caminho`; 0 when it names none.
pid_t Dono(const std::string& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  const std::string conteudo((std::istreambuf_iterator<char>(arquivo)),
                             std::istreambuf_iterator<char>());
  return TravaUucp::LePid(conteudo);
}

// A process may hold the port: it exists, ours or another user's (kill then
// says EPERM). An earlier process that had our PID left a lock we never took.
bool Vivo(pid_t pid, const std::string& caminho) {
  if (pid <= 0) return false;
  if (pid == getpid()) return Registrada(caminho);
  return kill(pid, 0) == 0 || errno == EPERM;
}

// Writes our lock to `caminho` whole or not at all: the PID goes into a file
// of our own, which is then linked under the lock's name, so no other program
// ever reads a half-written lock. Returns 0, or the errno of the failure
// (EEXIST: someone took the lock first).
int Cria(const std::string& caminho) {
  const std::string temporario = caminho + "." + std::to_string(getpid());
  unlink(temporario.c_str());
  const int fd = open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  char texto[32];
  const int n = std::snprintf(texto, sizeof texto, "%10ld\n", static_cast<long>(getpid()));
  const bool escrito = write(fd, texto, n) == n;
  const bool fechado = close(fd) == 0;
  int erro = escrito && fechado ? 0 : EIO;
  if (erro == 0 && link(temporario.c_str(), caminho.c_str()) != 0) erro = errno;
  unlink(temporario.c_str());
  return erro;
}

}  // namespace

int TravaUucp::Trava(const std::string& pasta, const std::string& porta, std::string* arquivo,
                     pid_t* dono) {
  arquivo->clear();
  struct stat info;
  if (stat(porta.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return SEM_TRAVA;
  const std::string caminho = pasta + "/" + NomeArquivo(porta);
  for (int i = 0; i < TENTATIVAS; ++i) {
    if (Existe(caminho)) {
      const pid_t pid = Dono(caminho);
      if (Vivo(pid, caminho)) {
        *dono = pid;
        return OCUPADA;
      }
      // Stale. In a sticky folder only its owner may remove it; the port is
      // free all the same.
      if (unlink(caminho.c_str()) != 0 && errno != ENOENT) return SEM_TRAVA;
    }
    const int erro = Cria(caminho);
    if (erro == 0) {
      Registra(caminho);
      *arquivo = caminho;
      return TRAVADA;
    }
    if (erro != EEXIST) return SEM_TRAVA;
  }
  *dono = Dono(caminho);
  return OCUPADA;
}

void TravaUucp::Libera(const std::string& arquivo) {
  if (arquivo.empty()) return;
  Desregistra(arquivo);
  if (Dono(arquivo) == getpid()) unlink(arquivo.c_str());
}

std::string TravaUucp::NomeArquivo(const std::string& porta) {
  std::string dispositivo = porta;
  if (char* real = realpath(porta.c_str(), nullptr)) {
    dispositivo = real;
    std::free(real);
  }
  const size_t tamanhoDev = std::strlen(DEV);
  if (dispositivo.compare(0, tamanhoDev, DEV) == 0) {
    dispositivo.erase(0, tamanhoDev);
    for (char& c : dispositivo) {
      if (c == '/') c = '_';
    }
  } else {
    dispositivo.erase(0, dispositivo.rfind('/') + 1);
  }
  return PREFIXO + dispositivo;
}

pid_t TravaUucp::LePid(const std::string& conteudo) {
  size_t i = 0;
  while (i < conteudo.size() && (conteudo[i] == ' ' || conteudo[i] == '\t')) ++i;
  const size_t inicio = i;
  long pid = 0;
  while (i < conteudo.size() && std::isdigit(static_cast<unsigned char>(conteudo[i])) &&
         pid <= PID_MAXIMO) {
    pid = pid * 10 + (conteudo[i++] - '0');
  }
  // Some programs write their name and user after the PID.
  const bool texto =
      i > inicio && (i == conteudo.size() || std::isspace(static_cast<unsigned char>(conteudo[i])));
  if (texto) return pid <= PID_MAXIMO ? static_cast<pid_t>(pid) : 0;
  if (conteudo.size() == TAMANHO_BINARIO) {
    int binario;
    std::memcpy(&binario, conteudo.data(), TAMANHO_BINARIO);
    return binario > 0 && binario <= PID_MAXIMO ? binario : 0;
  }
  return 0;
}
