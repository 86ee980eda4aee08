// SoqueteTcp over Winsock: a non-blocking socket (FIONBIO), its connect
// checked with a select that does not wait.
#include "SoqueteTcp.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>

#include <vector>

namespace {

// Winsock must be started once per process before any other call; it stays
// up until the program ends.
bool IniciaWinsock() {
  static const bool iniciado = [] {
    WSADATA dados;
    return WSAStartup(MAKEWORD(2, 2), &dados) == 0;
  }();
  return iniciado;
}

std::string TextoErro(int codigo) {
  char texto[256] = {};
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                 static_cast<DWORD>(codigo), 0, texto, sizeof texto, nullptr);
  std::string s(texto, n);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == '.')) s.pop_back();
  return s.empty() ? "erro Winsock " + std::to_string(codigo) : s;
}

}  // namespace

struct SoqueteTcp::Enderecos {
  struct Um {
    sockaddr_storage endereco;
    int tamanho;
  };
  std::vector<Um> lista;
  size_t proximo = 0;
  SOCKET s = INVALID_SOCKET;
};

SoqueteTcp::SoqueteTcp() : enderecos(new Enderecos) {}

SoqueteTcp::~SoqueteTcp() { Fecha(); }

void SoqueteTcp::Fecha() {
  if (enderecos->s != INVALID_SOCKET) closesocket(enderecos->s);
  enderecos->s = INVALID_SOCKET;
  estado = FECHADO;
}

bool SoqueteTcp::Resolve(const std::string& host, const std::string& porta, Estado* falha) {
  enderecos->lista.clear();
  enderecos->proximo = 0;
  if (!IniciaWinsock()) {
    *falha = FALHOU;
    erro = TextoErro(WSAGetLastError());
    return false;
  }
  addrinfo dicas = {};
  dicas.ai_family = AF_UNSPEC;
  dicas.ai_socktype = SOCK_STREAM;
  dicas.ai_flags = AI_NUMERICSERV;
  addrinfo* achados = nullptr;
  const int r = getaddrinfo(host.c_str(), porta.c_str(), &dicas, &achados);
  if (r != 0) {
    *falha = SEM_NOME;
    erro = TextoErro(r);
    return false;
  }
  for (const addrinfo* a = achados; a != nullptr; a = a->ai_next) {
    Enderecos::Um um = {};
    memcpy(&um.endereco, a->ai_addr, a->ai_addrlen);
    um.tamanho = static_cast<int>(a->ai_addrlen);
    enderecos->lista.push_back(um);
  }
  freeaddrinfo(achados);
  return true;
}

bool SoqueteTcp::ConectaProximo() {
  while (enderecos->proximo < enderecos->lista.size()) {
    const Enderecos::Um& um = enderecos->lista[enderecos->proximo++];
    if (enderecos->s != INVALID_SOCKET) closesocket(enderecos->s);
    enderecos->s = socket(um.endereco.ss_family, SOCK_STREAM, IPPROTO_TCP);
    u_long semEspera = 1;
    if (enderecos->s == INVALID_SOCKET || ioctlsocket(enderecos->s, FIONBIO, &semEspera) != 0) {
      Termina(FALHOU, TextoErro(WSAGetLastError()));
      return false;
    }
    // Frames of a few bytes each wait for their answer: none may sit in
    // Nagle's buffer.
    const BOOL sim = TRUE;
    setsockopt(enderecos->s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&sim),
               sizeof sim);
    // Every segment acknowledged at once: the bootloader's XOFF and XON are
    // single bytes apart, and a server that leaves Nagle on holds the XON
    // until the XOFF is acknowledged (Windows delays an acknowledgement up
    // to 200 ms). Older systems refuse it; the update is then slower, not
    // wrong.
    DWORD frequencia = 1, devolvidos = 0;
    WSAIoctl(enderecos->s, SIO_TCP_SET_ACK_FREQUENCY, &frequencia, sizeof frequencia, nullptr, 0,
             &devolvidos, nullptr, nullptr);
    // A non-blocking connect reports WSAEWOULDBLOCK where POSIX says
    // EINPROGRESS.
    if (connect(enderecos->s, reinterpret_cast<const sockaddr*>(&um.endereco), um.tamanho) == 0 ||
        WSAGetLastError() == WSAEWOULDBLOCK) {
      estado = CONECTANDO;
      return true;
    }
    erro = TextoErro(WSAGetLastError());
  }
  Termina(RECUSADO, erro.empty() ? "nenhum endereço" : erro);
  return false;
}

SoqueteTcp::Estado SoqueteTcp::Conexao() {
  if (estado != CONECTANDO) return estado;
  // A refused connect shows in the exception set, not the write set.
  fd_set escrita, excecao;
  FD_ZERO(&escrita);
  FD_ZERO(&excecao);
  FD_SET(enderecos->s, &escrita);
  FD_SET(enderecos->s, &excecao);
  timeval zero = {0, 0};
  if (select(0, nullptr, &escrita, &excecao, &zero) <= 0) return estado;
  int falha = 0;
  int tamanho = sizeof falha;
  if (getsockopt(enderecos->s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&falha), &tamanho) !=
      0) {
    falha = WSAGetLastError();
  }
  if (falha == 0 && FD_ISSET(enderecos->s, &escrita)) {
    estado = CONECTADO;
    return estado;
  }
  erro = TextoErro(falha != 0 ? falha : WSAECONNREFUSED);
  ConectaProximo();
  return estado;
}

int SoqueteTcp::Envia(const char* dados, int tam) {
  if (Conexao() != CONECTADO) return estado == CONECTANDO ? 0 : -1;
  if (tam <= 0) return 0;
  const int n = send(enderecos->s, dados, tam, 0);
  if (n != SOCKET_ERROR) return n;
  const int codigo = WSAGetLastError();
  if (codigo == WSAEWOULDBLOCK) return 0;
  Termina(PERDIDO, TextoErro(codigo));
  return -1;
}

int SoqueteTcp::Recebe(unsigned char* buffer, int tam) {
  if (Conexao() != CONECTADO) return estado == CONECTANDO ? 0 : -1;
  const int n = recv(enderecos->s, reinterpret_cast<char*>(buffer), tam, 0);
  if (n > 0) return n;
  if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) return 0;
  Termina(PERDIDO, n == 0 ? "conexão encerrada pelo servidor" : TextoErro(WSAGetLastError()));
  return -1;
}
