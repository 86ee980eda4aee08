// What the benchmark programs read about their own process and the programs
// they start: resident memory from /proc/PID/status, CPU time from getrusage
// and /proc/PID/stat. Linux only, like the serial port.
#ifndef ZQX_BENCH_APOIO_PROCESSO_H
#define ZQX_BENCH_APOIO_PROCESSO_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace zqxbench {

// The value in kB of the line `campo` of /proc/PID/status ("VmRSS" is the
// resident memory now, "VmHWM" its peak since the start) for the process
// `pid`, 0 for this one; -1 when the line is missing.
inline long MemoriaKb(const char* campo, pid_t pid = 0) {
  std::ifstream status(pid == 0 ? std::string("/proc/self/status")
                                : "/proc/" + std::to_string(pid) + "/status");
  const std::string prefixo = std::string(campo) + ":";
  std::string linha;
  while (std::getline(status, linha)) {
    if (linha.compare(0, prefixo.size(), prefixo) == 0) {
      return std::strtol(linha.c_str() + prefixo.size(), nullptr, 10);
    }
  }
  return -1;
}

// CPU seconds (user and system) spent by the whole process so far, every
// thread included.
inline double SegundosCpu() {
  struct rusage uso;
  std::memset(&uso, 0, sizeof uso);
  getrusage(RUSAGE_SELF, &uso);
  const auto segundos = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return segundos(uso.ru_utime) + segundos(uso.ru_stime);
}

// CPU seconds (user and system, every thread) spent so far by the process
// `pid`, from /proc/PID/stat, in the kernel's clock ticks (hundredths of a
// second here); -1 when the process is gone.
inline double SegundosCpuDe(pid_t pid) {
  std::ifstream arquivo("/proc/" + std::to_string(pid) + "/stat");
  std::string linha;
  if (!std::getline(arquivo, linha)) return -1;
  // The command name, in parentheses, may hold blanks: count fields after it.
  const size_t fim = linha.rfind(')');
  if (fim == std::string::npos) return -1;
  std::istringstream campos(linha.substr(fim + 2));
  std::string campo;
  // Fields 3 to 13, then utime (14) and stime (15).
  for (int i = 3; i <= 13; ++i) campos >> campo;
  long long utime = 0, stime = 0;
  if (!(campos >> utime >> stime)) return -1;
  return static_cast<double>(utime + stime) / sysconf(_SC_CLK_TCK);
}

// A program started with `args` (the program's path first), its standard
// input and output on /dev/null; ended with SIGTERM and waited for by the
// destructor.
class Processo {
 public:
  explicit Processo(std::vector<std::string> args) {
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    for (int fd : {0, 1, 2}) {
      posix_spawn_file_actions_addopen(&acoes, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, args[0].c_str(), &acoes, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&acoes);
  }
  ~Processo() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Processo(const Processo&) = delete;
  Processo& operator=(const Processo&) = delete;

  bool Ok() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// The folder of this program's executable ("." when it cannot be read).
inline std::string PastaDoPrograma() {
  char caminho[4096];
  const ssize_t n = readlink("/proc/self/exe", caminho, sizeof caminho - 1);
  if (n <= 0) return ".";
  const std::string texto(caminho, static_cast<size_t>(n));
  return texto.substr(0, texto.rfind('/'));
}

// The zqx program of the same build, beside the bench folder
// (../src/zqx/zqx), named in ZQX_PROGRAMA for processo_zqx.h to run; returns
// its path.
inline std::string UsaZqxDoBuild() {
  const std::string zqx = PastaDoPrograma() + "/../src/zqx/zqx";
  setenv("ZQX_PROGRAMA", zqx.c_str(), 1);
  return zqx;
}

// True in a build with AddressSanitizer, whose quarantine keeps freed memory
// resident: memory figures then say nothing about the program.
constexpr bool ComAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

}  // namespace zqxbench

#endif
