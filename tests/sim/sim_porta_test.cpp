// The simulator's port: usable across the monitor's closes and reopenings,
// deaf while nobody listens, never stuck in exclusive mode, and able to hang
// up and come back (with the --link symlink following it).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <thread>

#include "SimuladorNaLinha.h"

namespace {

using zqxtest::Bytes;
using zqxtest::kConsulta;
using zqxtest::LinhaTeste;

const Bytes& kRegistro = zqxtest::kRegistroPadrao;

// Waits until `condicao` holds, for up to five seconds.
template <typename F>
bool Aguarda(F condicao) {
  const auto fim = std::chrono::steady_clock::now() + zqxtest::kLimite;
  while (!condicao()) {
    if (std::chrono::steady_clock::now() >= fim) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::string AlvoDoLink(const std::string& link) {
  char alvo[256] = {};
  const ssize_t n = readlink(link.c_str(), alvo, sizeof alvo - 1);
  return n > 0 ? std::string(alvo, static_cast<size_t>(n)) : std::string();
}

TEST(Porta, StaysUsableAcrossTheMonitorClosingAndReopeningIt) {
  zqxsim::Simulador sim{zqxsim::Configuracao()};
  ASSERT_EQ(sim.Inicia(), zqxsim::Simulador::kOk);
  for (int vez = 0; vez < 4; ++vez) {
    LinhaTeste linha(sim.Porta(), B2400);
    ASSERT_TRUE(linha.Aberta()) << vez;
    EXPECT_EQ(linha.PedeZQX(kConsulta), kRegistro) << vez;
  }
}

// What the device sends after the monitor has closed the port is lost, as on
// a real line: a monitor that reopens finds nothing stale waiting.
TEST(Porta, AnswerSentWhileNobodyListensIsLost) {
  zqxsim::Simulador sim{zqxsim::Configuracao()};
  ASSERT_EQ(sim.Inicia(), zqxsim::Simulador::kOk);
  {
    LinhaTeste linha(sim.Porta(), B2400);
    linha.Escreve(kConsulta);
  }
  // Long enough for the whole record to have gone out.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  LinhaTeste linha(sim.Porta(), B2400);
  EXPECT_TRUE(linha.Escuta().empty());
  EXPECT_EQ(linha.PedeZQX(kConsulta), kRegistro);
}

// The monitor's Serial takes the port with TIOCEXCL. On a pseudo-terminal that
// mode outlives the close, so a monitor that is not root could not reopen the
// port (as it does to change the baud rate) unless the simulator undoes it.
TEST(Porta, MonitorThatIsNotRootCanReopenAfterExclusiveMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  zqxsim::Simulador sim{zqxsim::Configuracao()};
  ASSERT_EQ(sim.Inicia(), zqxsim::Simulador::kOk);
  const std::string porta = sim.Porta();
  ASSERT_EQ(chown(porta.c_str(), 65534, 65534), 0);
  const pid_t filho = fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
    int fd = open(porta.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) _exit(11);
    usleep(1000 * 1000);
    close(fd);
    fd = open(porta.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    _exit(fd >= 0 ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(waitpid(filho, &status, 0), filho);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: setuid, 11: first open, 12: reopen refused";
}

TEST(Porta, HangUpClosesThePortAndComesBackWithTheLinkMoved) {
  const std::string link = "zqx-porta";
  unlink(link.c_str());
  zqxsim::Configuracao cfg;
  cfg.link = link;
  zqxsim::Simulador sim(cfg);
  std::mutex mutex;
  std::vector<std::string> aberturas;
  sim.AoAbrirPorta([&](const std::string& p) {
    std::lock_guard<std::mutex> trava(mutex);
    aberturas.push_back(p);
  });
  ASSERT_EQ(sim.Inicia(), zqxsim::Simulador::kOk);
  const std::string antiga = sim.Porta();
  EXPECT_EQ(AlvoDoLink(link), antiga);

  LinhaTeste linha(link, B2400);
  ASSERT_TRUE(linha.Aberta());
  EXPECT_EQ(linha.PedeZQX(kConsulta), kRegistro);
  ASSERT_EQ(sim.Comando("hangup 300"), 0);
  // The monitor's descriptor sees the hang-up: no more bytes, ever.
  ASSERT_TRUE(Aguarda([&] {
    pollfd p{linha.Descritor(), POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLHUP);
  }));
  // The dead port's name is gone with it: its number may go to anyone now.
  EXPECT_NE(AlvoDoLink(link), antiga);
  ASSERT_TRUE(Aguarda([&] { return !sim.Porta().empty(); }));
  const std::string nova = sim.Porta();
  EXPECT_EQ(AlvoDoLink(link), nova);
  // The port is reopened under the simulator's lock; the callback follows
  // once the lock is released.
  EXPECT_TRUE(Aguarda([&] {
    std::lock_guard<std::mutex> trava(mutex);
    return aberturas.size() >= 2;
  }));
  {
    std::lock_guard<std::mutex> trava(mutex);
    EXPECT_EQ(aberturas, (std::vector<std::string>{antiga, nova}));
  }
  LinhaTeste outra(link, B2400);
  ASSERT_TRUE(outra.Aberta());
  EXPECT_EQ(outra.PedeZQX(kConsulta), kRegistro);
  sim.Para();
  struct stat info;
  EXPECT_NE(lstat(link.c_str(), &info), 0) << "the link goes with the simulator";
}

TEST(Porta, LinkNeverReplacesSomethingThatIsNotALink) {
  const std::string arquivo = "nao-e-link.txt";
  { std::ofstream(arquivo) << "keep me\n"; }
  zqxsim::Configuracao cfg;
  cfg.link = arquivo;
  zqxsim::Simulador sim(cfg);
  std::string erro;
  EXPECT_EQ(sim.Inicia(&erro), zqxsim::Simulador::kErroLink);
  EXPECT_FALSE(erro.empty());
  EXPECT_FALSE(sim.Rodando());
  std::ifstream lido(arquivo);
  std::string conteudo;
  std::getline(lido, conteudo);
  EXPECT_EQ(conteudo, "keep me");
}

}  // namespace
