// A TCP peer of the test's own on 127.0.0.1, for a tcp:// port to talk to:
// it listens on a free port (below the automatic client ports), accepts one
// connection when asked, and can drop it or stop listening, as a serial
// device server taken off the network does.
#ifndef ZQX_TESTS_PAR_TCP_H
#define ZQX_TESTS_PAR_TCP_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "servidor_ser2net.h"

namespace zqxtest {

class ParTcp {
 public:
  ParTcp() : porta(zqxtest::ServidorSer2net::PortaSemServidor()) { pronto = Escuta(); }
  ~ParTcp() {
    FechaConexao();
    ParaDeEscutar();
  }
  ParTcp(const ParTcp&) = delete;
  ParTcp& operator=(const ParTcp&) = delete;

  // Listens on `porta` (again); false when it could not.
  bool Escuta() {
    ParaDeEscutar();
    escuta = socket(AF_INET, SOCK_STREAM, 0);
    const int sim = 1;
    setsockopt(escuta, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    sockaddr_in e{};
    e.sin_family = AF_INET;
    e.sin_port = htons(static_cast<uint16_t>(porta));
    e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return porta != 0 && escuta >= 0 && bind(escuta, reinterpret_cast<sockaddr*>(&e), sizeof e) == 0 &&
           listen(escuta, 1) == 0;
  }
  // Stops listening: a new connection is refused.
  void ParaDeEscutar() {
    if (escuta >= 0) close(escuta);
    escuta = -1;
  }
  // Takes the connection a client started (waits for it).
  void Aceita() { conexao = accept(escuta, nullptr, nullptr); }
  // Drops the connection taken: the client reads its end.
  void FechaConexao() {
    if (conexao >= 0) close(conexao);
    conexao = -1;
  }
  std::string Nome() const { return "tcp://127.0.0.1:" + std::to_string(porta); }

  const int porta;
  int escuta = -1;
  int conexao = -1;
  bool pronto = false;
};

}  // namespace zqxtest

#endif  // ZQX_TESTS_PAR_TCP_H
