// What the Wine tests share: the cross build's programs run under Wine (with
// their standard input and output on pipes), the COM ports the Wine prefix
// declares pointed at the simulator's pseudo-terminal, and Linux paths as
// Windows programs see them.
//
// Environment (scripts/windows sets it): ZQX_WINDOWS_BUILD, the cross build's
// folder; WINEPREFIX, the prefix the programs run in (made by wineboot).
#ifndef ZQX_TESTS_WINE_APOIO_WINE_H
#define ZQX_TESTS_WINE_APOIO_WINE_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dispositivo_simulado.h"

extern char** environ;

namespace zqxtest {

// Wine starts a program in a few seconds at worst, on a loaded machine in
// more: every wait is generous.
constexpr int kEsperaWine = 60000;

inline std::string Ambiente(const char* nome) {
  const char* valor = std::getenv(nome);
  return valor != nullptr ? valor : "";
}

// A test program of the cross build, by its target name.
inline std::string ProgramaWindows(const std::string& nome) {
  return Ambiente("ZQX_WINDOWS_BUILD") + "/tests/" + nome + ".exe";
}

// The Unix path that COM port `numero` stands for in the prefix: a link the
// test points at a pseudo-terminal. scripts/windows declares COM5 and COM12
// so (HKLM\Software\Wine\Ports): Wine then puts them in the registry's
// serial-port map, which programs list ports from, and links
// dosdevices/comN to this path. A bare dosdevices link makes a port that
// opens but is in no list.
inline std::string PortaDeclarada(int numero) {
  return Ambiente("WINEPREFIX") + "/zqx-com" + std::to_string(numero);
}

// True when the prefix declares COM `numero` as PortaDeclarada: Wine's link
// for the port leads there.
inline bool Declarada(int numero) {
  char destino[4096];
  const std::string link = Ambiente("WINEPREFIX") + "/dosdevices/com" + std::to_string(numero);
  const ssize_t n = readlink(link.c_str(), destino, sizeof destino - 1);
  return n > 0 && std::string(destino, static_cast<size_t>(n)) == PortaDeclarada(numero);
}

// A Linux path as a Windows program sees it: Wine's drive Z: is the root.
inline std::string CaminhoWindows(const std::string& caminho) {
  std::string dos = "Z:" + caminho;
  for (char& c : dos) {
    if (c == '/') c = '\\';
  }
  return dos;
}

inline std::string PastaAtual() {
  char pasta[4096];
  return getcwd(pasta, sizeof pasta) != nullptr ? pasta : "";
}

// Polls `pronto` every 20 ms until it holds or `ms` have passed; what it
// returned last.
template <typename Pronto>
bool EsperaAte(Pronto pronto, int ms) {
  const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!pronto()) {
    if (std::chrono::steady_clock::now() >= fim) return pronto();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// One Windows program under Wine, started in the working folder with `extra`
// ("NAME=value") added to the environment. The test talks to it a line at a
// time (Pede) or just waits for its end (Termina).
class ProgramaWine {
 public:
  ProgramaWine(const std::string& exe, const std::vector<std::string>& argumentos = {},
               const std::vector<std::string>& extra = {}) {
    int entrada[2], saida[2];
    if (pipe2(entrada, O_CLOEXEC) != 0) return;
    if (pipe2(saida, O_CLOEXEC) != 0) {
      close(entrada[0]);
      close(entrada[1]);
      return;
    }
    std::vector<std::string> textos = {"wine", exe};
    textos.insert(textos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (std::string& t : textos) argv.push_back(t.data());
    argv.push_back(nullptr);
    std::vector<std::string> ambiente(extra);
    for (char** e = environ; *e != nullptr; ++e) ambiente.push_back(*e);
    std::vector<char*> envp;
    for (std::string& t : ambiente) envp.push_back(t.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, entrada[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&acoes, saida[1], STDOUT_FILENO);
    if (posix_spawnp(&pid_, "wine", &acoes, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&acoes);
    close(entrada[0]);
    close(saida[1]);
    entrada_ = entrada[1];
    saida_ = saida[0];
  }
  ~ProgramaWine() {
    if (Termina(kEsperaWine) == kMorto) ADD_FAILURE() << "the program did not end: killed";
    if (saida_ >= 0) close(saida_);
  }
  ProgramaWine(const ProgramaWine&) = delete;
  ProgramaWine& operator=(const ProgramaWine&) = delete;

  bool Iniciado() const { return pid_ > 0; }

  // Sends `linha` and returns the answer line without its line end; empty
  // when none came within `ms`.
  std::string Pede(const std::string& linha, int ms = kEsperaWine) {
    const std::string texto = linha + "\n";
    if (entrada_ < 0 || write(entrada_, texto.data(), texto.size()) != static_cast<ssize_t>(texto.size())) {
      return "";
    }
    return Linha(ms);
  }

  // The next line the program writes, without its line end; empty when none
  // came within `ms`.
  std::string Linha(int ms = kEsperaWine) {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const size_t quebra = pendente_.find('\n');
      if (quebra != std::string::npos) {
        std::string linha = pendente_.substr(0, quebra);
        pendente_.erase(0, quebra + 1);
        // A Windows program's text output ends its lines in "\r\n".
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        return linha;
      }
      const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
          fim - std::chrono::steady_clock::now());
      pollfd p{saida_, POLLIN, 0};
      if (resta.count() <= 0 || poll(&p, 1, static_cast<int>(resta.count())) <= 0) return "";
      char bloco[4096];
      const ssize_t n = read(saida_, bloco, sizeof bloco);
      if (n <= 0) return "";
      pendente_.append(bloco, static_cast<size_t>(n));
    }
  }

  // Result of Termina for a program killed after its wait ran out.
  static constexpr int kMorto = -1;

  // Closes the program's input (a program that reads it ends then) and waits
  // up to `ms` for it to end: its exit status, or kMorto when it had to be
  // killed. Later calls return the same.
  int Termina(int ms) {
    if (entrada_ >= 0) close(entrada_);
    entrada_ = -1;
    if (pid_ <= 0) return status_;
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int estado = 0;
    while (waitpid(pid_, &estado, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= fim) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &estado, 0);
        pid_ = -1;
        return status_ = kMorto;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    return status_ = WIFEXITED(estado) ? WEXITSTATUS(estado) : kMorto;
  }

 private:
  pid_t pid_ = -1;
  int entrada_ = -1;
  int saida_ = -1;
  int status_ = kMorto;
  std::string pendente_;
};

// `cfg` with the simulator's port as the declared COM `numero` of the prefix
// (the simulator moves the link to each new port after a hang-up).
inline zqxsim::Configuracao NaCom(int numero, zqxsim::Configuracao cfg = Dispositivo::Padrao()) {
  cfg.link = PortaDeclarada(numero);
  return cfg;
}

// The cross build's zqx.exe.
inline std::string ZqxWindows() { return Ambiente("ZQX_WINDOWS_BUILD") + "/src/zqx/zqx.exe"; }

// `zqx.exe pacote criar` of the image firmware.srec of the working folder into
// firmware.zqx, for model 5, hardware 2, firmware 15; its exit code
// (ProgramaWine::kMorto when it had to be killed). The package's path as
// Windows programs see it goes to `*pacote`.
inline int CriaPacoteWindows(std::string* pacote) {
  const std::string pasta = PastaAtual();
  *pacote = CaminhoWindows(pasta + "/firmware.zqx");
  ProgramaWine criar(ZqxWindows(), {"pacote", "criar", CaminhoWindows(pasta + "/firmware.srec"),
                                    "--modelo", "5", "--hardware", "2", "--firmware", "15", "-o",
                                    *pacote});
  return criar.Iniciado() ? criar.Termina(kEsperaWine) : ProgramaWine::kMorto;
}

}  // namespace zqxtest

#endif
