// A serial port on the network, behind a serial device server or ser2net,
// for Serial: "rfc2217://HOST:PORT" is Telnet with the COM-PORT-OPTION
// (RFC 2217), through which the client sets the line as on a local port,
// its rate changes included; "tcp://HOST:PORT" is the device's bytes as
// they are, at whatever line the server is set to. Never waits: the
// connection, the negotiation and the bytes move on each time the executor
// reads (LeByte), so the window's 5 ms step drives them as it drives a
// local port. Logs its own lines through the Serial's log.
#ifndef ZQX_FRAMEWORK_PORTAREDE_H
#define ZQX_FRAMEWORK_PORTAREDE_H

#include <string>

#include "CodecTelnet.h"
#include "Log.h"
#include "Serial.h"
#include "SoqueteTcp.h"

class PortaRede {
 public:
  // A port name of the network: scheme, host (a name, an IPv4 address, or
  // an IPv6 one in brackets) and a TCP port from 1 to 65535.
  struct Endereco {
    bool rfc2217 = false;
    std::string host;
    std::string porta;
  };
  // What is wrong with a network port name, first found first: the scheme,
  // then the host, then the TCP port.
  enum Forma {
    BEM_FORMADO,
    SEM_ESQUEMA,     // neither "rfc2217://" nor "tcp://"
    SEM_HOST,        // nothing before the ':' of the port
    HOST_INVALIDO,   // a character no host name or address has (a space, a
                     // '/'), or an IPv6 address without its brackets
    SEM_PORTA,       // no ':' and TCP port after the host
    PORTA_INVALIDA   // not a number from 1 to 65535, or something after it
  };
  // True when `nome` starts with "rfc2217://" or "tcp://": it is a network
  // port, whether or not the rest is well formed.
  static bool Reconhece(const std::string& nome);
  // Splits `nome` into `*e` (never null; filled only when BEM_FORMADO), or
  // says what keeps it from being "rfc2217://HOST:PORT" or "tcp://HOST:PORT".
  // A host is letters, digits, '-', '.' and '_', or an IPv6 address in
  // brackets (hex digits, ':', '.', and a '%' zone of letters and digits).
  static Forma Analisa(const std::string& nome, Endereco* e);
  // Analisa(nome, e) == BEM_FORMADO.
  static bool Interpreta(const std::string& nome, Endereco* e);
  // True when the port's line rate can be changed from here (rfc2217://);
  // false for tcp://, where the server's setting is the line's, and for any
  // name that is not a network port.
  static bool MudaVelocidade(const std::string& nome);

  // `log` as Serial's (not owned, may be null, must outlive this).
  explicit PortaRede(Log* log);
  PortaRede(const PortaRede&) = delete;
  PortaRede& operator=(const PortaRede&) = delete;

  // Starts the connection to `nome` with the line at `veloc` baud (set once
  // the server takes the COM-PORT-OPTION; tcp:// ignores it). Returns:
  //    0  the connection is under way or made; a refusal that comes later
  //       makes the port Perdida with MOTIVO_RECUSADA;
  //   -1  nothing is connected, `*motivo` says why (`*linha`, never null,
  //       the system's words for the log): MOTIVO_ENDERECO (the name is not
  //       well formed), MOTIVO_HOST_DESCONHECIDO, MOTIVO_RECUSADA (every
  //       address refused at once) or MOTIVO_OUTRO (no socket).
  // Closes a connection already open first.
  int Conecta(const std::string& nome, int veloc, Serial::MotivoFalha* motivo,
              std::string* linha);
  // Drops the connection and whatever had not gone out.
  void Fecha();
  // Open: from a Conecta that returned 0 until Fecha, lost or not.
  bool Aberta() const { return aberta; }
  // Asks the server for `baud` on the line: 0 (rfc2217://; the request goes
  // out behind every byte written before it, so those leave at the old rate
  // and every later one at the new); -1 on tcp://, which cannot, or when the
  // port is closed or lost. A server that confirms another rate makes the
  // port Perdida with MOTIVO_CONFIGURACAO.
  int Velocidade(int baud);
  // Takes `tam` bytes for the device; returns `tam`, or -1 when the port is
  // closed or lost. Never waits: what the system does not take now (or
  // before the server has agreed to set the line) goes out at the next
  // LeByte. `*pendente` (never null) tells whether some of it is still here.
  int Escreve(const unsigned char* dados, int tam, bool* pendente);
  // The next byte from the device (0 to 255), -1 when none has arrived, -2
  // when the port is lost or closed. Moves the connection on first when no
  // byte is waiting here: finishes the connect, answers the negotiation,
  // sends the line settings and what waits to go out, reads what arrived.
  int LeByte();
  // The connection was refused, closed by the server or broke, or the
  // server would not set the line. False while it works or is being made.
  bool Perdida() const { return perdida; }
  // Why the port is lost when the server refused it or the line (MOTIVO_
  // RECUSADA, MOTIVO_CONFIGURACAO); MOTIVO_NENHUM for a connection that
  // worked and then broke, or while it works.
  Serial::MotivoFalha Motivo() const { return motivo; }

 private:
  // Finishes the connect and exchanges what is waiting, never waiting.
  void Avanca();
  // The connection has just been made: the opening negotiation (rfc2217://).
  void Conectou();
  // Reads what arrived into `entrada`, answering the negotiation.
  void Le();
  // Sends what `saida` holds, as far as the system takes it now.
  void Envia();
  // The COM-PORT-OPTION has been answered: the line settings and the bytes
  // held for them go out, or the port is lost when it was refused.
  void LinhaDecidida();
  // Checks the server's answer to the rate asked last.
  void ConfereVelocidade();
  // The port is lost, logged with `frase` and the system's words.
  void Perde(Serial::MotivoFalha m, const std::string& frase);
  template <typename... Partes>
  void Loga(const Partes&... partes) {
    Registra(log, '\r', "[PortaRede]", partes...);
  }

  Log* const log;
  std::string nome;
  Endereco endereco;
  SoqueteTcp soquete;
  CodecTelnet codec;
  // Bytes for the server, encoded, not taken by the system yet.
  std::string saida;
  // The device's bytes held until the server has agreed to set the line, so
  // that none reaches the device at a rate it was not asked for.
  std::string retida;
  // The device's bytes received and not read yet (from `posEntrada`).
  std::string entrada;
  size_t posEntrada = 0;
  bool aberta = false;
  // The connection was made and its opening sent.
  bool conectou = false;
  // The line settings have gone out (or, on tcp://, need not).
  bool linhaAjustada = false;
  // The rate asked last; the rate requests sent on this connection, and the
  // server's answers already checked.
  int velocidade = 0;
  int pedidosVelocidade = 0;
  int conferidas = 0;
  bool perdida = false;
  Serial::MotivoFalha motivo = Serial::MOTIVO_NENHUM;
};

#endif
