// The monitor's command line: ports, the options, what is refused, and what
// the program prints and returns before any window.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "LinhaComando.h"
#include "Versao.h"

namespace {

// One command line for LinhaComando::Le, with what it must return and what it must leave in
// OpcoesMonitor. The ports and the folder flag are compared for refused lines too.
struct CasoLinha {
  const char* caso;
  std::vector<std::string> argumentos;  // after the program's name
  LinhaComando::Leitura resultado;
  // On a refusal these are the ports read before the unknown option: "/dev/ttyS0" followed by
  // "--pasta" still leaves "/dev/ttyS0" here.
  std::vector<std::string> portas;
  bool pastaUsuario;
};

// In a refused row the unknown option has to be the last argument, because the test looks for that
// one in the error text.
const CasoLinha CASOS[] = {
    {"nothing", {}, LinhaComando::Leitura::LINHA_OK, {}, false},
    {"ports in order", {"/dev/ttyUSB0", "zqx-port"}, LinhaComando::Leitura::LINHA_OK, {"/dev/ttyUSB0", "zqx-port"}, false},
    {"per-user folder", {"--pasta-usuario"}, LinhaComando::Leitura::LINHA_OK, {}, true},
    {"help and version beside ports", {"-h", "/dev/ttyS0", "--help", "--version"}, LinhaComando::Leitura::LINHA_OK,
     {"/dev/ttyS0"}, false},
    {"option between ports", {"/dev/ttyS0", "--pasta-usuario", "/dev/ttyS1"}, LinhaComando::Leitura::LINHA_OK,
     {"/dev/ttyS0", "/dev/ttyS1"}, true},
    {"after -- everything is a port", {"--", "--pasta-usuario", "-x"}, LinhaComando::Leitura::LINHA_OK,
     {"--pasta-usuario", "-x"}, false},
    {"unknown long option", {"/dev/ttyS0", "--pasta"}, LinhaComando::Leitura::LINHA_OPCAO_DESCONHECIDA, {"/dev/ttyS0"}, false},
    {"options take no value", {"--pasta-usuario=sim"}, LinhaComando::Leitura::LINHA_OPCAO_DESCONHECIDA, {}, false},
    {"no abbreviations", {"--vers"}, LinhaComando::Leitura::LINHA_OPCAO_DESCONHECIDA, {}, false},
    {"unknown short option", {"-x"}, LinhaComando::Leitura::LINHA_OPCAO_DESCONHECIDA, {}, false},
    {"a lone dash is no port", {"-"}, LinhaComando::Leitura::LINHA_OPCAO_DESCONHECIDA, {}, false},
};

TEST(LinhaComando, ReadsPortsAndOptions) {
  for (const CasoLinha& c : CASOS) {
    // The tables leave the program's name out, so it is put in front here, as in argv; no expected
    // port list contains it.
    std::vector<std::string> argumentos{"zqx-monitor"};
    argumentos.insert(argumentos.end(), c.argumentos.begin(), c.argumentos.end());
    OpcoesMonitor opcoes;
    std::string erro;
    EXPECT_EQ(LinhaComando::Le(argumentos, opcoes, erro), c.resultado) << c.caso;
    EXPECT_EQ(opcoes.portas, c.portas) << c.caso;
    EXPECT_EQ(opcoes.pastaUsuario, c.pastaUsuario) << c.caso;
    // Only the option's name is required in the message, not its wording. back() needs at least
    // one argument, so a row without arguments can only expect LINHA_OK.
    if (c.resultado != LinhaComando::Leitura::LINHA_OK) {
      EXPECT_NE(erro.find(c.argumentos.back()), std::string::npos) << c.caso << ": " << erro;
    }
  }
}

struct CasoResposta {
  const char* caso;
  std::vector<std::string> argumentos;  // after the program's name
  // The exit code, or INICIA_JANELA when the program is to go on and open its window.
  int saida;
  // Both streams are compared whole, so an empty string means that nothing may be written there.
  std::string naSaida;   // the whole standard output
  std::string nosErros;  // the whole standard error
};

const std::string VERSAO = std::string("zqx-monitor ") + ZQX_VERSAO + "\n";
const std::string TENTE = "Use \"zqx-monitor --help\" para ver a ajuda.\n";

TEST(LinhaComando, AnswersBeforeAnyWindow) {
  // Built inside the test, so Ajuda() and Uso() run after static initialisation, whatever globals
  // they may depend on. The last row puts a valid --version before the unknown option: the refusal
  // wins and standard output stays empty.
  const CasoResposta casos[] = {
      {"no arguments start the window", {}, LinhaComando::INICIA_JANELA, "", ""},
      {"ports and folder start the window", {"--pasta-usuario", "/dev/ttyUSB0"}, LinhaComando::INICIA_JANELA, "", ""},
      {"--help", {"--help"}, 0, LinhaComando::Ajuda(), ""},
      {"-h", {"/dev/ttyUSB0", "-h"}, 0, LinhaComando::Ajuda(), ""},
      {"help wins over version", {"--version", "--help"}, 0, LinhaComando::Ajuda(), ""},
      {"--version", {"--version"}, 0, VERSAO, ""},
      {"unknown option", {"--version", "--porta"}, LinhaComando::SAIDA_USO_ERRADO, "",
       "zqx-monitor: opção desconhecida --porta\n" + LinhaComando::Uso() + TENTE},
  };
  for (const CasoResposta& c : casos) {
    std::vector<std::string> argumentos{"zqx-monitor"};
    argumentos.insert(argumentos.end(), c.argumentos.begin(), c.argumentos.end());
    std::ostringstream saida, erros;
    EXPECT_EQ(LinhaComando::Responde(argumentos, saida, erros), c.saida) << c.caso;
    EXPECT_EQ(saida.str(), c.naSaida) << c.caso;
    EXPECT_EQ(erros.str(), c.nosErros) << c.caso;
  }
}

TEST(LinhaComando, HelpShowsUsageEveryOptionAndTheFiles) {
  const std::string ajuda = LinhaComando::Ajuda();
  // rfind from position 0 can match only at the very start, so the help has to open with the usage
  // text.
  EXPECT_EQ(ajuda.rfind(LinhaComando::Uso(), 0), 0u) << ajuda;
#ifdef _WIN32
  const char* const pasta = "%LOCALAPPDATA%\\zqx-monitor";
#else
  const char* const pasta = ".local/share/zqx-monitor";
#endif
  for (const char* texto : {"--pasta-usuario", "-h, --help", "--version", "ZQX_AUTOCONNECT", "ZQXLog.txt",
                            "Upsconstraints.xml", pasta}) {
    EXPECT_NE(ajuda.find(texto), std::string::npos) << texto;
  }
  // Every variable the monitor reads, the history's included.
#ifdef _WIN32
  const char* const base = "LOCALAPPDATA";
#else
  const char* const base = "XDG_DATA_HOME";
#endif
  // Cut from the heading on, so a variable named only earlier in the help does not count. Without
  // the heading, substr gets npos and throws, which fails the test.
  const std::string ambiente = ajuda.substr(ajuda.find("\nAmbiente:\n"));
  for (const char* variavel : {"ZQX_AUTOCONNECT", "ZQX_HISTORICO", "ZQX_ESTACAO", base}) {
    // The line break, two blanks and closing blank demand an entry of its own: a mention in
    // mid-line or a longer name with the same beginning does not match.
    EXPECT_NE(ambiente.find(std::string("\n  ") + variavel + " "), std::string::npos) << variavel;
  }
}

}  // namespace
