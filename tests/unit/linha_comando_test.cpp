// The monitor's command line: ports, the per-user folder option, and what is
// refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinhaComando.h"

namespace {

struct CasoLinha {
  const char* caso;
  std::vector<std::string> argumentos;  // after the program's name
  int resultado;
  std::vector<std::string> portas;
  bool pastaUsuario;
};

const CasoLinha CASOS[] = {
    {"nothing", {}, LinhaComando::LINHA_OK, {}, false},
    {"ports in order", {"/dev/ttyUSB0", "zqx-port"}, LinhaComando::LINHA_OK, {"/dev/ttyUSB0", "zqx-port"}, false},
    {"per-user folder", {"--pasta-usuario"}, LinhaComando::LINHA_OK, {}, true},
    {"option between ports", {"/dev/ttyS0", "--pasta-usuario", "/dev/ttyS1"}, LinhaComando::LINHA_OK,
     {"/dev/ttyS0", "/dev/ttyS1"}, true},
    {"after -- everything is a port", {"--", "--pasta-usuario", "-x"}, LinhaComando::LINHA_OK,
     {"--pasta-usuario", "-x"}, false},
    {"unknown long option", {"/dev/ttyS0", "--pasta"}, LinhaComando::LINHA_OPCAO_DESCONHECIDA, {"/dev/ttyS0"}, false},
    {"unknown short option", {"-x"}, LinhaComando::LINHA_OPCAO_DESCONHECIDA, {}, false},
    {"a lone dash is no port", {"-"}, LinhaComando::LINHA_OPCAO_DESCONHECIDA, {}, false},
};

TEST(LinhaComando, ReadsPortsAndOptions) {
  for (const CasoLinha& c : CASOS) {
    std::vector<std::string> argumentos{"zqx-monitor"};
    argumentos.insert(argumentos.end(), c.argumentos.begin(), c.argumentos.end());
    OpcoesMonitor opcoes;
    std::string erro;
    EXPECT_EQ(LinhaComando::Le(argumentos, opcoes, erro), c.resultado) << c.caso;
    EXPECT_EQ(opcoes.portas, c.portas) << c.caso;
    EXPECT_EQ(opcoes.pastaUsuario, c.pastaUsuario) << c.caso;
    if (c.resultado != LinhaComando::LINHA_OK) {
      EXPECT_NE(erro.find(c.argumentos.back()), std::string::npos) << c.caso << ": " << erro;
    }
  }
}

}  // namespace
