// The zqx-sim program and what it is started with: the command line, the state
// file, and the executable itself talking through its port.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "LinhaTeste.h"
#include "Opcoes.h"
#include "Simulador.h"
#include "Versao.h"

// Checks the program in stages, from its arguments to the running executable. The option tests
// call the parser and the start-up replies directly and open no port. The state file tests run a
// simulator inside the test process, twice over the same file or once over a bad one. The last
// test spawns the real program and reaches it in three ways at once: its standard input, its
// standard output and the port whose path it prints.
extern char** environ;

namespace {

using zqxtest::Bytes;
using zqxtest::kConsulta;
using zqxtest::LinhaTeste;
using zqxtest::RegistroEsperado;

// Puts the program name in front, as in a real argv, and checks the parser's return code: 0 for a
// good line, -1 for a bad one. The vector is taken by value, so the caller's list stays as it was.
// A wrong code is reported without stopping the test, and the options are returned either way.
zqxsim::OpcoesPrograma Le(std::vector<const char*> args, int esperado, std::string* erro = nullptr) {
  args.insert(args.begin(), "zqx-sim");
  zqxsim::OpcoesPrograma o;
  std::string e;
  EXPECT_EQ(zqxsim::LeOpcoes(static_cast<int>(args.size()), args.data(), o, e), esperado)
      << (args.size() > 1 ? args[1] : "") << ": " << e;
  if (erro) *erro = e;
  return o;
}

TEST(Programa, OptionsFillTheConfiguration) {
  // Both ways of giving a value are mixed, "--model 7" and "--hw=0", and so are decimal and
  // hexadecimal: "0x0F" must come out as 15.
  const zqxsim::OpcoesPrograma o =
      Le({"--model", "7", "--hw=0", "--fw", "0x0F", "--serial", "ABC", "--flags", "0x14",
          "--under120", "99", "--over220=250", "--link", "lnk", "--state", "st.txt", "--script",
          "sc.txt", "--flash-out", "fl.bin", "--new-fw", "20", "--header-delay", "10",
          "--boot-after", "700", "--xon-delay", "15", "--latencia-usb", "16", "--bootloader",
          "--freeze-noise", "--seed", "9", "-e", "input1 off", "--do", "short on"},
         0);
  const zqxsim::Configuracao& c = o.cfg;
  EXPECT_EQ(c.dispositivo.modelo, 7);
  EXPECT_EQ(c.dispositivo.hardware, 0);
  EXPECT_EQ(c.dispositivo.firmware, 15);
  EXPECT_EQ(std::string(c.dispositivo.serie.begin(), c.dispositivo.serie.begin() + 4),
            std::string("ABC\0", 4));
  EXPECT_EQ(c.dispositivo.flags, 0x14);
  // Thresholds keep the record's order: under120, over120, under220, over220. Index 0 is therefore
  // --under120 and index 3 --over220.
  EXPECT_EQ(c.dispositivo.limiares[0], 99);
  EXPECT_EQ(c.dispositivo.limiares[3], 250);
  EXPECT_EQ(c.link, "lnk");
  EXPECT_EQ(c.arquivoEstado, "st.txt");
  EXPECT_EQ(o.script, "sc.txt");
  EXPECT_EQ(c.arquivoFlash, "fl.bin");
  EXPECT_EQ(c.novoFirmware, 20);
  EXPECT_EQ(c.atrasoCabecalhoMs, 10);
  EXPECT_EQ(c.bootloaderAposMs, 700);
  EXPECT_EQ(c.atrasoXonMs, 15);
  EXPECT_EQ(c.latenciaUsbMs, 16);
  EXPECT_TRUE(c.iniciaNoBootloader);
  EXPECT_EQ(c.ruido, 0);
  EXPECT_EQ(c.semente, 9u);
  // -e and --do feed one list, which keeps the order of the command line.
  EXPECT_EQ(o.comandos, (std::vector<std::string>{"input1 off", "short on"}));
  EXPECT_FALSE(o.ajuda);
  EXPECT_TRUE(Le({"--help"}, 0).ajuda);
  // An XON right behind its XOFF; no adapter, as by default.
  const zqxsim::Configuracao zero = Le({"--xon-delay", "0", "--latencia-usb=0"}, 0).cfg;
  EXPECT_EQ(zero.atrasoXonMs, 0);
  EXPECT_EQ(zero.latenciaUsbMs, 0);
  EXPECT_EQ(zqxsim::Configuracao().latenciaUsbMs, 0);
}

TEST(Programa, BadOptionsAreNamed) {
  struct Caso {
    std::vector<const char*> args;
    const char* noErro;
  };
  // Only a fragment of each message is matched: the offending option or value, or the kind of
  // mistake. Several values sit just past a limit: 256 does not fit in a byte, and the serial has
  // 17 characters where the device holds 16.
  const Caso casos[] = {
      {{"--colour"}, "--colour"},
      {{"--fw"}, "needs a value"},
      {{"--fw", "256"}, "256"},
      {{"--serial", "12345678901234567"}, "12345678901234567"},
      {{"--flags", "0x08"}, "0x08"},
      {{"--bootloader=yes"}, "takes no value"},
      {{"--xon-delay", "-1"}, "-1"},
      {{"--latencia-usb", "256"}, "256"},
      {{"--latencia-usb", "-1"}, "-1"},
      {{"--latencia-usb"}, "needs a value"},
  };
  for (const Caso& c : casos) {
    std::string erro;
    Le(c.args, -1, &erro);
    EXPECT_NE(erro.find(c.noErro), std::string::npos) << c.args[0] << ": " << erro;
  }
}

// What the program prints and returns before it starts.
TEST(Programa, AnswersHelpVersionAndBadLinesBeforeStarting) {
  const std::string tente = "Try 'zqx-sim --help' for more information.\n";
  struct Caso {
    std::vector<const char*> args;
    int saida;
    std::string naSaida;
    std::string nosErros;
  };
  // The whole line is parsed before anything is answered: help wins over --version, and an unknown
  // option wins over it too, even when it comes later. A good line with nothing to print returns
  // kIniciaSimulador and leaves both streams empty.
  const Caso casos[] = {
      {{"--fw", "20"}, zqxsim::kIniciaSimulador, "", ""},
      {{"--help"}, 0, zqxsim::TextoAjuda(), ""},
      {{"--version", "-h"}, 0, zqxsim::TextoAjuda(), ""},
      {{"--version"}, 0, std::string("zqx-sim ") + ZQX_VERSAO + "\n", ""},
      {{"--version", "--colour"}, zqxsim::kSaidaUsoErrado, "",
       "zqx-sim: unknown option --colour\n" + zqxsim::TextoUso() + tente},
      {{"--fw", "256"}, zqxsim::kSaidaUsoErrado, "",
       "zqx-sim: bad value \"256\" for --fw\n" + zqxsim::TextoUso() + tente},
  };
  for (const Caso& c : casos) {
    // The table is const, so the program name goes into a copy.
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "zqx-sim");
    zqxsim::OpcoesPrograma o;
    std::ostringstream saida, erros;
    EXPECT_EQ(zqxsim::Responde(static_cast<int>(args.size()), args.data(), o, saida, erros), c.saida) << args[1];
    EXPECT_EQ(saida.str(), c.naSaida) << args[1];
    EXPECT_EQ(erros.str(), c.nosErros) << args[1];
  }
  // A search with rfind from position 0 can only match at the very start, so this says that the
  // help begins with the usage text.
  EXPECT_EQ(zqxsim::TextoAjuda().rfind(zqxsim::TextoUso(), 0), 0u);
  EXPECT_NE(zqxsim::TextoAjuda().find("--version"), std::string::npos);
}

// The state file is the device's memory: what the monitor set survives a
// restart of the simulator, and wins over the configuration.
TEST(Programa, StateFileKeepsSettingsAcrossRuns) {
  const std::string arquivo = "estado.txt";
  // A file left by an earlier run would win over the configuration and change the starting values.
  std::remove(arquivo.c_str());
  zqxsim::Configuracao cfg;
  cfg.arquivoEstado = arquivo;
  {
    // This simulator is destroyed at the end of the block, before the second one opens the same
    // file.
    zqxsim::Simulador sim(cfg);
    ASSERT_EQ(sim.Inicia(), zqxsim::Simulador::kOk);
    LinhaTeste linha(sim.Porta(), B2400);
    linha.PedeZQX({0xFF, 0x09, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC2, 0xFE});  // under120 100
    linha.PedeZQX(zqxtest::Ajuste(0x00, 0x04, 140, 0x00));                // over120 140
    linha.PedeZQX({0xFF, 0x09, 0x53, 0x00, 0x00, 0x55, 0x0A, 0xBB, 0xFE});  // REDE 2
    linha.PedeZQX({0xFF, 0x09, 0x53, 0x00, 0x00, 0x55, 0x04, 0xB5, 0xFE});  // bootloader: not kept
    linha.PedeZQX(zqxtest::ComChecksum({0xFF, 0x16, 0x4E, 0x03, 'S', 'N', '0', '0', '0', '0',
                                        '0', '0', '0', '0', '0', '0', '0', '0', 0, 0}));
  }
  cfg.dispositivo.limiares[1] = 150;  // the file wins
  zqxsim::Simulador sim(cfg);
  ASSERT_EQ(sim.Inicia(), zqxsim::Simulador::kOk);
  LinhaTeste linha(sim.Porta(), B2400);
  // Flags 0x02 is REDE 2 alone, without the 0x10 that the bootloader request had set. over120 is
  // the stored 140 and not the configured 150, and under220 and over220, never set, keep their
  // defaults.
  EXPECT_EQ(linha.PedeZQX(kConsulta),
            RegistroEsperado(5, 2, 14, 0x02, {100, 140, 190, 245}, "SN000000000000"));
}

TEST(Programa, UnreadableStateFileStopsTheStart) {
  const std::string arquivo = "estado-ruim.txt";
  { std::ofstream(arquivo) << "model=5\nthreshold=12\n"; }
  zqxsim::Configuracao cfg;
  cfg.arquivoEstado = arquivo;
  zqxsim::Simulador sim(cfg);
  std::string erro;
  EXPECT_EQ(sim.Inicia(&erro), zqxsim::Simulador::kErroEstado);
  EXPECT_NE(erro.find(":2:"), std::string::npos) << erro;
  EXPECT_FALSE(sim.Rodando());
  // A failed start leaves the simulator stopped, so a command gets kParado instead of being
  // carried out.
  EXPECT_EQ(sim.Comando("status"), zqxsim::Simulador::kParado);
}

// The executable: prints "PORT <path>" first, runs -e commands and the script,
// answers on the port, reads commands from standard input and stops on "quit".
TEST(Programa, ExecutablePrintsThePortAndObeysItsInput) {
  const char* dir = std::getenv("ZQX_BINARY_DIR");
  // Without the variable the test ends here, before a null pointer reaches std::string.
  ASSERT_NE(dir, nullptr);
  const std::string exe = std::string(dir) + "/sim/zqx-sim";
  int entrada[2], saida[2];
  ASSERT_EQ(pipe(entrada), 0);
  ASSERT_EQ(pipe(saida), 0);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, entrada[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&acoes, saida[1], STDOUT_FILENO);
  // The child must not keep the parent's ends: holding the write end of its own standard input, it
  // could never see end of file there.
  posix_spawn_file_actions_addclose(&acoes, entrada[1]);
  posix_spawn_file_actions_addclose(&acoes, saida[0]);
  { std::ofstream("cenario.txt") << "# from the script\nwait 50\nset f1 599\n"; }
  const char* argv[] = {exe.c_str(), "--freeze-noise", "--fw", "21", "-e", "set v1 2201",
                        "--script", "cenario.txt", nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &acoes, nullptr, const_cast<char* const*>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&acoes);
  close(entrada[0]);
  // Once this copy is closed, only the child holds the write end, so if it dies before printing,
  // fgets returns null instead of blocking.
  close(saida[1]);

  // The stream takes over the descriptor, so the fclose at the end is what closes saida[0].
  FILE* out = fdopen(saida[0], "r");
  char primeira[256] = {};
  ASSERT_NE(std::fgets(primeira, sizeof primeira, out), nullptr);
  std::string porta = primeira;
  ASSERT_EQ(porta.compare(0, 5, "PORT "), 0) << porta;
  // For "PORT /dev/pts/3\n" the newline is at 15, so 15 - 5 = 10 characters are taken from
  // position 5: "/dev/pts/3".
  porta = porta.substr(5, porta.find('\n') - 5);

  LinhaTeste linha(porta, B2400);
  ASSERT_TRUE(linha.Aberta()) << porta;
  EXPECT_EQ(linha.PedeZQX(kConsulta),
            RegistroEsperado(5, 2, 21, 0, {100, 135, 190, 245}, "ZQX0000000000001"));
  EXPECT_EQ(zqxtest::CampoSEC(linha.PedeSEC("^P003ST2"), 4), 2201) << "-e";
  const std::string comando = "set v2 2302\n";
  ASSERT_EQ(write(entrada[1], comando.data(), comando.size()), static_cast<ssize_t>(comando.size()));
  // The script and standard input act while the program runs: ask until the
  // values show (each ask takes a fraction of a second; give it seconds).
  std::string st2;
  for (int vez = 0; vez < 20; ++vez) {
    st2 = linha.PedeSEC("^P003ST2");
    // Both values must show in the same answer. After 20 tries the loop gives up, and the checks
    // below fail with the last record in their message.
    if (zqxtest::CampoSEC(st2, 3) == 599 && zqxtest::CampoSEC(st2, 8) == 2302) break;
  }
  EXPECT_EQ(zqxtest::CampoSEC(st2, 3), 599) << "script: " << st2;
  EXPECT_EQ(zqxtest::CampoSEC(st2, 8), 2302) << "standard input: " << st2;
  const std::string fim = "quit\n";
  ASSERT_EQ(write(entrada[1], fim.data(), fim.size()), static_cast<ssize_t>(fim.size()));
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Standard input stays open until the program has exited, so it is "quit" that stopped it and
  // not end of input.
  close(entrada[1]);
  std::fclose(out);
}

}  // namespace
