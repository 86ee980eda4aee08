// A scripted peer for tests that drive a real Serial: a pseudo-terminal pair.
// The code under test opens the port side by name (Porta()); the test holds the
// master end and plays the device on it, writing the device's bytes between
// steps (Envia) and reading back what the code sent (Recebe).
//
// The code under test is single-threaded and step-driven, so the peer needs no
// thread of its own: Envia returns only once the port side can read every byte,
// so the next Serial::GetChar sees them.
//
// The peer also keeps the port side open itself (without ever reading from it):
// that lets it see how many bytes wait unread (Pendentes) and the port's line
// settings (Velocidade), and keeps the master usable while the code closes and
// reopens the port. Create the peer before the code opens the port.
#ifndef ZQX_TESTS_PTY_PEER_H
#define ZQX_TESTS_PTY_PEER_H

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace zqxtest {

class PtyPeer {
 public:
  PtyPeer() {
    mestre_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (mestre_ < 0 || grantpt(mestre_) != 0 || unlockpt(mestre_) != 0) return;
    const char* nome = ptsname(mestre_);
    if (nome == nullptr) return;
    porta_ = nome;
    lado_porta_ = open(nome, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (lado_porta_ < 0) return;
    // No echo or line editing even before the code sets its own line settings.
    termios t;
    if (tcgetattr(lado_porta_, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(lado_porta_, TCSANOW, &t);
    }
  }

  ~PtyPeer() {
    if (lado_porta_ >= 0) close(lado_porta_);
    if (mestre_ >= 0) close(mestre_);
  }

  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  // True when the pair exists and both ends are open.
  bool Aberto() const { return mestre_ >= 0 && lado_porta_ >= 0; }
  // The device path the code under test opens (for example /dev/pts/5).
  const std::string& Porta() const { return porta_; }

  // Writes `bytes` as the device would and waits, up to `espera_ms`, until the
  // port side holds them all unread. Returns false if they did not all arrive.
  bool Envia(const std::vector<unsigned char>& bytes, int espera_ms = 5000) {
    const int antes = Pendentes();
    size_t feito = 0;
    const auto fim = Prazo(espera_ms);
    while (feito < bytes.size()) {
      const ssize_t n = write(mestre_, bytes.data() + feito, bytes.size() - feito);
      if (n > 0) {
        feito += static_cast<size_t>(n);
      } else if (std::chrono::steady_clock::now() >= fim) {
        return false;
      } else {
        Pausa();
      }
    }
    while (Pendentes() < antes + static_cast<int>(bytes.size())) {
      if (std::chrono::steady_clock::now() >= fim) return false;
      Pausa();
    }
    return true;
  }

  // Reads what the code sent: waits up to `espera_ms` for at least `n` bytes and
  // returns everything read by then (fewer than `n` on a time-out). With `n` 0,
  // returns whatever arrives within `espera_ms`.
  std::vector<unsigned char> Recebe(size_t n, int espera_ms = 5000) {
    std::vector<unsigned char> lidos;
    const auto fim = Prazo(espera_ms);
    while (n == 0 || lidos.size() < n) {
      const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
          fim - std::chrono::steady_clock::now());
      if (resta.count() <= 0) break;
      pollfd p{mestre_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(resta.count())) <= 0) continue;
      unsigned char bloco[256];
      const ssize_t lido = read(mestre_, bloco, sizeof bloco);
      if (lido > 0) {
        lidos.insert(lidos.end(), bloco, bloco + lido);
      } else {
        Pausa();
      }
    }
    return lidos;
  }

  // The device hangs up: the master end closes, and the port side reads a
  // hang-up from then on. Envia and Recebe fail afterwards.
  void Desliga() {
    if (mestre_ >= 0) close(mestre_);
    mestre_ = -1;
  }

  // Bytes the device sent that the code has not read yet (-1 on error).
  int Pendentes() const {
    int n = 0;
    return ioctl(lado_porta_, FIONREAD, &n) == 0 ? n : -1;
  }

  // The port's output baud rate as the code last set it (a B* constant), or 0.
  speed_t Velocidade() const {
    termios t;
    return tcgetattr(lado_porta_, &t) == 0 ? cfgetospeed(&t) : 0;
  }

 private:
  static std::chrono::steady_clock::time_point Prazo(int ms) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  }
  static void Pausa() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

  int mestre_ = -1;
  // Our own descriptor on the port side; never read from.
  int lado_porta_ = -1;
  std::string porta_;
};

}  // namespace zqxtest

#endif
