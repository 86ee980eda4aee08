// Debian's ser2net in front of a device path, on 127.0.0.1, started and
// stopped by the test: the serial device server a bench puts between the
// monitor and the device. Its TCP port is one free below Linux's range of
// automatic client ports (a client of a stopped server could otherwise
// connect to itself), chosen from the test's PID so that tests run in
// parallel start apart; a port taken meanwhile is skipped.
#ifndef ZQX_TESTS_SERVIDOR_SER2NET_H
#define ZQX_TESTS_SERVIDOR_SER2NET_H

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace zqxtest {

class ServidorSer2net {
 public:
  // How the server speaks on its TCP port.
  enum Modo {
    RFC2217,  // Telnet with the COM-PORT-OPTION: the client sets the line
    BRUTO,    // the bytes as they are, the line as configured here
  };

  ServidorSer2net() = default;
  ~ServidorSer2net() { Para(); }
  ServidorSer2net(const ServidorSer2net&) = delete;
  ServidorSer2net& operator=(const ServidorSer2net&) = delete;

  // True when the program is installed (scripts/install-deps).
  static bool Disponivel() { return access(Programa(), X_OK) == 0; }

  // Starts the server for `dispositivo` (the line at 2400 8N1, no modem
  // lines), on the port of the last Inicia when there was one (a restart),
  // else on a free one. Waits until it listens; false, with `*erro`, when
  // it did not. With `semEspera` the server sends each byte from the device
  // at once (chardelay off) instead of waiting about two characters' time
  // for more, its default.
  bool Inicia(const std::string& dispositivo, Modo modo, std::string* erro,
              bool semEspera = false) {
    dispositivo_ = dispositivo;
    modo_ = modo;
    semEspera_ = semEspera;
    if (porta_ != 0) return Lanca(porta_, erro);
    for (int tentativa = 0; tentativa < 200; ++tentativa) {
      const int porta = kPrimeiraPorta + (static_cast<int>(getpid()) * 37 + tentativa * 101) % kFaixa;
      if (!Livre(porta)) continue;
      if (Lanca(porta, erro)) return true;
    }
    return false;
  }

  // Stops the server (SIGTERM) and waits for it: every connection closes.
  // The port is kept for the next Inicia.
  void Para() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  int Porta() const { return porta_; }
  // The port name the monitor opens: "rfc2217://127.0.0.1:N" or "tcp://...".
  std::string Nome() const {
    return std::string(modo_ == RFC2217 ? "rfc2217" : "tcp") + "://127.0.0.1:" +
           std::to_string(porta_);
  }

  // A TCP port nobody listens on now, for a client to be refused.
  static int PortaSemServidor() {
    for (int tentativa = 0; tentativa < 200; ++tentativa) {
      const int porta = kPrimeiraPorta + (static_cast<int>(getpid()) * 53 + tentativa * 97) % kFaixa;
      if (Livre(porta)) return porta;
    }
    return 0;
  }

 private:
  static constexpr int kPrimeiraPorta = 20000;
  static constexpr int kFaixa = 12000;  // up to 31999

  static const char* Programa() { return "/usr/sbin/ser2net"; }

  // True when nothing is bound to 127.0.0.1:`porta`.
  static bool Livre(int porta) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(static_cast<uint16_t>(porta));
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool livre = bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0;
    close(s);
    return livre;
  }

  // True while /proc/net/tcp shows 127.0.0.1:`porta` listening.
  static bool Escutando(int porta) {
    std::ifstream tabela("/proc/net/tcp");
    char procurado[32];
    std::snprintf(procurado, sizeof procurado, "0100007F:%04X", porta);
    std::string linha;
    while (std::getline(tabela, linha)) {
      std::istringstream campos(linha);
      std::string numero, local, remoto, estado;
      campos >> numero >> local >> remoto >> estado;
      if (local == procurado && estado == "0A") return true;
    }
    return false;
  }

  bool Lanca(int porta, std::string* erro) {
    const std::string config = "ser2net-" + std::to_string(porta) + ".yaml";
    std::ofstream(config) << "connection: &monitor\n"
                          << "  accepter: " << (modo_ == RFC2217 ? "telnet(rfc2217)," : "")
                          << "tcp,127.0.0.1," << porta << "\n"
                          << "  connector: serialdev," << dispositivo_ << ",2400n81,local\n"
                          << "  options:\n    chardelay: " << (semEspera_ ? "false" : "true") << "\n";
    // -n: in the foreground, a child of the test; -u: no UUCP lock, which
    // the monitor's own port tests look for.
    std::string args[] = {Programa(), "-n", "-u", "-c", config, "-P", config + ".pid"};
    char* argv[] = {&args[0][0], &args[1][0], &args[2][0], &args[3][0],
                    &args[4][0], &args[5][0], &args[6][0], nullptr};
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "ser2net.log",
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&acoes, STDOUT_FILENO, STDERR_FILENO);
    const int r = posix_spawn(&pid_, Programa(), &acoes, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&acoes);
    if (r != 0) {
      pid_ = -1;
      *erro = "ser2net could not be started";
      return false;
    }
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < fim) {
      if (Escutando(porta)) {
        porta_ = porta;
        return true;
      }
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {  // the port was taken
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Para();
    *erro = "ser2net did not listen on port " + std::to_string(porta) + " (see ser2net.log)";
    return false;
  }

  std::string dispositivo_;
  Modo modo_ = RFC2217;
  bool semEspera_ = false;
  int porta_ = 0;
  pid_t pid_ = -1;
};

}  // namespace zqxtest

#endif  // ZQX_TESTS_SERVIDOR_SER2NET_H
