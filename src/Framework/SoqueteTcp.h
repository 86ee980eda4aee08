// One TCP connection to a serial device server, never waiting: the connect
// is started and later asked how it went, sends take what the system takes
// now, reads return what has arrived. One class, two implementations chosen
// by the build: SoqueteTcp.cpp (POSIX sockets) and SoqueteTcp_win.cpp
// (Winsock); SoqueteTcpComum.cpp holds what both share. Used only from the
// thread that steps the port.
#ifndef ZQX_FRAMEWORK_SOQUETETCP_H
#define ZQX_FRAMEWORK_SOQUETETCP_H

#include <memory>
#include <string>

class SoqueteTcp {
 public:
  // Where the connection stands.
  enum Estado {
    FECHADO,     // never opened, or closed by Fecha
    CONECTANDO,  // the connect is under way
    CONECTADO,   // connected: Envia and Recebe work
    SEM_NOME,    // the host name does not resolve (no connect made)
    RECUSADO,    // every address of the host refused the connection, or
                 // could not be reached
    PERDIDO,     // the connection was closed by the server or broke
    FALHOU,      // the system refused a socket or its settings
  };

  SoqueteTcp();
  // Closes the connection as Fecha does.
  ~SoqueteTcp();
  SoqueteTcp(const SoqueteTcp&) = delete;
  SoqueteTcp& operator=(const SoqueteTcp&) = delete;

  // Closes any connection, resolves `host` (a name or a literal IPv4 or IPv6
  // address) and starts connecting to `porta` on its first address, the next
  // one being tried when one refuses. The one wait of this class is the
  // system's resolver: immediate for a literal address or a name in the hosts
  // file, as long as the name server takes otherwise. Returns CONECTANDO,
  // CONECTADO (a local server may accept at once), SEM_NOME, RECUSADO (every
  // address refused at once) or FALHOU; Erro() says why for the last three.
  Estado Abre(const std::string& host, const std::string& porta);
  // Where the connection stands now: a connect under way is checked (never
  // waited for) and may end CONECTADO, or RECUSADO once its last address
  // refused. Any state but CONECTANDO and CONECTADO is final.
  Estado Conexao();
  // Sends up to `tam` bytes; returns how many the system took now (0 when
  // its buffer is full or the connection is not made yet), or -1 when the
  // connection is lost (the state becomes PERDIDO) or was never made.
  int Envia(const char* dados, int tam);
  // Reads up to `tam` bytes into `buffer`; returns the count, 0 when nothing
  // has arrived (or the connection is not made yet), or -1 when the server
  // closed the connection or it broke (the state becomes PERDIDO) or it was
  // never made.
  int Recebe(unsigned char* buffer, int tam);
  // Closes the socket; the state becomes FECHADO. Harmless when closed.
  void Fecha();
  // The system's words for the failure that ended the connection (SEM_NOME,
  // RECUSADO, PERDIDO, FALHOU); empty otherwise.
  const std::string& Erro() const { return erro; }

 private:
  // The resolved addresses and the socket (kept out of this header, which
  // would otherwise pull each system's socket headers into every user).
  struct Enderecos;
  // Resolves `host` and `porta` into the addresses to try, the first one
  // next; false, with `erro` set, when the name does not resolve (SEM_NOME
  // in `*falha`) or the system cannot (FALHOU).
  bool Resolve(const std::string& host, const std::string& porta, Estado* falha);
  // Starts the connect to the next address; false when none is left.
  bool ConectaProximo();
  // Ends in `final` with `motivo` as Erro(), the socket closed.
  Estado Termina(Estado final, const std::string& motivo);

  const std::unique_ptr<Enderecos> enderecos;
  Estado estado = FECHADO;
  std::string erro;
};

#endif
