// Debian's minisign, run by the tests as the firmware team runs it: key pairs
// made by `minisign -G` (with a password given on its standard input, which
// minisign reads when it is not a terminal, or without one: -W), files signed
// by `minisign -S` and checked by `minisign -V`. And zqx run on a
// pseudo-terminal of its own, for the password it asks on the terminal.
#ifndef ZQX_TESTS_MINISIGN_TESTE_H
#define ZQX_TESTS_MINISIGN_TESTE_H

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <cstdlib>
#include <string>
#include <vector>

#include "file_util.h"
#include "srec_cat.h"

namespace zqxtest {

// Runs `comando` in the shell with `entrada` on its standard input; returns
// its exit code, with what it wrote (both streams) in `*saida` when not null.
inline int Shell(const std::string& comando, const std::string& entrada = "",
                 std::string* saida = nullptr) {
  const std::string arquivo = "shell-saida.txt";
  const std::string linha = "printf '%s' " + Aspas(entrada) + " | " + comando + " >" + arquivo + " 2>&1";
  const int estado = std::system(linha.c_str());
  if (saida) *saida = LeArquivo(arquivo);
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// `minisign -G` of the pair `nome`.pub / `nome`.key, protected by `senha`
// (none when empty). Returns minisign's exit code.
inline int GeraChaves(const std::string& nome, const std::string& senha) {
  const std::string comando = "minisign -G -f -p " + Aspas(nome + ".pub") + " -s " +
                              Aspas(nome + ".key") + (senha.empty() ? " -W" : "");
  return Shell(comando, senha.empty() ? "" : senha + "\n" + senha + "\n");
}

// `minisign -S` of `arquivo` with the secret key `nome`.key (its password
// `senha`, if any) and the trusted comment `comentario`.
inline int AssinaComMinisign(const std::string& arquivo, const std::string& nome,
                             const std::string& senha, const std::string& comentario) {
  return Shell("minisign -S -m " + Aspas(arquivo) + " -s " + Aspas(nome + ".key") + " -t " +
                   Aspas(comentario),
               senha.empty() ? "" : senha + "\n");
}

// `minisign -V` of `arquivo` with the public key `nome`.pub; what it said in
// `*saida`.
inline int ConfereComMinisign(const std::string& arquivo, const std::string& nome,
                              std::string* saida) {
  return Shell("minisign -V -m " + Aspas(arquivo) + " -p " + Aspas(nome + ".pub"), "", saida);
}

// The number of the key pair `nome` from its public key's comment, in zqx's
// 16 digits: minisign writes it without leading zeros (one key in 16 has
// fewer digits).
inline std::string IdDaChave(const std::string& nome) {
  const std::string texto = LeArquivo(nome + ".pub");
  const std::string marca = "minisign public key ";
  const std::string::size_type p = texto.find(marca);
  if (p == std::string::npos) return std::string();
  const std::string::size_type inicio = p + marca.size();
  const std::string digitos = texto.substr(inicio, texto.find('\n', inicio) - inicio);
  return std::string(digitos.size() < 16 ? 16 - digitos.size() : 0, '0') + digitos;
}

// Trusts the public key of the pair `nome`: copies it into the folder
// `pasta` (which must exist) and names that folder in ZQX_CHAVES.
inline void ConfiaEm(const std::string& nome, const std::string& pasta) {
  std::ofstream(pasta + "/" + nome + ".pub") << LeArquivo(nome + ".pub");
  setenv("ZQX_CHAVES", pasta.c_str(), 1);
}

// The zqx program (ZQX_PROGRAMA) run with `args` on a pseudo-terminal that
// is its controlling terminal; each time its output ends with `pergunta`,
// `resposta` and a line end are typed. Returns the exit code (128 + the
// signal that ended it; -1 when it had to be killed after `espera_ms`), with
// everything the terminal showed in `*tela` and, when `ecoNoFim` is not null,
// whether the terminal echoed again once the program had ended.
inline int ZqxNoTerminal(const std::vector<std::string>& args, const std::string& pergunta,
                         const std::string& resposta, std::string* tela, bool* ecoNoFim = nullptr,
                         int espera_ms = 120000) {
  const char* programa = std::getenv("ZQX_PROGRAMA");
  if (programa == nullptr) return -1;
  std::vector<std::string> todos = {programa};
  todos.insert(todos.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : todos) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int mestre = -1;
  const pid_t pid = forkpty(&mestre, nullptr, nullptr, nullptr);
  if (pid < 0) return -1;
  if (pid == 0) {
    execv(programa, argv.data());
    _exit(127);
  }
  const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(espera_ms);
  std::string::size_type respondidoAte = 0;
  while (std::chrono::steady_clock::now() < fim) {
    pollfd fd = {mestre, POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) continue;
    char bloco[1024];
    const ssize_t n = read(mestre, bloco, sizeof bloco);
    if (n <= 0) break;  // the program closed its terminal: it has ended
    tela->append(bloco, static_cast<size_t>(n));
    const std::string::size_type achada = tela->find(pergunta, respondidoAte);
    if (achada != std::string::npos) {
      respondidoAte = achada + pergunta.size();
      const std::string linha = resposta + "\n";
      if (write(mestre, linha.data(), linha.size()) < 0) break;
    }
  }
  int estado = 0;
  pid_t terminou = 0;
  // Its terminal closes a moment before the process is gone.
  while ((terminou = waitpid(pid, &estado, WNOHANG)) == 0 && std::chrono::steady_clock::now() < fim) {
    poll(nullptr, 0, 5);
  }
  if (terminou == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &estado, 0);
    close(mestre);
    return -1;
  }
  // The terminal's settings outlive the program while its other side is open.
  termios fim_ {};
  if (ecoNoFim) *ecoNoFim = tcgetattr(mestre, &fim_) == 0 && (fim_.c_lflag & ECHO) != 0;
  close(mestre);
  if (WIFSIGNALED(estado)) return 128 + WTERMSIG(estado);
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

}  // namespace zqxtest

#endif  // ZQX_TESTS_MINISIGN_TESTE_H
