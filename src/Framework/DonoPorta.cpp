#include "DonoPorta.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "OcupantesPorta.h"
#include "TravaUucp.h"

namespace {

// The live process other than this one that the port's lock file names; 0
// when there is none (no lock, a stale one, or our own).
pid_t DonoDaTrava(const std::string& porta) {
  std::ifstream arquivo(std::string(TravaUucp::PASTA_SISTEMA) + "/" +
                        TravaUucp::NomeArquivo(porta));
  const std::string conteudo((std::istreambuf_iterator<char>(arquivo)),
                             std::istreambuf_iterator<char>());
  const pid_t pid = TravaUucp::LePid(conteudo);
  if (pid <= 0 || pid == getpid()) return 0;
  // EPERM: alive, and another user's.
  return kill(pid, 0) == 0 || errno == EPERM ? pid : 0;
}

}  // namespace

std::string DonoPorta::Descreve(const std::string& porta) {
  pid_t pid = DonoDaTrava(porta);
  if (pid == 0) pid = OcupantesPorta::Procura(porta);
  if (pid <= 0) return std::string();
  const std::string numero = std::to_string(static_cast<long>(pid));
  const std::string programa = OcupantesPorta::Programa(pid);
  if (programa.empty()) return "o processo de PID " + numero;
  return programa + " (PID " + numero + ")";
}
