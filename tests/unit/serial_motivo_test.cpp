// Why a port did not open, as Serial::Motivo tells it after each Conecta: the
// reasons the window puts in plain words for the technician.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "pty_peer.h"
#include "Serial.h"

namespace {

// The motive a Conecta of `porta` leaves, from a user who may not read or
// write the file: root skips permission checks, so as root the open runs in a
// child that has become the unprivileged "nobody" first.
int MotivoSemPermissao(const std::string& porta) {
  if (geteuid() != 0) {
    Serial s(nullptr);
    s.Conecta(porta.c_str(), 2400);
    return s.Motivo();
  }
  const pid_t filho = fork();
  if (filho == 0) {
    const uid_t nobody = 65534;
    if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(100);
    Serial s(nullptr);
    _exit(s.Conecta(porta.c_str(), 2400) == -1 ? s.Motivo() : 101);
  }
  int status = 0;
  if (filho < 0 || waitpid(filho, &status, 0) != filho || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(SerialMotivo, CadaFalhaDeAberturaDizPorque) {
  zqxtest::PtyPeer pty;
  ASSERT_TRUE(pty.Aberto());
  Serial dono(nullptr);
  zqxtest::PtyPeer ocupada;
  ASSERT_TRUE(ocupada.Aberto());
  ASSERT_EQ(dono.Conecta(ocupada.Porta().c_str(), 2400), 0);
  std::ofstream("comum.txt") << "not a terminal";

  const struct {
    const char* caso;
    std::string porta;
    int velocidade;
    int resultado;
    Serial::MotivoFalha motivo;
  } casos[] = {
      {"free port", pty.Porta(), 2400, 0, Serial::MOTIVO_NENHUM},
      {"no such node", "/dev/nao-existe-zqx", 2400, -1, Serial::MOTIVO_INEXISTENTE},
      {"no name at all", "", 2400, -1, Serial::MOTIVO_INEXISTENTE},
      {"held by another Serial", ocupada.Porta(), 2400, -1, Serial::MOTIVO_EM_USO},
      {"a file, no terminal", "comum.txt", 2400, -3, Serial::MOTIVO_CONFIGURACAO},
      {"a rate the port lacks", pty.Porta(), 12345, -3, Serial::MOTIVO_CONFIGURACAO},
      {"free again", pty.Porta(), 2400, 0, Serial::MOTIVO_NENHUM},
  };
  Serial s(nullptr);
  EXPECT_EQ(s.Motivo(), Serial::MOTIVO_NENHUM) << "before any Conecta";
  for (const auto& c : casos) {
    EXPECT_EQ(s.Conecta(c.porta.c_str(), c.velocidade), c.resultado) << c.caso;
    EXPECT_EQ(s.Motivo(), c.motivo) << c.caso;
    // Closing keeps the reason; only the next Conecta replaces it.
    s.Desconecta();
    EXPECT_EQ(s.Motivo(), c.motivo) << c.caso << ", after Desconecta";
  }
}

TEST(SerialMotivo, SemPermissao) {
  std::ofstream("proibida") << "";
  ASSERT_EQ(chmod("proibida", 0), 0);
  EXPECT_EQ(MotivoSemPermissao("proibida"), Serial::MOTIVO_PERMISSAO);
  std::remove("proibida");
}

}  // namespace
