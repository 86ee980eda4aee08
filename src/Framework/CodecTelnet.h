// The Telnet side of a serial port on the network (RFC 854/855) with the
// COM-PORT-OPTION of RFC 2217, as a client speaks it to a device server or
// ser2net: the device's bytes in both directions with the byte 255 escaped
// (every ZQX frame starts with it), the option negotiation answered, and the
// line settings sent as subnegotiations with the server's confirmations read
// back. No socket here: bytes in, bytes out, so a test can feed it any split.
#ifndef ZQX_FRAMEWORK_CODECTELNET_H
#define ZQX_FRAMEWORK_CODECTELNET_H

#include <string>

class CodecTelnet {
 public:
  // Telnet's command bytes and the options this client takes part in.
  static const unsigned char IAC = 255;
  static const unsigned char DONT = 254;
  static const unsigned char DO = 253;
  static const unsigned char WONT = 252;
  static const unsigned char WILL = 251;
  static const unsigned char SB = 250;
  static const unsigned char SE = 240;
  static const unsigned char OPCAO_BINARIA = 0;      // RFC 856: 8-bit data, no CR mangling
  static const unsigned char OPCAO_SEM_GA = 3;       // RFC 858: suppress go-ahead
  static const unsigned char OPCAO_PORTA_COM = 44;   // RFC 2217: COM-PORT-OPTION

  // The client's COM-PORT-OPTION commands; the server confirms each with the
  // same command plus RESPOSTA_SERVIDOR and the value it now holds.
  enum ComandoPorta {
    PORTA_VELOCIDADE = 1,  // SET-BAUDRATE, 4 bytes, network order
    PORTA_DADOS = 2,       // SET-DATASIZE, bits per character
    PORTA_PARIDADE = 3,    // SET-PARITY
    PORTA_PARADA = 4,      // SET-STOPSIZE
    PORTA_CONTROLE = 5,    // SET-CONTROL: flow control and the modem lines
  };
  static const int RESPOSTA_SERVIDOR = 100;
  // Values of the settings the device's line uses (8N1, no flow control, DTR
  // and RTS dropped as on a local port).
  static const unsigned char PARIDADE_NENHUMA = 1;
  static const unsigned char UM_BIT_PARADA = 1;
  static const unsigned char CONTROLE_SEM_FLUXO_SAIDA = 1;
  static const unsigned char CONTROLE_DTR_DESLIGADO = 9;
  static const unsigned char CONTROLE_RTS_DESLIGADO = 12;
  static const unsigned char CONTROLE_SEM_FLUXO_ENTRADA = 14;

  // Where the server stands on the COM-PORT-OPTION.
  enum EstadoPortaCom {
    PORTA_COM_PEDIDA,    // asked (PedidoInicial), no answer yet
    PORTA_COM_ACEITA,    // the server said DO: the line settings may be sent
    PORTA_COM_RECUSADA,  // the server said DONT: it cannot set the line
  };

  CodecTelnet();

  // The client's opening: WILL COM-PORT-OPTION and binary transmission both
  // ways, to be sent first on a new connection. Resets the negotiation's
  // state to a fresh connection's.
  std::string PedidoInicial();

  // Appends `tam` bytes of `dados` to `*saida` as Telnet data: each 255
  // doubled, nothing else touched.
  static void Escapa(const unsigned char* dados, int tam, std::string* saida);
  // The subnegotiation IAC SB COM-PORT-OPTION `comando` `valor` IAC SE, a 255
  // in the value doubled.
  static std::string Subnegociacao(ComandoPorta comando, const std::string& valor);
  // SET-BAUDRATE for `baud` (4 bytes, most significant first).
  static std::string AjusteVelocidade(int baud);
  // The rest of the device's line after its rate: 8 data bits, no parity,
  // 1 stop bit, no flow control either way, DTR and RTS dropped.
  static std::string AjusteLinha();

  // Feeds `tam` bytes received from the server, in whatever pieces the
  // network delivered them (a command or a subnegotiation may be split
  // anywhere). The device's bytes go to `*dados`, unescaped; the answers the
  // negotiation asks for go to `*resposta`, to be sent before anything else.
  void Recebe(const unsigned char* bytes, int tam, std::string* dados, std::string* resposta);

  EstadoPortaCom PortaCom() const { return portaCom; }
  // The baud rate the server last confirmed (SET-BAUDRATE's answer); 0
  // before its first confirmation.
  int VelocidadeConfirmada() const { return velocidadeConfirmada; }
  // How many SET-BAUDRATE answers came since PedidoInicial: a client that
  // asked twice knows the last answer is to its last request.
  int ConfirmacoesVelocidade() const { return confirmacoesVelocidade; }

 private:
  // Where the receiver stands within the Telnet stream.
  enum Leitura {
    LE_DADOS,        // plain data
    LE_COMANDO,      // after IAC
    LE_OPCAO,        // after IAC and a negotiation verb (`verbo`)
    LE_SUB,          // inside IAC SB ... (collected in `sub`)
    LE_SUB_COMANDO,  // an IAC inside a subnegotiation
  };

  // Answers the negotiation `verbo` `opcao` into `*resposta`.
  void Negocia(unsigned char verbo, unsigned char opcao, std::string* resposta);
  // Reads a complete subnegotiation (`sub`, without IAC SB and IAC SE).
  void Subnegociou();
  // True for the options this client does itself / wants the server to do.
  static bool AceitaLocal(unsigned char opcao);
  static bool AceitaRemota(unsigned char opcao);
  static std::string Comando(unsigned char verbo, unsigned char opcao);

  Leitura leitura = LE_DADOS;
  unsigned char verbo = 0;
  std::string sub;
  // Each option's state on our side (we do it) and the server's (it does),
  // and whether we asked for it and wait for the answer: an answer to our
  // own request is not answered again, which keeps the negotiation from
  // looping.
  bool local[256];
  bool remota[256];
  bool pedidaLocal[256];
  bool pedidaRemota[256];
  EstadoPortaCom portaCom = PORTA_COM_PEDIDA;
  int velocidadeConfirmada = 0;
  int confirmacoesVelocidade = 0;
};

#endif
