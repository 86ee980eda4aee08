// The real window on ports on the network, given on its command line as a
// technician gives them: through Debian's ser2net on 127.0.0.1 in front of the
// simulated device the status record shows as on the device's own line; a
// host that does not resolve and a server that refuses say so above the
// port, and nothing opens a dialog.
#include <string>

#include <gtest/gtest.h>

#include "servidor_ser2net.h"
#include "teste_com_dispositivo.h"

namespace {

using zqxtest::Janela;
using zqxtest::ServidorSer2net;
using M = MonitorFrm;

// The message above the port, as one line (the window wraps it to its width).
std::string Aviso(const Janela& j) {
  std::string texto = j.Rotulo(M::ID_WXSTATICTEXTAVISO);
  for (char& c : texto) {
    if (c == '\n') c = ' ';
  }
  return texto;
}

class Rede : public zqxtest::TesteComDispositivo {};

TEST_F(Rede, StatusPorRfc2217ComoNaLinhaLocal) {
  ASSERT_TRUE(ServidorSer2net::Disponivel()) << "ser2net (scripts/install-deps)";
  ASSERT_TRUE(dispositivo.Comando("set fw 15"));
  ServidorSer2net servidor;
  std::string erro;
  ASSERT_TRUE(servidor.Inicia(dispositivo.Porta(), ServidorSer2net::RFC2217, &erro)) << erro;
  Janela j(zqxtest::Portas(servidor.Nome()));
  ASSERT_TRUE(j.Conecta());
  EXPECT_EQ(j.Texto(M::ID_WXEDIT1), "VERSÃO: 2.15");
  EXPECT_EQ(j.Valor(Janela::Limiares()[0]), 100);
  EXPECT_EQ(Aviso(j), "");
  EXPECT_NE(j.Log().find("[PortaRede]Servidor confirmou 2400 baud"), std::string::npos);
  for (const zqxsim::Quadro& q : dispositivo.Quadros()) {
    EXPECT_NE(q.tipo, zqxsim::TipoQuadro::INVALIDO) << "a byte at the wrong rate";
  }
}

TEST_F(Rede, NomeQueNaoResolveEServidorQueRecusaSaoDitos) {
  const std::string recusada =
      "rfc2217://127.0.0.1:" + std::to_string(ServidorSer2net::PortaSemServidor());
  const struct {
    std::string porta;
    std::string aviso;
  } casos[] = {
      {"rfc2217://zqx-nao-existe.invalid:2217",
       "Não foi possível abrir a porta rfc2217://zqx-nao-existe.invalid:2217: o nome do servidor "
       "não foi encontrado na rede."},
      {recusada, "Não foi possível abrir a porta " + recusada +
                     ": o servidor recusou a conexão ou não pôde ser alcançado."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.porta);
    Janela j(zqxtest::Portas(c.porta));
    j.Clica(M::ID_WXBUTTON1);
    EXPECT_EQ(j.Rotulo(M::ID_WXBUTTON1), "CONECTA");
    EXPECT_EQ(j.Status(), "Pronto");
    EXPECT_EQ(Aviso(j), c.aviso);
  }
}

}  // namespace
