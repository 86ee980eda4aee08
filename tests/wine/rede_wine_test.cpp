// The Windows build's zqx.exe under Wine on a port on the network: Debian's
// ser2net on 127.0.0.1 in front of the simulated device, reached as
// rfc2217://127.0.0.1:PORT through Winsock. The status record must come out
// as the device holds it, its line set through the server.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio_wine.h"
#include "servidor_ser2net.h"

namespace {

using zqxtest::Dispositivo;
using zqxtest::ProgramaWine;
using zqxtest::ServidorSer2net;

std::string Zqx() { return zqxtest::Ambiente("ZQX_WINDOWS_BUILD") + "/src/zqx/zqx.exe"; }

TEST(RedeWine, StatusPorRfc2217) {
  ASSERT_FALSE(zqxtest::Ambiente("WINEPREFIX").empty()) << "WINEPREFIX is not set";
  ASSERT_TRUE(ServidorSer2net::Disponivel()) << "ser2net (scripts/install-deps)";
  Dispositivo d;
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  ServidorSer2net servidor;
  std::string erro;
  ASSERT_TRUE(servidor.Inicia(d.Porta(), ServidorSer2net::RFC2217, &erro)) << erro;
  ProgramaWine status(Zqx(), {"status", servidor.Nome()});
  ASSERT_TRUE(status.Iniciado());
  std::vector<std::string> linhas;
  for (std::string l = status.Linha(); !l.empty(); l = status.Linha()) linhas.push_back(l);
  EXPECT_EQ(status.Termina(zqxtest::kEsperaWine), 0) << "zqx status (its messages are above)";
  ASSERT_GE(linhas.size(), 2u);
  EXPECT_EQ(linhas[0].rfind("MODELO: ", 0), 0u) << linhas[0];
  EXPECT_EQ(linhas[1].rfind("VERS", 0), 0u) << linhas[1];
  EXPECT_EQ(linhas[1].substr(linhas[1].size() - 6), ": 2.14") << linhas[1];
  int zqx = 0;
  for (const zqxsim::Quadro& q : d.Quadros()) {
    zqx += q.tipo == zqxsim::TipoQuadro::ZQX ? 1 : 0;
    EXPECT_NE(q.tipo, zqxsim::TipoQuadro::INVALIDO) << "a byte at the wrong rate";
  }
  EXPECT_EQ(zqx, 1) << "the status query, answered at once";
}

}  // namespace
