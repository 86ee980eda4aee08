#include "SoqueteTcp.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// The bootloader's XOFF and XON are single bytes 30 ms apart, each in a
// segment of its own; a server that leaves Nagle on holds the XON until the
// XOFF is acknowledged, and a delayed acknowledgement (40 ms on Linux) would
// hold it back that long. The kernel clears the flag again by itself, so it
// is set after every read.
void AckImediato(int fd) {
  const int sim = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &sim, sizeof sim);
}

}  // namespace

struct SoqueteTcp::Enderecos {
  struct Um {
    sockaddr_storage endereco;
    socklen_t tamanho;
  };
  std::vector<Um> lista;
  // The address the connect under way (or made) went to.
  size_t proximo = 0;
  int fd = -1;
};

SoqueteTcp::SoqueteTcp() : enderecos(new Enderecos) {}

SoqueteTcp::~SoqueteTcp() { Fecha(); }

void SoqueteTcp::Fecha() {
  if (enderecos->fd >= 0) close(enderecos->fd);
  enderecos->fd = -1;
  estado = FECHADO;
}

bool SoqueteTcp::Resolve(const std::string& host, const std::string& porta, Estado* falha) {
  enderecos->lista.clear();
  enderecos->proximo = 0;
  addrinfo dicas;
  std::memset(&dicas, 0, sizeof dicas);
  dicas.ai_family = AF_UNSPEC;
  dicas.ai_socktype = SOCK_STREAM;
  dicas.ai_flags = AI_NUMERICSERV;
  addrinfo* achados = nullptr;
  const int r = getaddrinfo(host.c_str(), porta.c_str(), &dicas, &achados);
  if (r != 0) {
    *falha = SEM_NOME;
    erro = r == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(r);
    return false;
  }
  for (const addrinfo* a = achados; a != nullptr; a = a->ai_next) {
    Enderecos::Um um;
    std::memcpy(&um.endereco, a->ai_addr, a->ai_addrlen);
    um.tamanho = a->ai_addrlen;
    enderecos->lista.push_back(um);
  }
  freeaddrinfo(achados);
  return true;
}

bool SoqueteTcp::ConectaProximo() {
  while (enderecos->proximo < enderecos->lista.size()) {
    const Enderecos::Um& um = enderecos->lista[enderecos->proximo++];
    if (enderecos->fd >= 0) close(enderecos->fd);
    enderecos->fd = socket(um.endereco.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (enderecos->fd < 0) {
      Termina(FALHOU, std::strerror(errno));
      return false;
    }
    // Frames of a few bytes each wait for their answer: none may sit in
    // Nagle's buffer.
    const int sim = 1;
    setsockopt(enderecos->fd, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
    if (connect(enderecos->fd, reinterpret_cast<const sockaddr*>(&um.endereco), um.tamanho) == 0 ||
        errno == EINPROGRESS) {
      estado = CONECTANDO;
      return true;
    }
    erro = std::strerror(errno);
  }
  Termina(RECUSADO, erro.empty() ? "nenhum endereço" : erro);
  return false;
}

SoqueteTcp::Estado SoqueteTcp::Conexao() {
  if (estado != CONECTANDO) return estado;
  pollfd espera = {enderecos->fd, POLLOUT, 0};
  if (poll(&espera, 1, 0) <= 0) return estado;
  int falha = 0;
  socklen_t tamanho = sizeof falha;
  if (getsockopt(enderecos->fd, SOL_SOCKET, SO_ERROR, &falha, &tamanho) != 0) falha = errno;
  if (falha == 0) {
    estado = CONECTADO;
    return estado;
  }
  erro = std::strerror(falha);
  ConectaProximo();
  return estado;
}

int SoqueteTcp::Envia(const char* dados, int tam) {
  if (Conexao() != CONECTADO) return estado == CONECTANDO ? 0 : -1;
  if (tam <= 0) return 0;
  // MSG_NOSIGNAL: a server gone away is a return value, not SIGPIPE.
  const ssize_t n = send(enderecos->fd, dados, static_cast<size_t>(tam), MSG_NOSIGNAL);
  if (n >= 0) return static_cast<int>(n);
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  Termina(PERDIDO, std::strerror(errno));
  return -1;
}

int SoqueteTcp::Recebe(unsigned char* buffer, int tam) {
  if (Conexao() != CONECTADO) return estado == CONECTANDO ? 0 : -1;
  const ssize_t n = recv(enderecos->fd, buffer, static_cast<size_t>(tam), 0);
  if (n > 0) {
    AckImediato(enderecos->fd);
    return static_cast<int>(n);
  }
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
  Termina(PERDIDO, n == 0 ? "conexão encerrada pelo servidor" : std::strerror(errno));
  return -1;
}
