/*
 * Carries a serial line over a TCP connection, either raw (tcp) or through a Telnet server that
 * also sets the line (rfc2217). Conecta only starts the connection; the later calls to Escreve and
 * LeByte move it forward through Avanca, which finishes connecting, reads and then sends. Bytes
 * written too early wait in `retida` and move to `saida`, the send queue, once the line is set. A
 * failure goes through Perde, and `perdida` then stays true until the next Conecta.
 */
#include "PortaRede.h"

#include <cstdlib>

namespace {

const char* const ESQUEMA_RFC2217 = "rfc2217://";
const char* const ESQUEMA_TCP = "tcp://";

bool Comeca(const std::string& nome, const std::string& prefixo) {
  return nome.compare(0, prefixo.size(), prefixo) == 0;
}

bool Algarismo(char c) { return c >= '0' && c <= '9'; }

bool Letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool HexIPv6(char c) { return Algarismo(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A host name or an IPv4 address: what a resolver can be asked for.
bool NomeHostValido(const std::string& host) {
  // An empty name would pass this loop; SeparaHost refuses it beforehand.
  for (char c : host) {
    if (!Letra(c) && !Algarismo(c) && c != '-' && c != '.' && c != '_') return false;
  }
  return true;
}

// What goes between the brackets: an IPv6 address, with its zone after '%'.
bool EnderecoIPv6Valido(const std::string& host) {
  // Without a zone `zona` is npos, so every character is held to the address rules. In
  // "fe80::1%eth0" it is 7, and "eth0" may use any letter or digit.
  const size_t zona = host.find('%');
  for (size_t i = 0; i < host.size(); ++i) {
    const char c = host[i];
    const bool valido = i < zona ? HexIPv6(c) || c == ':' || c == '.'
                                 : i == zona || Letra(c) || Algarismo(c);
    if (!valido) return false;
  }
  return host.find(':') != std::string::npos;
}

// "HOST:PORT" or "[IPv6]:PORT" into its parts, or what is missing.
PortaRede::Forma SeparaHost(const std::string& resto, std::string* host, std::string* porta) {
  size_t fimHost;
  if (!resto.empty() && resto[0] == '[') {
    const size_t fecha = resto.find(']');
    if (fecha == std::string::npos) return PortaRede::HOST_INVALIDO;
    *host = resto.substr(1, fecha - 1);
    if (host->empty()) return PortaRede::SEM_HOST;
    if (!EnderecoIPv6Valido(*host)) return PortaRede::HOST_INVALIDO;
    // "[::1]" ends right at the bracket, and "[::1]5000" has no colon after it: both lack a port.
    if (fecha + 1 >= resto.size() || resto[fecha + 1] != ':') return PortaRede::SEM_PORTA;
    fimHost = fecha + 1;
  } else {
    // With no colon this is npos and the whole text becomes the host. The host is judged first, so
    // an empty text reports SEM_HOST and "bancada" reports SEM_PORTA.
    fimHost = resto.rfind(':');
    *host = resto.substr(0, fimHost);
    if (host->empty()) return PortaRede::SEM_HOST;
    // An IPv6 address without its brackets: its last group would pass for
    // the port.
    if (host->find(':') != std::string::npos || !NomeHostValido(*host)) {
      return PortaRede::HOST_INVALIDO;
    }
    if (fimHost == std::string::npos) return PortaRede::SEM_PORTA;
  }
  *porta = resto.substr(fimHost + 1);
  return porta->empty() ? PortaRede::SEM_PORTA : PortaRede::BEM_FORMADO;
}

bool PortaValida(const std::string& porta) {
  // SeparaHost has already refused an empty port. Five digits at most keep atoi within range, and
  // refusing a leading zero also refuses port 0.
  if (porta.size() > 5 || porta[0] == '0') return false;
  for (char c : porta) {
    if (!Algarismo(c)) return false;
  }
  return std::atoi(porta.c_str()) <= 65535;
}

// The bytes read from the socket in one go.
const int TAMANHO_LEITURA = 512;

}  // namespace

bool PortaRede::Reconhece(const std::string& nome) {
  return Comeca(nome, ESQUEMA_RFC2217) || Comeca(nome, ESQUEMA_TCP);
}

// Parses into a local Endereco, so `*e` changes only when the whole name is good.
PortaRede::Forma PortaRede::Analisa(const std::string& nome, Endereco* e) {
  if (!Reconhece(nome)) return SEM_ESQUEMA;
  Endereco lido;
  lido.rfc2217 = Comeca(nome, ESQUEMA_RFC2217);
  const std::string resto =
      nome.substr(std::string(lido.rfc2217 ? ESQUEMA_RFC2217 : ESQUEMA_TCP).size());
  const Forma forma = SeparaHost(resto, &lido.host, &lido.porta);
  if (forma != BEM_FORMADO) return forma;
  if (!PortaValida(lido.porta)) return PORTA_INVALIDA;
  *e = lido;
  return BEM_FORMADO;
}

bool PortaRede::Interpreta(const std::string& nome, Endereco* e) {
  return Analisa(nome, e) == BEM_FORMADO;
}

bool PortaRede::MudaVelocidade(const std::string& nome) { return Comeca(nome, ESQUEMA_RFC2217); }

PortaRede::PortaRede(Log* l) : log(l) {}

int PortaRede::Conecta(const std::string& n, int veloc, Serial::MotivoFalha* m,
                       std::string* linha) {
  // Clears the queues and counters of an earlier connection, so none of its bytes or rate requests
  // count in the new one.
  Fecha();
  nome = n;
  perdida = false;
  motivo = Serial::MOTIVO_NENHUM;
  velocidade = veloc;
  if (!Interpreta(nome, &endereco)) {
    *m = Serial::MOTIVO_ENDERECO;
    *linha = "O nome deve ser rfc2217://HOST:PORTA ou tcp://HOST:PORTA";
    return -1;
  }
  switch (soquete.Abre(endereco.host, endereco.porta)) {
    case SoqueteTcp::CONECTANDO:
    case SoqueteTcp::CONECTADO:
      // The connection may still be under way here. A refusal that comes later shows up in Avanca,
      // not in this return value.
      aberta = true;
      return 0;
    case SoqueteTcp::SEM_NOME:
      *m = Serial::MOTIVO_HOST_DESCONHECIDO;
      break;
    case SoqueteTcp::RECUSADO:
      *m = Serial::MOTIVO_RECUSADA;
      break;
    default:
      *m = Serial::MOTIVO_OUTRO;
      break;
  }
  *linha = endereco.host + ": " + soquete.Erro();
  return -1;
}

void PortaRede::Fecha() {
  soquete.Fecha();
  aberta = false;
  conectou = false;
  linhaAjustada = false;
  pedidosVelocidade = 0;
  conferidas = 0;
  saida.clear();
  retida.clear();
  entrada.clear();
  posEntrada = 0;
}

// Works only for rfc2217: a raw connection has no way to ask for a rate. Before the server agrees
// the value is just stored, and LinhaDecidida sends it.
int PortaRede::Velocidade(int baud) {
  if (!aberta || perdida || !endereco.rfc2217) return -1;
  velocidade = baud;
  // Before the server has agreed, the rate goes with the other settings.
  if (linhaAjustada) {
    saida += CodecTelnet::AjusteVelocidade(baud);
    ++pedidosVelocidade;
    Envia();
  }
  return 0;
}

int PortaRede::Escreve(const unsigned char* dados, int tam, bool* pendente) {
  *pendente = false;
  if (!aberta || perdida) return -1;
  // Bytes kept in `retida` are already escaped when the protocol needs it, so they can later be
  // appended to `saida` as they are.
  std::string& destino = linhaAjustada ? saida : retida;
  if (endereco.rfc2217) {
    CodecTelnet::Escapa(dados, tam, &destino);
  } else {
    destino.append(reinterpret_cast<const char*>(dados), static_cast<size_t>(tam));
  }
  Avanca();
  if (perdida) return -1;
  *pendente = !saida.empty() || !retida.empty();
  // Counts the caller's bytes, not those on the wire, and they may still be queued: `*pendente`
  // tells.
  return tam;
}

int PortaRede::LeByte() {
  if (posEntrada == entrada.size()) {
    entrada.clear();
    posEntrada = 0;
    if (aberta && !perdida) Avanca();
  }
  // The cast keeps byte 0xFF at 255 instead of -1. Bytes received before a loss are still
  // delivered; only then does -2 replace the -1 of "nothing yet".
  if (posEntrada < entrada.size()) return static_cast<unsigned char>(entrada[posEntrada++]);
  return aberta && !perdida ? -1 : -2;
}

void PortaRede::Avanca() {
  switch (soquete.Conexao()) {
    case SoqueteTcp::CONECTANDO:
      return;
    case SoqueteTcp::CONECTADO:
      break;
    case SoqueteTcp::RECUSADO:
      Perde(Serial::MOTIVO_RECUSADA, "Conexão recusada por " + endereco.host);
      return;
    default:
      Perde(Serial::MOTIVO_NENHUM, "Conexão perdida com " + endereco.host);
      return;
  }
  if (!conectou) Conectou();
  Le();
  // Sending after reading lets the codec's replies leave in the same pass. After a loss the socket
  // is closed, so nothing is sent.
  if (!perdida) Envia();
}

void PortaRede::Conectou() {
  conectou = true;
  Loga("Conectado a ", nome.c_str());
  if (!endereco.rfc2217) {
    // The server's line is the line: nothing to set, nothing to hold.
    linhaAjustada = true;
    saida += retida;
    retida.clear();
    return;
  }
  // The negotiation goes first; `retida` stays held until the server answers about the line.
  saida = codec.PedidoInicial() + saida;
}

void PortaRede::Le() {
  unsigned char buffer[TAMANHO_LEITURA];
  for (;;) {
    const int n = soquete.Recebe(buffer, TAMANHO_LEITURA);
    if (n < 0) {
      Perde(Serial::MOTIVO_NENHUM, "Conexão perdida com " + endereco.host);
      return;
    }
    if (n == 0) return;
    if (!endereco.rfc2217) {
      entrada.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
      continue;
    }
    std::string resposta;
    codec.Recebe(buffer, n, &entrada, &resposta);
    // Behind what waits: the waiting bytes may end inside an escaped 255.
    saida += resposta;
    // Runs once per connection, as soon as the request is no longer awaiting its answer.
    if (!linhaAjustada && codec.PortaCom() != CodecTelnet::PORTA_COM_PEDIDA) LinhaDecidida();
    if (perdida) return;
    ConfereVelocidade();
    if (perdida) return;
  }
}

void PortaRede::LinhaDecidida() {
  if (codec.PortaCom() == CodecTelnet::PORTA_COM_RECUSADA) {
    Perde(Serial::MOTIVO_CONFIGURACAO,
          "O servidor recusou a opção COM-PORT (RFC 2217): não ajusta a linha serial");
    return;
  }
  Loga("Servidor aceitou ajustar a linha: ", velocidade, " baud, 8N1, sem controle de fluxo");
  // Order matters: rate, then line settings, then the held bytes, which would otherwise reach a
  // line not yet set.
  saida += CodecTelnet::AjusteVelocidade(velocidade) + CodecTelnet::AjusteLinha() + retida;
  retida.clear();
  ++pedidosVelocidade;
  linhaAjustada = true;
}

void PortaRede::ConfereVelocidade() {
  // Each request is answered once: only the answer to the last one says
  // what the line holds now.
  const int recebidas = codec.ConfirmacoesVelocidade();
  // With three requests sent, answers one and two are skipped and the third is compared.
  // `conferidas` keeps that same answer from being checked and logged again.
  if (recebidas == conferidas || recebidas < pedidosVelocidade) return;
  conferidas = recebidas;
  const int confirmada = codec.VelocidadeConfirmada();
  if (confirmada == velocidade) {
    Loga("Servidor confirmou ", confirmada, " baud");
    return;
  }
  Perde(Serial::MOTIVO_CONFIGURACAO, "O servidor ajustou a linha a " + std::to_string(confirmada) +
                                         " baud, e não a " + std::to_string(velocidade));
}

void PortaRede::Envia() {
  if (saida.empty()) return;
  const int n = soquete.Envia(saida.data(), static_cast<int>(saida.size()));
  if (n < 0) {
    Perde(Serial::MOTIVO_NENHUM, "Conexão perdida com " + endereco.host);
    return;
  }
  // The socket may take only part: of 300 bytes with 200 taken, the last 100 stay for the next
  // pass.
  saida.erase(0, static_cast<size_t>(n));
}

// Logs the system's error before closing the socket, so that closing cannot alter it. `aberta`
// stays true; `perdida` is what stops further work.
void PortaRede::Perde(Serial::MotivoFalha m, const std::string& frase) {
  perdida = true;
  motivo = m;
  const std::string& sistema = soquete.Erro();
  Loga(frase.c_str(), sistema.empty() ? "" : ": ", sistema.c_str(), " ", nome.c_str());
  soquete.Fecha();
}
