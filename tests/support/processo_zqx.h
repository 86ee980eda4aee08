// The real zqx program run as a child process, as a bench script runs it: its
// arguments, its exit code, and what it wrote to standard output and standard
// error. The program's path comes from the environment variable ZQX_PROGRAMA
// (set by tests/CMakeLists.txt); it runs in the test's working folder, so its
// ZQXLog.txt lands there.
#ifndef ZQX_TESTS_PROCESSO_ZQX_H
#define ZQX_TESTS_PROCESSO_ZQX_H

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

extern char** environ;

namespace zqxtest {

struct Execucao {
  // The exit code, or 128 + the signal that ended it; -1 when it could not be
  // started or had to be killed after its time.
  int codigo = -1;
  std::string saida;
  std::string erro;
};

class ProcessoZqx {
 public:
  // Starts zqx with `args` (without the program's name).
  explicit ProcessoZqx(const std::vector<std::string>& args) {
    const char* programa = std::getenv("ZQX_PROGRAMA");
    if (programa == nullptr || pipe(saida_) != 0 || pipe(erro_) != 0) return;
    std::vector<std::string> todos = {programa};
    todos.insert(todos.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : todos) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, saida_[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&acoes, erro_[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (posix_spawn(&pid_, programa, &acoes, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&acoes);
    close(saida_[1]);
    close(erro_[1]);
    saida_[1] = erro_[1] = -1;
  }

  // The process's id; -1 when it could not be started.
  pid_t Pid() const { return pid_; }

  ~ProcessoZqx() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {saida_[0], saida_[1], erro_[0], erro_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  ProcessoZqx(const ProcessoZqx&) = delete;
  ProcessoZqx& operator=(const ProcessoZqx&) = delete;

  // Sends Ctrl-C's signal.
  void Interrompe() {
    if (pid_ > 0) kill(pid_, SIGINT);
  }

  // Reads what the program writes until its standard error holds `texto`;
  // false when `espera_ms` pass first or the program ends without it.
  bool EsperaNoErro(const std::string& texto, int espera_ms) {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(espera_ms);
    while (r_.erro.find(texto) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= fim || !Le(50)) return false;
    }
    return true;
  }

  // Waits up to `espera_ms` for the program to end (then kills it) and
  // returns what it did.
  Execucao Termina(int espera_ms) {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(espera_ms);
    while (Le(50) && std::chrono::steady_clock::now() < fim) {
    }
    if (pid_ > 0) {
      // Its pipes close a moment before the process is gone.
      int estado = 0;
      pid_t terminou = 0;
      while ((terminou = waitpid(pid_, &estado, WNOHANG)) == 0 &&
             std::chrono::steady_clock::now() < fim) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (terminou == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &estado, 0);
        r_.codigo = -1;
      } else if (WIFEXITED(estado)) {
        r_.codigo = WEXITSTATUS(estado);
      } else if (WIFSIGNALED(estado)) {
        r_.codigo = 128 + WTERMSIG(estado);
      }
      pid_ = -1;
    }
    return r_;
  }

 private:
  // Reads whatever is waiting on both pipes, waiting up to `ms` for
  // something. False once both pipes are closed (the program has ended).
  bool Le(int ms) {
    pollfd fds[2] = {{saida_[0], POLLIN, 0}, {erro_[0], POLLIN, 0}};
    if (saida_[0] < 0 && erro_[0] < 0) return false;
    if (poll(fds, 2, ms) <= 0) return true;
    std::string* destinos[2] = {&r_.saida, &r_.erro};
    int* fds_[2] = {&saida_[0], &erro_[0]};
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      char bloco[4096];
      const ssize_t n = read(*fds_[i], bloco, sizeof bloco);
      if (n > 0) {
        destinos[i]->append(bloco, static_cast<size_t>(n));
      } else {
        close(*fds_[i]);
        *fds_[i] = -1;
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int saida_[2] = {-1, -1};
  int erro_[2] = {-1, -1};
  Execucao r_;
};

// What a failed run said last: its standard error from the last "zqx:" on
// (the error, without the progress lines before it), or all of it.
inline std::string UltimoErro(const std::string& erro) {
  const std::string::size_type zqx = erro.rfind("zqx:");
  return zqx == std::string::npos ? erro : erro.substr(zqx);
}

// Runs zqx with `args` to its end (killed after `espera_ms`).
inline Execucao Zqx(const std::vector<std::string>& args, int espera_ms = 120000) {
  return ProcessoZqx(args).Termina(espera_ms);
}

}  // namespace zqxtest

#endif  // ZQX_TESTS_PROCESSO_ZQX_H
