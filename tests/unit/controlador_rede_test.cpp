// The link controller on a port on the network, against a TCP peer of the
// test's own: a tcp:// port refuses a firmware update before anything is
// sent, and a server that goes away and comes back is lost and found again
// as an unplugged adapter is.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <string>
#include <thread>
#include <vector>

#include "AvisosJanela.h"
#include "ControladorEnlace.h"
#include "log_conta.h"
#include "par_tcp.h"

namespace {

using C = ControladorEnlace;
using S = SequenciaAtualizacao;
using Bytes = std::vector<unsigned char>;

const Bytes kConsulta = {0xFF, 0x09, 0x53, 0x83, 0x00, 0x00, 0x00, 0xDF, 0xFE};
constexpr int kMaximoPassos = 5000;

std::string Utf8(const wxString& s) { return s.utf8_string(); }

// What reached the peer's connection within `ms` (up to `n` bytes).
Bytes Chegou(int fd, size_t n, int ms) {
  Bytes lidos;
  pollfd p = {fd, POLLIN, 0};
  while (lidos.size() < n && poll(&p, 1, ms) > 0) {
    unsigned char b[64];
    const ssize_t r = recv(fd, b, sizeof b, 0);
    if (r <= 0) break;
    lidos.insert(lidos.end(), b, b + r);
  }
  return lidos;
}

class ControladorRede : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(par.pronto); }

  // Steps the controller until the peer has `n` bytes, as the window's timer
  // would (a millisecond apart, so the loopback's bytes move).
  Bytes PassosAteChegar(size_t n) {
    Bytes lidos;
    for (int i = 0; i < kMaximoPassos && lidos.size() < n; ++i) {
      c.Passo();
      const Bytes novos = Chegou(par.conexao, n - lidos.size(), 1);
      lidos.insert(lidos.end(), novos.begin(), novos.end());
    }
    return lidos;
  }

  zqxtest::LogCapturado log{"controlador_rede.txt"};
  zqxtest::ParTcp par;
  C c;
};

TEST_F(ControladorRede, TcpRecusaAAtualizacaoSemEnviarNada) {
  const wxString nome = wxString::FromUTF8(par.Nome());
  c.Conecta(nome);
  ASSERT_TRUE(c.Conectado());
  par.Aceita();
  const std::string recusa = Utf8(AvisosJanela::SemVelocidade(nome));
  EXPECT_EQ(Utf8(c.RecusaGravacao()), recusa);
  for (const S::Entrada entrada : {S::ENTRADA_HABILITA, S::ENTRADA_CABECALHO}) {
    const C::Efeito e = c.IniciaAtualizacao(entrada);
    EXPECT_EQ(Utf8(e.mensagem), recusa);
    EXPECT_TRUE(e.oferta.empty()) << "nothing was sent: the device is where it was";
    EXPECT_FALSE(c.AtualizandoFirmware());
  }
  EXPECT_EQ(zqxtest::ContaLinhas(log, recusa), 2);
  for (int i = 0; i < 20; ++i) c.Passo();
  EXPECT_TRUE(Chegou(par.conexao, 1, 20).empty());
}

// The server drops the connection while the query waits: the query fails,
// the next 1 s tick finds the port lost ("foi desconectada"); while nobody
// listens every tick tries again without a word; once the server is back the
// port is opened again and the device asked anew.
TEST_F(ControladorRede, ServidorQueSomeEVoltaEReencontrado) {
  const wxString nome = wxString::FromUTF8(par.Nome());
  c.Conecta(nome);
  par.Aceita();
  c.Consulta();
  ASSERT_EQ(PassosAteChegar(kConsulta.size()), kConsulta);
  par.FechaConexao();
  par.ParaDeEscutar();
  bool terminou = false;
  for (int i = 0; i < kMaximoPassos && !terminou; ++i) {
    const C::Efeito e = c.Passo();
    terminou = e.terminou;
    EXPECT_FALSE(e.passou);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(terminou);
  const C::Efeito perdida = c.Vigia();
  EXPECT_TRUE(c.PortaPerdida());
  EXPECT_EQ(Utf8(perdida.aviso), "A porta " + par.Nome() + " foi desconectada.");
  EXPECT_EQ(c.MotivoPerda(), Serial::MOTIVO_NENHUM);

  const C::Efeito recusada = c.Vigia();
  EXPECT_TRUE(c.PortaPerdida()) << "refused while nobody listens";
  EXPECT_FALSE(recusada.mudaAviso);

  ASSERT_TRUE(par.Escuta());
  const C::Efeito volta = c.Vigia();
  EXPECT_FALSE(c.PortaPerdida());
  EXPECT_TRUE(volta.mudaAviso);
  EXPECT_TRUE(volta.aviso.empty());
  EXPECT_EQ(Utf8(volta.status), "Comunicando...");
  par.Aceita();
  EXPECT_EQ(PassosAteChegar(kConsulta.size()), kConsulta) << "the device asked again";
  EXPECT_EQ(zqxtest::ContaLinhas(log, "voltou: conectada de novo."), 1);
}

}  // namespace
