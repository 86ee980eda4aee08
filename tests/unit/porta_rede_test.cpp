// Serial on a port on the network: the names it takes and refuses, and a
// tcp:// port against a peer on 127.0.0.1 of the test's own: the bytes both
// ways as they are, a connection made without waiting, and its loss when the
// peer goes as a local port's removal.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PortaRede.h"
#include "Serial.h"
#include "hex_bytes.h"
#include "par_tcp.h"
#include "servidor_ser2net.h"

namespace {

using zqxtest::Hex;

TEST(PortaRede, NomesAceitosERecusados) {
  using P = PortaRede;
  const struct {
    const char* nome;
    PortaRede::Forma forma;
    bool rfc2217;
    const char* host;
    const char* porta;
  } casos[] = {
      {"rfc2217://127.0.0.1:2001", P::BEM_FORMADO, true, "127.0.0.1", "2001"},
      {"tcp://bancada-3.fabrica:4001", P::BEM_FORMADO, false, "bancada-3.fabrica", "4001"},
      {"tcp://bancada_3:1", P::BEM_FORMADO, false, "bancada_3", "1"},
      {"rfc2217://[::1]:7000", P::BEM_FORMADO, true, "::1", "7000"},
      {"rfc2217://[fe80::1%eth0]:7000", P::BEM_FORMADO, true, "fe80::1%eth0", "7000"},
      {"tcp://127.0.0.1:65535", P::BEM_FORMADO, false, "127.0.0.1", "65535"},
      {"tcp://127.0.0.1", P::SEM_PORTA, false, "", ""},
      {"tcp://127.0.0.1:", P::SEM_PORTA, false, "", ""},
      {"rfc2217://[::1]7000", P::SEM_PORTA, false, "", ""},
      {"tcp://:2001", P::SEM_HOST, false, "", ""},
      {"tcp://", P::SEM_HOST, false, "", ""},
      {"rfc2217://[]:2001", P::SEM_HOST, false, "", ""},
      {"tcp://127.0.0.1:65536", P::PORTA_INVALIDA, false, "", ""},
      {"tcp://127.0.0.1:0", P::PORTA_INVALIDA, false, "", ""},
      {"tcp://127.0.0.1:20x1", P::PORTA_INVALIDA, false, "", ""},
      {"tcp://127.0.0.1:2001/", P::PORTA_INVALIDA, false, "", ""},
      {"rfc2217://::1:7000", P::HOST_INVALIDO, false, "", ""},  // IPv6 needs its brackets
      {"rfc2217://[::1:7000", P::HOST_INVALIDO, false, "", ""},
      {"rfc2217://[bancada]:7000", P::HOST_INVALIDO, false, "", ""},
      {"tcp://bancada 3:2001", P::HOST_INVALIDO, false, "", ""},
      {"tcp://bancada/3:2001", P::HOST_INVALIDO, false, "", ""},
  };
  for (const auto& c : casos) {
    PortaRede::Endereco e;
    EXPECT_TRUE(PortaRede::Reconhece(c.nome)) << c.nome;
    EXPECT_EQ(PortaRede::Analisa(c.nome, &e), c.forma) << c.nome;
    const bool valido = c.forma == P::BEM_FORMADO;
    ASSERT_EQ(PortaRede::Interpreta(c.nome, &e), valido) << c.nome;
    EXPECT_EQ(Serial::Existe(c.nome), valido) << c.nome;
    if (!valido) continue;
    EXPECT_EQ(e.rfc2217, c.rfc2217) << c.nome;
    EXPECT_EQ(e.host, c.host) << c.nome;
    EXPECT_EQ(e.porta, c.porta) << c.nome;
  }
  PortaRede::Endereco e;
  EXPECT_EQ(PortaRede::Analisa("telnet://127.0.0.1:23", &e), P::SEM_ESQUEMA);
  for (const char* local : {"/dev/ttyUSB0", "COM3", "rfc2217", "telnet://127.0.0.1:23"}) {
    EXPECT_FALSE(PortaRede::Reconhece(local)) << local;
  }
  EXPECT_TRUE(Serial::VelocidadeFixa("tcp://127.0.0.1:2001"));
  EXPECT_FALSE(Serial::VelocidadeFixa("rfc2217://127.0.0.1:2001"));
  EXPECT_FALSE(Serial::VelocidadeFixa("/dev/ttyUSB0"));
}

// Reads through `s` until `n` bytes came, a read error or `ms` passed, as
// the executor reads: every 5 ms, everything waiting.
std::vector<uint8_t> LeAte(Serial& s, size_t n, int ms = 10000) {
  std::vector<uint8_t> lidos;
  const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (lidos.size() < n && std::chrono::steady_clock::now() < fim) {
    int c;
    while ((c = s.GetChar()) >= 0) lidos.push_back(static_cast<uint8_t>(c));
    if (c == -2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return lidos;
}

TEST(PortaRede, TcpPassaOsBytesComoSaoEAPerdaEUmaRemocao) {
  zqxtest::ParTcp par;
  ASSERT_TRUE(par.pronto);
  Serial s(nullptr);
  ASSERT_EQ(s.Conecta(par.Nome().c_str(), 2400), 0);
  EXPECT_TRUE(s.EstaConectado());
  const std::vector<uint8_t> quadro = Hex("FF 09 53 83 00 00 00 DF FE");
  // Taken before the connection is accepted: it waits and goes out later.
  ASSERT_EQ(s.Write(quadro.data(), static_cast<int>(quadro.size())), 9);
  par.Aceita();
  ASSERT_GE(par.conexao, 0);
  // Stepping the connection sends the frame; nothing comes back yet.
  EXPECT_TRUE(LeAte(s, 1, 100).empty());
  std::vector<uint8_t> chegou(9);
  ASSERT_EQ(recv(par.conexao, chegou.data(), chegou.size(), MSG_WAITALL), 9);
  EXPECT_EQ(chegou, quadro) << "no Telnet escape on tcp://";
  const std::vector<uint8_t> resposta = Hex("FF FF 13 11 FE");
  ASSERT_EQ(send(par.conexao, resposta.data(), resposta.size(), 0), 5);
  EXPECT_EQ(LeAte(s, 5), resposta);
  // The rate is the server's: it cannot be changed from here.
  EXPECT_EQ(s.Reconecta(19200), -3);
  EXPECT_EQ(s.Motivo(), Serial::MOTIVO_CONFIGURACAO);
  EXPECT_TRUE(s.EstaConectado()) << "the connection is kept";

  EXPECT_FALSE(s.Removida());
  par.FechaConexao();
  EXPECT_TRUE(LeAte(s, 1).empty());
  EXPECT_EQ(s.GetChar(), -2);
  EXPECT_TRUE(s.Removida());
  EXPECT_EQ(s.Motivo(), Serial::MOTIVO_NENHUM) << "it worked, then went";
  EXPECT_EQ(s.Write(quadro.data(), 9), -1);
  EXPECT_EQ(s.Desconecta(), 0);
  EXPECT_FALSE(s.EstaConectado());
  EXPECT_FALSE(s.Removida());
}

TEST(PortaRede, ConectaDizPorqueNaoAbriu) {
  const std::string recusada =
      "rfc2217://127.0.0.1:" + std::to_string(zqxtest::ServidorSer2net::PortaSemServidor());
  const struct {
    std::string nome;
    Serial::MotivoFalha motivo;
  } casos[] = {
      {"tcp://127.0.0.1", Serial::MOTIVO_ENDERECO},
      {"rfc2217://zqx-nao-existe.invalid:2217", Serial::MOTIVO_HOST_DESCONHECIDO},
      {recusada, Serial::MOTIVO_RECUSADA},
  };
  for (const auto& c : casos) {
    Serial s(nullptr);
    EXPECT_EQ(s.Conecta(c.nome.c_str(), 2400), -1) << c.nome;
    EXPECT_EQ(s.Motivo(), c.motivo) << c.nome;
    EXPECT_FALSE(s.EstaConectado()) << c.nome;
    EXPECT_EQ(s.GetChar(), -2) << c.nome;
  }
}

}  // namespace
