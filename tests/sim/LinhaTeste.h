// The monitor's side of the line for the simulator's tests: opens the port
// like a monitor would (raw 8N1 at a given baud rate) and reads with generous
// time-outs. Frames are built here with the test's own checksum code, never
// the simulator's.
#ifndef ZQX_TESTS_SIM_LINHATESTE_H
#define ZQX_TESTS_SIM_LINHATESTE_H

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "EstadoDispositivo.h"

namespace zqxtest {

using Bytes = std::vector<uint8_t>;

// Where the serial number starts in the status record.
constexpr size_t kInicioSerie = 16;

// Every wait for something the simulator must send.
constexpr std::chrono::milliseconds kLimite{5000};
// How long a test listens to make sure nothing comes (a device that answers
// does so within a few tens of milliseconds even on a loaded machine; a late
// wrong answer is also caught by the exchange that follows).
constexpr std::chrono::milliseconds kEscuta{400};

// Adds a ZQX checksum and end byte to `inicio` (FF, L, type, payload).
inline Bytes ComChecksum(Bytes inicio) {
  uint8_t soma = 0;
  for (size_t i = 1; i < inicio.size(); ++i) soma = static_cast<uint8_t>(soma + inicio[i]);
  inicio.push_back(soma);
  inicio.push_back(0xFE);
  return inicio;
}

// The status record the device should answer with: `limiares` are its first
// thresholds; any further threshold the device keeps holds its factory value
// (a threshold added to the simulator's table leaves these tests as they
// are), and zeros fill the record's room up to the serial number.
inline Bytes RegistroEsperado(uint8_t modelo, uint8_t hw, uint8_t fw, uint8_t flags,
                              const Bytes& limiares, const std::string& serie16) {
  Bytes r = {0xFF, 34, 0x53, modelo, hw, fw, flags, 0};
  r.insert(r.end(), limiares.begin(), limiares.end());
  const std::vector<zqxsim::EstadoDispositivo::Limiar>& todos = zqxsim::EstadoDispositivo::Limiares();
  for (size_t i = limiares.size(); i < todos.size(); ++i) r.push_back(static_cast<uint8_t>(todos[i].padrao));
  r.resize(kInicioSerie, 0);
  r.insert(r.end(), serie16.begin(), serie16.end());
  r.resize(32, 0);
  return ComChecksum(r);
}

// A setting frame FF 09 53 op sel val func chk FE.
inline Bytes Ajuste(uint8_t op, uint8_t sel, uint8_t valor, uint8_t funcao) {
  return ComChecksum({0xFF, 0x09, 0x53, op, sel, valor, funcao});
}

inline const Bytes kConsulta = {0xFF, 0x09, 0x53, 0x83, 0x00, 0x00, 0x00, 0xDF, 0xFE};

class LinhaTeste {
 public:
  LinhaTeste(const std::string& porta, speed_t baud) {
    fd = open(porta.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) MudaBaud(baud);
  }
  ~LinhaTeste() { Fecha(); }
  LinhaTeste(const LinhaTeste&) = delete;
  LinhaTeste& operator=(const LinhaTeste&) = delete;

  bool Aberta() const { return fd >= 0; }
  int Descritor() const { return fd; }
  void Fecha() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  bool MudaBaud(speed_t baud) {
    termios t;
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    cfsetispeed(&t, baud);
    cfsetospeed(&t, baud);
    t.c_cflag |= CLOCAL | CREAD;
    return tcsetattr(fd, TCSANOW, &t) == 0;
  }

  bool Escreve(const Bytes& b) { return write(fd, b.data(), b.size()) == static_cast<ssize_t>(b.size()); }
  bool Escreve(const std::string& s) { return Escreve(Bytes(s.begin(), s.end())); }

  // Reads until `n` bytes have come or `limite` has passed; returns what came.
  Bytes Le(size_t n, std::chrono::milliseconds limite = kLimite) {
    Bytes lidos;
    const auto fim = std::chrono::steady_clock::now() + limite;
    while (lidos.size() < n) {
      const auto agora = std::chrono::steady_clock::now();
      if (agora >= fim) break;
      pollfd p{fd, POLLIN, 0};
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(fim - agora).count();
      if (poll(&p, 1, static_cast<int>(ms) + 1) <= 0) continue;
      uint8_t b;
      const ssize_t r = read(fd, &b, 1);
      if (r == 1) lidos.push_back(b);
      if (r < 0 && errno != EAGAIN) break;
    }
    return lidos;
  }
  // Everything that arrives within `duracao`.
  Bytes Escuta(std::chrono::milliseconds duracao = kEscuta) { return Le(SIZE_MAX, duracao); }

  // A whole ZQX frame (start byte, length byte, rest), or what came before the
  // time-out.
  Bytes LeZQX() {
    Bytes q = Le(2);
    if (q.size() == 2) {
      const Bytes resto = Le(q[1] >= 2 ? q[1] - 2u : 0u);
      q.insert(q.end(), resto.begin(), resto.end());
    }
    return q;
  }
  // A whole SEC reply: "^0", "^1", or "^D", three digits and that many
  // characters; what came before the time-out otherwise.
  std::string LeSEC() {
    Bytes q = Le(2);
    if (q.size() == 2 && q[1] == 'D') {
      const Bytes digitos = Le(3);
      q.insert(q.end(), digitos.begin(), digitos.end());
      if (digitos.size() == 3) {
        const size_t n = std::stoul(std::string(digitos.begin(), digitos.end()));
        const Bytes dados = Le(n);
        q.insert(q.end(), dados.begin(), dados.end());
      }
    }
    return std::string(q.begin(), q.end());
  }
  // Sends `pedido` and returns the SEC reply.
  std::string PedeSEC(const std::string& pedido) {
    Escreve(pedido);
    return LeSEC();
  }
  // Sends `quadro` and returns the ZQX reply.
  Bytes PedeZQX(const Bytes& quadro) {
    Escreve(quadro);
    return LeZQX();
  }

 private:
  int fd = -1;
};

// Field `n` (from 1) of the data of a SEC data reply "^Dnnn...", as a number;
// -1 when it is missing.
inline long CampoSEC(const std::string& resposta, int n) {
  if (resposta.size() < 5) return -1;
  std::string dados = resposta.substr(5) + ",";
  for (int i = 1; !dados.empty(); ++i) {
    const size_t virgula = dados.find(',');
    if (i == n) return std::stol(dados.substr(0, virgula));
    dados.erase(0, virgula + 1);
  }
  return -1;
}

}  // namespace zqxtest

#endif
