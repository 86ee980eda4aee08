// Another program holding a port open, as a terminal program that takes no
// lock does: `sleep` with the port as its standard input, for as long as the
// object lives. The port is open by the time the constructor returns (the
// spawn returns once the child has run its file actions and exec'd).
#ifndef ZQX_TESTS_PROCESSO_NA_PORTA_H
#define ZQX_TESTS_PROCESSO_NA_PORTA_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace zqxtest {

class ProcessoNaPorta {
 public:
  explicit ProcessoNaPorta(const std::string& porta) {
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, porta.c_str(),
                                     O_RDWR | O_NOCTTY | O_NONBLOCK, 0);
    char sleep[] = "sleep";
    char tempo[] = "600";
    char* argv[] = {sleep, tempo, nullptr};
    if (posix_spawnp(&pid_, "sleep", &acoes, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&acoes);
  }
  ~ProcessoNaPorta() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  ProcessoNaPorta(const ProcessoNaPorta&) = delete;
  ProcessoNaPorta& operator=(const ProcessoNaPorta&) = delete;

  // The holder's PID; -1 when it could not be started.
  pid_t Pid() const { return pid_; }
  // How the port's refusal names it: "sleep (PID 4242)".
  std::string Nome() const { return "sleep (PID " + std::to_string(static_cast<long>(pid_)) + ")"; }

 private:
  pid_t pid_ = -1;
};

}  // namespace zqxtest

#endif
