#include "OcupantesPorta.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const char* const PROC = "/proc";
// Pseudo-terminal slaves: majors 136 to 143, 256 minors each, numbered in
// order. The multiplexer /dev/ptmx hands out their masters.
const unsigned PRIMEIRO_MAJOR_PTS = 136;
const unsigned ULTIMO_MAJOR_PTS = 143;
const unsigned MINORS_POR_MAJOR = 256;
const dev_t PTMX = makedev(5, 2);

// The index of the pseudo-terminal slave `dispositivo`, or -1.
long IndicePts(dev_t dispositivo) {
  const unsigned maior = major(dispositivo);
  if (maior < PRIMEIRO_MAJOR_PTS || maior > ULTIMO_MAJOR_PTS) return -1;
  return static_cast<long>((maior - PRIMEIRO_MAJOR_PTS) * MINORS_POR_MAJOR + minor(dispositivo));
}

bool SoDigitos(const char* texto) {
  if (*texto == '\0') return false;
  for (; *texto != '\0'; ++texto) {
    if (!std::isdigit(static_cast<unsigned char>(*texto))) return false;
  }
  return true;
}

// Whether the master descriptor `fd` of process `pid` is the master of the
// pseudo-terminal `indice`: the kernel names it in the descriptor's fdinfo.
bool MestreDe(const std::string& pid, const char* fd, long indice) {
  std::ifstream info(std::string(PROC) + "/" + pid + "/fdinfo/" + fd);
  std::string linha;
  while (std::getline(info, linha)) {
    if (linha.compare(0, 10, "tty-index:") == 0) {
      return std::strtol(linha.c_str() + 10, nullptr, 10) == indice;
    }
  }
  return false;
}

// Whether process `pid` holds `dispositivo` open and is not the far end of
// its line.
bool Segura(const std::string& pid, dev_t dispositivo, long indicePts) {
  const std::string pasta = std::string(PROC) + "/" + pid + "/fd";
  DIR* descritores = opendir(pasta.c_str());
  if (descritores == nullptr) return false;
  bool segura = false;
  bool mestre = false;
  while (const struct dirent* e = readdir(descritores)) {
    const std::string caminho = pasta + "/" + e->d_name;
    // Only descriptors on device nodes are looked at: a stat through any other
    // link could wait on a file system that no longer answers.
    char alvo[16] = {};
    if (readlink(caminho.c_str(), alvo, sizeof alvo - 1) < 0 ||
        std::string(alvo).rfind("/dev/", 0) != 0) {
      continue;
    }
    struct stat info;
    if (stat(caminho.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) continue;
    if (info.st_rdev == dispositivo) segura = true;
    if (indicePts >= 0 && info.st_rdev == PTMX && MestreDe(pid, e->d_name, indicePts)) {
      mestre = true;
    }
  }
  closedir(descritores);
  return segura && !mestre;
}

}  // namespace

pid_t OcupantesPorta::Procura(const std::string& porta) {
  struct stat alvo;
  if (stat(porta.c_str(), &alvo) != 0 || !S_ISCHR(alvo.st_mode)) return 0;
  const long indicePts = IndicePts(alvo.st_rdev);
  const std::string eu = std::to_string(getpid());
  DIR* processos = opendir(PROC);
  if (processos == nullptr) return 0;
  pid_t achado = 0;
  while (const struct dirent* e = readdir(processos)) {
    if (!SoDigitos(e->d_name) || eu == e->d_name) continue;
    if (Segura(e->d_name, alvo.st_rdev, indicePts)) {
      achado = static_cast<pid_t>(std::strtol(e->d_name, nullptr, 10));
      break;
    }
  }
  closedir(processos);
  return achado;
}

std::string OcupantesPorta::Programa(pid_t pid) {
  std::ifstream comm(std::string(PROC) + "/" + std::to_string(pid) + "/comm");
  std::string nome;
  std::getline(comm, nome);
  return nome;
}
