// The UUCP lock file of a port, in a lock folder of the test's own: its name,
// the PIDs other programs write, and which locks are honoured or taken over.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "TravaUucp.h"
#include "file_util.h"

namespace {

namespace fs = std::filesystem;

// /dev/null is a character device every machine has: a port for the lock's
// purposes.
const char* const kPorta = "/dev/null";

TEST(TravaUucp, NomeDoArquivoPeloDispositivo) {
  const std::string link = "link_para_null";
  std::remove(link.c_str());
  ASSERT_EQ(symlink(kPorta, link.c_str()), 0);
  const struct {
    std::string porta;
    const char* nome;
  } casos[] = {
      {"/dev/ttyS0", "LCK..ttyS0"},
      {"/dev/pts/3", "LCK..pts_3"},
      {"/dev/serial/by-id/usb-FTDI", "LCK..serial_by-id_usb-FTDI"},
      // A link takes the name of the device it leads to.
      {link, "LCK..null"},
      {"outro/lugar/porta", "LCK..porta"},
  };
  for (const auto& c : casos) EXPECT_EQ(TravaUucp::NomeArquivo(c.porta), c.nome) << c.porta;
  std::remove(link.c_str());
}

std::string Binario(int pid) {
  std::string b(sizeof pid, '\0');
  std::memcpy(&b[0], &pid, sizeof pid);
  return b;
}

TEST(TravaUucp, PidNasFormasDosOutrosProgramas) {
  const struct {
    std::string conteudo;
    pid_t pid;
  } casos[] = {
      {"      1234\n", 1234},
      {"1234", 1234},
      {"     77 minicom root\n", 77},
      {Binario(4321), 4321},
      {"", 0},
      {"\n", 0},
      {"abc\n", 0},
      {"-5\n", 0},
      {"0\n", 0},
      {"12ab\n", 0},
      {"99999999999\n", 0},
  };
  for (const auto& c : casos) EXPECT_EQ(TravaUucp::LePid(c.conteudo), c.pid) << '"' << c.conteudo << '"';
}

// A process that ended: its PID names no one (until reused, far later).
pid_t PidTerminado() {
  const pid_t filho = fork();
  if (filho == 0) _exit(0);
  waitpid(filho, nullptr, 0);
  return filho;
}

class TravaNaPasta : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(pasta);
    fs::create_directory(pasta);
    arquivo = pasta + "/LCK..null";
  }
  void TearDown() override {
    if (vivo > 0) {
      kill(vivo, SIGKILL);
      waitpid(vivo, nullptr, 0);
    }
    fs::remove_all(pasta);
  }
  // A process that lives until the test ends.
  pid_t Vivo() {
    vivo = fork();
    if (vivo == 0) {
      for (;;) pause();
    }
    return vivo;
  }
  static std::string Texto(pid_t pid) {
    char t[16];
    std::snprintf(t, sizeof t, "%10ld\n", static_cast<long>(pid));
    return t;
  }

  const std::string pasta = "travas";
  std::string arquivo;
  pid_t vivo = -1;
};

// What is in the folder before: a live holder is honoured, a lock naming no
// live process is replaced by ours.
TEST_F(TravaNaPasta, HonraOsVivosETomaAsVelhas) {
  const struct {
    const char* nome;
    std::string conteudo;  // empty: no lock file
    bool ocupada;
  } casos[] = {
      {"no lock", "", false},
      {"a live process", Texto(Vivo()), true},
      {"a live process, binary", Binario(vivo), true},
      {"a process gone", Texto(PidTerminado()), false},
      {"unreadable", "?\n", false},
      {"an earlier process with our PID", Texto(getpid()), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    std::remove(arquivo.c_str());
    if (!c.conteudo.empty()) std::ofstream(arquivo, std::ios::binary) << c.conteudo;
    std::string nossa = "not emptied";
    pid_t dono = 0;
    const int r = TravaUucp::Trava(pasta, kPorta, &nossa, &dono);
    if (c.ocupada) {
      EXPECT_EQ(r, TravaUucp::OCUPADA);
      EXPECT_EQ(dono, vivo);
      EXPECT_EQ(nossa, "");
      EXPECT_EQ(zqxtest::LeArquivo(arquivo), c.conteudo);
      continue;
    }
    ASSERT_EQ(r, TravaUucp::TRAVADA);
    EXPECT_EQ(nossa, arquivo);
    EXPECT_EQ(zqxtest::LeArquivo(arquivo), Texto(getpid()));
    TravaUucp::Libera(nossa);
    EXPECT_FALSE(fs::exists(arquivo));
  }
  // Only the lock file is left behind, never the file it was written in.
  EXPECT_TRUE(fs::is_empty(pasta));
}

// A second lock of the same port in this process is refused with our PID;
// Libera removes our lock only while it still names us.
TEST_F(TravaNaPasta, SegundaTravaDoMesmoProcessoELiberaSoANossa) {
  std::string primeira, segunda;
  pid_t dono = 0;
  ASSERT_EQ(TravaUucp::Trava(pasta, kPorta, &primeira, &dono), TravaUucp::TRAVADA);
  EXPECT_EQ(TravaUucp::Trava(pasta, kPorta, &segunda, &dono), TravaUucp::OCUPADA);
  EXPECT_EQ(dono, getpid());
  TravaUucp::Libera(segunda);
  EXPECT_TRUE(fs::exists(arquivo)) << "an empty name removed a lock";

  // Someone took the port over after our lock went stale: theirs stays.
  std::ofstream(arquivo) << Texto(Vivo());
  TravaUucp::Libera(primeira);
  EXPECT_EQ(zqxtest::LeArquivo(arquivo), Texto(vivo));
}

// Nothing to lock or nowhere to write: the port is opened without a lock.
TEST_F(TravaNaPasta, SemTravaSemPastaOuSemDispositivo) {
  const struct {
    const char* nome;
    std::string pasta;
    std::string porta;
  } casos[] = {
      {"no such folder", pasta + "/nao-existe", kPorta},
      {"not a device", pasta, "arquivo_comum"},
      {"no such port", pasta, "/dev/nao-existe-zqx"},
  };
  std::ofstream("arquivo_comum") << "x";
  for (const auto& c : casos) {
    std::string nossa = "not emptied";
    pid_t dono = 0;
    EXPECT_EQ(TravaUucp::Trava(c.pasta, c.porta, &nossa, &dono), TravaUucp::SEM_TRAVA) << c.nome;
    EXPECT_EQ(nossa, "") << c.nome;
  }
  EXPECT_TRUE(fs::is_empty(pasta));
}

}  // namespace
