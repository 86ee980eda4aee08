// The serial port over a real pseudo-terminal pair: the test holds the master
// side, the Serial opens the slave like a device path.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "file_util.h"
#include "Log.h"
#include "log_capture.h"
#include "Serial.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Every wait for bytes ends after this long: the machine is shared and slow.
const int kEsperaMs = 10000;

class PseudoTerminal {
 public:
  PseudoTerminal() {
    mestre_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (mestre_ >= 0 && grantpt(mestre_) == 0 && unlockpt(mestre_) == 0) escravo_ = ptsname(mestre_);
  }
  ~PseudoTerminal() { Fecha(); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool Aberto() const { return mestre_ >= 0 && !escravo_.empty(); }
  const std::string& Escravo() const { return escravo_; }
  // The peer hangs up.
  void Fecha() {
    if (mestre_ >= 0) close(mestre_);
    mestre_ = -1;
  }
  // The slave's line settings, as the kernel reports them through the master.
  struct termios Linha() const {
    struct termios t = {};
    EXPECT_EQ(tcgetattr(mestre_, &t), 0);
    return t;
  }
  void Envia(const Bytes& dados) {
    ASSERT_EQ(write(mestre_, dados.data(), dados.size()), static_cast<ssize_t>(dados.size()));
  }
  // Up to `n` bytes the slave sent, waiting at most kEsperaMs for each.
  Bytes Recebe(size_t n) {
    Bytes lidos;
    unsigned char bloco[65536];
    while (lidos.size() < n) {
      struct pollfd p = {mestre_, POLLIN, 0};
      if (poll(&p, 1, kEsperaMs) <= 0) break;
      const ssize_t r = read(mestre_, bloco, std::min(sizeof bloco, n - lidos.size()));
      if (r <= 0) break;
      lidos.insert(lidos.end(), bloco, bloco + r);
    }
    return lidos;
  }

 private:
  int mestre_ = -1;
  std::string escravo_;
};

// The running test's name, fit for a file name.
std::string NomeDoTeste() {
  std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : nome) {
    if (c == '/') c = '_';
  }
  return nome;
}

class SerialTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pty.Aberto()); }

  // GetChar until `n` bytes came or the wait ran out; errors end it early.
  std::vector<int> LeBytes(Serial* s, size_t n) {
    std::vector<int> lidos;
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEsperaMs);
    while (lidos.size() < n && std::chrono::steady_clock::now() < fim) {
      const int c = s->GetChar();
      if (c == -2) break;
      if (c >= 0) {
        lidos.push_back(c);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    return lidos;
  }

  zqxtest::LogCapturado captura{"serial_" + NomeDoTeste() + ".txt"};
  PseudoTerminal pty;
  const std::string instanciado = "[Serial::Serial]Instanciado objeto Serial";
  std::string Conectando(const std::string& p) { return "[Serial::Conecta]Conectando Serial " + p; }
};

struct Velocidade {
  int baud;
  speed_t constante;
};

class SerialLinhaTest : public SerialTest, public ::testing::WithParamInterface<Velocidade> {};

TEST_P(SerialLinhaTest, LinhaCruaOitoNUmSemControleDeFluxo) {
  Serial s(captura.log());
  ASSERT_EQ(s.Conecta(pty.Escravo().c_str(), GetParam().baud), 0);
  EXPECT_TRUE(s.EstaConectado());
  const struct termios t = pty.Linha();
  EXPECT_EQ(cfgetospeed(&t), GetParam().constante);
  EXPECT_EQ(cfgetispeed(&t), GetParam().constante);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | INPCK), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 0);
  EXPECT_EQ(captura.Linhas(), (std::vector<std::string>{instanciado, Conectando(pty.Escravo())}));
}

INSTANTIATE_TEST_SUITE_P(Velocidades, SerialLinhaTest,
                         ::testing::Values(Velocidade{1200, B1200}, Velocidade{2400, B2400},
                                           Velocidade{9600, B9600}, Velocidade{19200, B19200},
                                           Velocidade{115200, B115200}),
                         [](const ::testing::TestParamInfo<Velocidade>& i) {
                           return std::to_string(i.param.baud);
                         });

TEST_F(SerialTest, FlowControlBytesPassAsData) {
  Serial s(captura.log());
  ASSERT_EQ(s.Conecta(pty.Escravo().c_str(), 2400), 0);
  EXPECT_EQ(s.GetChar(), -1);
  pty.Envia({0x00, 0xFF, 0x11, 0x13, '\r', 0x03});
  EXPECT_EQ(LeBytes(&s, 6), (std::vector<int>{0, 255, 17, 19, 13, 3}));
  EXPECT_EQ(s.GetChar(), -1);
  // Received bytes trail the current line; the quiet reads logged nothing.
  EXPECT_EQ(captura.Linhas(),
            (std::vector<std::string>{instanciado, Conectando(pty.Escravo()) + " 0 255 17 19 13 3"}));
}

TEST_F(SerialTest, SegundaAberturaFalhaNesteENoutroProcesso) {
  Serial dono(captura.log());
  ASSERT_EQ(dono.Conecta(pty.Escravo().c_str(), 2400), 0);

  Serial outro(captura.log());
  EXPECT_EQ(outro.Conecta(pty.Escravo().c_str(), 2400), -1);
  EXPECT_FALSE(outro.EstaConectado());

  const pid_t filho = fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    Serial noFilho(nullptr);
    _exit(noFilho.Conecta(pty.Escravo().c_str(), 2400) == -1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(filho, &status, 0), filho);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child opened a port already held";

  // Closing releases the port.
  dono.Desconecta();
  EXPECT_EQ(outro.Conecta(pty.Escravo().c_str(), 2400), 0);
  const std::string p = pty.Escravo();
  EXPECT_EQ(captura.Linhas(),
            (std::vector<std::string>{instanciado, Conectando(p), instanciado, Conectando(p),
                                      "[Serial::Conecta]Falha ao abrir porta" + p,
                                      // The other Serial is this very program.
                                      "[Serial::Conecta]Porta em uso por serial_test (PID " +
                                          std::to_string(getpid()) + ")",
                                      "[Serial::Desconecta]Desconectando " + p, Conectando(p)}));
}

TEST_F(SerialTest, PortaInexistente) {
  Serial s(captura.log());
  EXPECT_EQ(s.Conecta("/dev/nao-existe-zqx", 2400), -1);
  EXPECT_FALSE(s.EstaConectado());
  EXPECT_EQ(s.Porta(), "/dev/nao-existe-zqx");
  EXPECT_EQ(captura.Linhas(), (std::vector<std::string>{
                                  instanciado, Conectando("/dev/nao-existe-zqx"),
                                  "[Serial::Conecta]Falha ao abrir porta/dev/nao-existe-zqx"}));
}

TEST_F(SerialTest, EstadoRecusadoDeixaAPortaAberta) {
  {
    std::ofstream comum("arquivo_comum");
  }
  Serial s(captura.log());
  EXPECT_EQ(s.Conecta(pty.Escravo().c_str(), 12345), -3);
  EXPECT_TRUE(s.EstaConectado());
  // The port is still held until closed.
  Serial outro(nullptr);
  EXPECT_EQ(outro.Conecta(pty.Escravo().c_str(), 2400), -1);
  // Not a terminal at all.
  EXPECT_EQ(s.Conecta("arquivo_comum", 2400), -3);
  EXPECT_TRUE(s.EstaConectado());
  EXPECT_EQ(s.Desconecta(), 0);
  EXPECT_FALSE(s.EstaConectado());
  const std::string p = pty.Escravo();
  EXPECT_EQ(captura.Linhas(),
            (std::vector<std::string>{instanciado, Conectando(p),
                                      "[Serial::Conecta]Falha ao setar estado da porta " + p,
                                      "[Serial::Desconecta]Desconectando " + p,
                                      Conectando("arquivo_comum"),
                                      "[Serial::Conecta]Falha ao setar estado da porta arquivo_comum",
                                      "[Serial::Desconecta]Desconectando arquivo_comum"}));
}

TEST_F(SerialTest, ConectaComPortaAbertaFechaAAnteriorEDesconectaDuasVezes) {
  PseudoTerminal outro;
  ASSERT_TRUE(outro.Aberto());
  {
    Serial s(captura.log());
    ASSERT_EQ(s.Conecta(pty.Escravo().c_str(), 2400), 0);
    ASSERT_EQ(s.Conecta(outro.Escravo().c_str(), 2400), 0);
    EXPECT_EQ(s.Desconecta(), 0);
    EXPECT_EQ(s.Desconecta(), 0);
    EXPECT_FALSE(s.EstaConectado());
    EXPECT_EQ(s.Porta(), outro.Escravo());
  }
  const std::string p = pty.Escravo(), q = outro.Escravo();
  EXPECT_EQ(captura.Linhas(),
            (std::vector<std::string>{instanciado, Conectando(p),
                                      "[Serial::Desconecta]Desconectando " + p, Conectando(q),
                                      "[Serial::Desconecta]Desconectando " + q,
                                      "[Serial::~Serial]Destruido objeto Serial"}));
}

TEST_F(SerialTest, DestrutorFechaAPorta) {
  {
    Serial s(captura.log());
    ASSERT_EQ(s.Conecta(pty.Escravo().c_str(), 2400), 0);
  }
  Serial depois(nullptr);
  EXPECT_EQ(depois.Conecta(pty.Escravo().c_str(), 2400), 0);
  const std::string p = pty.Escravo();
  EXPECT_EQ(captura.Linhas(),
            (std::vector<std::string>{instanciado, Conectando(p),
                                      "[Serial::Desconecta]Desconectando " + p,
                                      "[Serial::~Serial]Destruido objeto Serial"}));
}

TEST_F(SerialTest, WriteDireto) {
  Serial s(captura.log());
  ASSERT_EQ(s.Conecta(pty.Escravo().c_str(), 2400), 0);
  const Bytes quadro = {0xFF, 0x09, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC2, 0xFE};
  EXPECT_EQ(s.Write(quadro.data(), 9), 9);
  EXPECT_EQ(pty.Recebe(9), quadro);
  const std::string p = pty.Escravo();
  EXPECT_EQ(captura.Linhas(),
            (std::vector<std::string>{instanciado, Conectando(p),
                                      "[Serial::Write]Enviando 9 bytes " + p,
                                      "[Serial::Write]9 bytes enviados (direto) na porta " + p}));
}

TEST_F(SerialTest, WriteDeZeroBytesNaoEnviaNada) {
  Serial s(captura.log());
  ASSERT_EQ(s.Conecta(pty.Escravo().c_str(), 2400), 0);
  const unsigned char marca = 0x5A;
  EXPECT_EQ(s.Write(&marca, 0), 0);
  EXPECT_EQ(s.Write(&marca, 1), 1);
  // The first byte at the other end is the marker: the empty write sent nothing.
  EXPECT_EQ(pty.Recebe(1), Bytes{marca});
  const std::string p = pty.Escravo();
  const std::vector<std::string> linhas = captura.Linhas();
  ASSERT_GE(linhas.size(), 4u);
  EXPECT_EQ(linhas[2], "[Serial::Write]Enviando 0 bytes " + p);
  EXPECT_EQ(linhas[3], "[Serial::Write]0 bytes enviados (direto) na porta " + p);
}

TEST_F(SerialTest, WriteQueEsperaEspacoChegaInteiro) {
  Serial s(captura.log());
  ASSERT_EQ(s.Conecta(pty.Escravo().c_str(), 115200), 0);
  // Far more than the pseudo-terminal buffers: the first write call takes only
  // part of it, and the rest waits for the reader.
  Bytes grande(4 << 20);
  for (size_t i = 0; i < grande.size(); ++i) grande[i] = static_cast<unsigned char>(i * 7 + i / 251);
  Bytes recebido;
  std::thread leitor([&] { recebido = pty.Recebe(grande.size()); });
  EXPECT_EQ(s.Write(grande.data(), static_cast<int>(grande.size())), static_cast<int>(grande.size()));
  leitor.join();
  EXPECT_TRUE(recebido == grande) << "received " << recebido.size() << " bytes";
  const std::string p = pty.Escravo();
  const std::vector<std::string> linhas = captura.Linhas();
  ASSERT_GE(linhas.size(), 4u);
  EXPECT_EQ(linhas[3], "[Serial::Write]" + std::to_string(grande.size()) + " bytes enviados (overlapped) na porta " + p);
}

TEST_F(SerialTest, WriteComPortaFechada) {
  Serial s(captura.log());
  const unsigned char dados[] = {1, 2, 3};
  EXPECT_EQ(s.Write(dados, 3), -1);
  EXPECT_EQ(captura.Linhas(), (std::vector<std::string>{instanciado,
                                                        "[Serial::Write]Enviando 3 bytes ",
                                                        "[Serial::Write]Erro ao escrever na porta "}));
}

TEST_F(SerialTest, ReconectaMudaAVelocidade) {
  Serial s(captura.log());
  ASSERT_EQ(s.Conecta(pty.Escravo().c_str(), 2400), 0);
  EXPECT_EQ(s.Reconecta(19200), 0);
  EXPECT_TRUE(s.EstaConectado());
  const struct termios t = pty.Linha();
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
  const std::string p = pty.Escravo();
  EXPECT_EQ(captura.Linhas(),
            (std::vector<std::string>{
                instanciado, Conectando(p),
                "[Serial::Desconecta]Desconectando " + p + "[Serial::Reconecta]Reconectando " + p +
                    " Veloc 19200",
                Conectando(p)}));
}

TEST_F(SerialTest, ReconectaSemConectaFalha) {
  Serial s(captura.log());
  EXPECT_EQ(s.Reconecta(2400), -1);
  EXPECT_FALSE(s.EstaConectado());
  EXPECT_EQ(captura.Linhas(),
            (std::vector<std::string>{instanciado + "[Serial::Reconecta]Reconectando  Veloc 2400",
                                      Conectando(""), "[Serial::Conecta]Falha ao abrir porta"}));
}

TEST_F(SerialTest, SetBaudrate) {
  Serial s(captura.log());
  EXPECT_EQ(s.SetBaudrate(9600), -1);
  ASSERT_EQ(s.Conecta(pty.Escravo().c_str(), 2400), 0);
  EXPECT_EQ(s.SetBaudrate(9600), 0);
  EXPECT_EQ(s.SetBaudrate(12345), -1);
  const struct termios t = pty.Linha();
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
  EXPECT_EQ(captura.Linhas(), (std::vector<std::string>{instanciado, Conectando(pty.Escravo())}));
}

// The port is reached through a link the test can point at a new pseudo-
// terminal, as a replugged adapter comes back under the same name.
TEST_F(SerialTest, PeerQueDesligaLogaUmErroPorAbertura) {
  const std::string link = "porta_ligada";
  std::remove(link.c_str());
  ASSERT_EQ(symlink(pty.Escravo().c_str(), link.c_str()), 0);
  Serial s(captura.log());
  ASSERT_EQ(s.Conecta(link.c_str(), 2400), 0);

  pty.Fecha();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.GetChar(), -2) << "read " << i;
  const unsigned char byte = 0x5E;
  EXPECT_EQ(s.Write(&byte, 1), -1);

  PseudoTerminal novo;
  ASSERT_TRUE(novo.Aberto());
  std::remove(link.c_str());
  ASSERT_EQ(symlink(novo.Escravo().c_str(), link.c_str()), 0);
  ASSERT_EQ(s.Reconecta(2400), 0);
  EXPECT_EQ(s.GetChar(), -1);
  novo.Fecha();
  EXPECT_EQ(s.GetChar(), -2);
  EXPECT_EQ(s.GetChar(), -2);

  const std::string erro = "[Serial::GetChar]Erro ao ler da porta " + link;
  EXPECT_EQ(captura.Linhas(),
            (std::vector<std::string>{
                instanciado, Conectando(link), erro, "[Serial::Write]Enviando 1 bytes " + link,
                "[Serial::Write]Erro ao escrever na porta " + link,
                "[Serial::Desconecta]Desconectando " + link + "[Serial::Reconecta]Reconectando " +
                    link + " Veloc 2400",
                Conectando(link), erro}));
  std::remove(link.c_str());
}

TEST_F(SerialTest, GetCharComPortaFechadaLogaUmaVez) {
  Serial s(captura.log());
  EXPECT_EQ(s.GetChar(), -2);
  EXPECT_EQ(s.GetChar(), -2);
  EXPECT_EQ(captura.Linhas(),
            (std::vector<std::string>{instanciado, "[Serial::GetChar]Erro ao ler da porta "}));
}

// ---------------------------------------------------------------- ports held by others

// The UUCP lock file of the pseudo-terminal `escravo` ("/dev/pts/N").
std::string ArquivoTrava(const std::string& escravo) {
  return "/run/lock/LCK..pts_" + escravo.substr(escravo.rfind('/') + 1);
}

// The text a lock file holds for `pid`: ten characters and a line feed.
std::string TextoTrava(pid_t pid) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%10ld\n", static_cast<long>(pid));
  return texto;
}

// Another program, named kNome: a process that may open the port plainly and
// may keep the master side of its pseudo-terminal (as the simulator does: it
// is then the device's end of the line). Killed with the object.
class OutroPrograma {
 public:
  static constexpr const char* kNome = "ocupante-zqx";

  OutroPrograma(PseudoTerminal& pty, bool abrePorta, bool mantemMestre) {
    int pronto[2];
    if (pipe(pronto) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_NAME, kNome);
      if (!mantemMestre) pty.Fecha();
      if (abrePorta && open(pty.Escravo().c_str(), O_RDWR | O_NOCTTY) < 0) _exit(1);
      if (write(pronto[1], "x", 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(pronto[1]);
    char c;
    pronto_ = pid_ > 0 && read(pronto[0], &c, 1) == 1;
    close(pronto[0]);
  }
  ~OutroPrograma() { Termina(); }
  OutroPrograma(const OutroPrograma&) = delete;
  OutroPrograma& operator=(const OutroPrograma&) = delete;

  bool Pronto() const { return pronto_; }
  pid_t Pid() const { return pid_; }
  void Termina() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool pronto_ = false;
};

// A port another program holds is refused with a line naming it, whoever's
// convention it follows; once the program is gone the port opens (a lock it
// left behind is stale and taken over). The far end of the line is no holder.
TEST_F(SerialTest, PortaDeOutroProgramaRecusadaComONome) {
  ASSERT_EQ(access("/run/lock", W_OK), 0) << "the lock folder must be writable";
  const struct {
    const char* nome;
    bool abrePorta;
    bool mantemMestre;
    bool trava;  // its UUCP lock file names it
    bool recusa;
  } casos[] = {
      {"opened plainly, no lock", true, false, false, true},
      {"UUCP lock only", false, false, true, true},
      {"the device's end of the line", true, true, false, false},
  };
  const std::string p = pty.Escravo();
  const std::string trava = ArquivoTrava(p);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    OutroPrograma outro(pty, c.abrePorta, c.mantemMestre);
    ASSERT_TRUE(outro.Pronto());
    if (c.trava) std::ofstream(trava) << TextoTrava(outro.Pid());
    Serial s(captura.log());
    if (!c.recusa) {
      EXPECT_EQ(s.Conecta(p.c_str(), 2400), 0);
      continue;
    }
    EXPECT_EQ(s.Conecta(p.c_str(), 2400), -1);
    EXPECT_FALSE(s.EstaConectado());
    const std::vector<std::string> linhas = captura.Linhas();
    ASSERT_GE(linhas.size(), 2u);
    EXPECT_EQ(linhas[linhas.size() - 2], "[Serial::Conecta]Falha ao abrir porta" + p);
    EXPECT_EQ(linhas.back(), std::string("[Serial::Conecta]Porta em uso por ") +
                                 OutroPrograma::kNome + " (PID " + std::to_string(outro.Pid()) + ")");
    outro.Termina();
    EXPECT_EQ(s.Conecta(p.c_str(), 2400), 0);
    EXPECT_EQ(zqxtest::LeArquivo(trava), TextoTrava(getpid()));
  }
  EXPECT_NE(access(trava.c_str(), F_OK), 0) << "a lock outlived its port";
}

// While the port is open its lock names us, under the device's own name even
// when opened through a link; it goes with every close.
TEST_F(SerialTest, TravaUucpEnquantoAPortaEstaAberta) {
  const std::string trava = ArquivoTrava(pty.Escravo());
  const std::string link = "porta_com_trava";
  std::remove(link.c_str());
  ASSERT_EQ(symlink(pty.Escravo().c_str(), link.c_str()), 0);
  {
    Serial s(nullptr);
    ASSERT_EQ(s.Conecta(link.c_str(), 2400), 0);
    EXPECT_EQ(zqxtest::LeArquivo(trava), TextoTrava(getpid()));
    ASSERT_EQ(s.Reconecta(19200), 0);
    EXPECT_EQ(zqxtest::LeArquivo(trava), TextoTrava(getpid()));
    s.Desconecta();
    EXPECT_NE(access(trava.c_str(), F_OK), 0) << "Desconecta left the lock";
    ASSERT_EQ(s.Conecta(link.c_str(), 2400), 0);
  }
  EXPECT_NE(access(trava.c_str(), F_OK), 0) << "the destructor left the lock";
  std::remove(link.c_str());
}

// A program that dies with the port open takes its lock along, unless it is
// killed outright; then the next opener finds the lock stale.
TEST_F(SerialTest, TravaSaiComOProgramaQueMorre) {
  const struct {
    const char* nome;
    int sinal;  // 0: exit() without closing the port
    bool fica;
  } casos[] = {{"exit", 0, false}, {"SIGTERM", SIGTERM, false}, {"SIGINT", SIGINT, false},
               {"SIGHUP", SIGHUP, false}, {"SIGKILL", SIGKILL, true}};
  const std::string p = pty.Escravo();
  const std::string trava = ArquivoTrava(p);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // pronto: the child holds the port; vai: the parent has read the lock and
    // lets the child exit (otherwise it could be gone before the lock is read).
    int pronto[2], vai[2];
    ASSERT_EQ(pipe(pronto), 0);
    ASSERT_EQ(pipe(vai), 0);
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    char x = 'x';
    if (filho == 0) {
      // Reachable from a static: the leak check at exit() must not see it.
      static Serial* porta = new Serial(nullptr);
      if (porta->Conecta(p.c_str(), 2400) != 0 || write(pronto[1], &x, 1) != 1) _exit(1);
      if (c.sinal == 0 && read(vai[0], &x, 1) == 1) std::exit(0);
      for (;;) pause();
    }
    close(pronto[1]);
    close(vai[0]);
    ASSERT_EQ(read(pronto[0], &x, 1), 1);
    close(pronto[0]);
    EXPECT_EQ(zqxtest::LeArquivo(trava), TextoTrava(filho));
    if (c.sinal != 0) kill(filho, c.sinal);
    else ASSERT_EQ(write(vai[1], &x, 1), 1);
    close(vai[1]);
    int status = 0;
    ASSERT_EQ(waitpid(filho, &status, 0), filho);
    EXPECT_EQ(c.sinal == 0 ? WIFEXITED(status) : WIFSIGNALED(status) && WTERMSIG(status) == c.sinal,
              true)
        << "status " << status;
    EXPECT_EQ(access(trava.c_str(), F_OK) == 0, c.fica);
    Serial s(nullptr);
    EXPECT_EQ(s.Conecta(p.c_str(), 2400), 0);
  }
}

// A port the user may not open: the system's reason, and the group whose
// members may.
TEST_F(SerialTest, SemPermissaoDizOMotivoEOGrupo) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to try the port as another user";
  const struct group* dialout = getgrnam("dialout");
  ASSERT_NE(dialout, nullptr);
  const std::string p = pty.Escravo();
  ASSERT_EQ(chown(p.c_str(), 0, dialout->gr_gid), 0);
  ASSERT_EQ(chmod(p.c_str(), 0660), 0);
  const std::string arquivo = "serial_sem_permissao.txt";
  std::remove(arquivo.c_str());
  const pid_t filho = fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    int r = 0;
    {
      Log log(arquivo.c_str(), nullptr);  // opened while still root
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      Serial s(&log);
      r = s.Conecta(p.c_str(), 2400);
    }
    _exit(r == -1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(filho, &status, 0), filho);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(zqxtest::LogCapturado::LinhasDoLog(zqxtest::LeArquivo(arquivo)),
            (std::vector<std::string>{
                instanciado, Conectando(p), "[Serial::Conecta]Falha ao abrir porta" + p,
                "[Serial::Conecta]Permission denied: o usuário deve pertencer ao grupo dialout, "
                "dono de " + p,
                "[Serial::~Serial]Destruido objeto Serial"}));
}

std::vector<std::string> Nomes(ListaSeriais* lista) {
  std::vector<std::string> nomes;
  for (wxString* nome : *lista) {
    nomes.push_back(nome->ToStdString());
    delete nome;
  }
  delete lista;
  return nomes;
}

TEST(DetectaSeriais, NaMaquinaSoNosDeCaractereENuncaUmPseudoTerminal) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.Aberto());
  for (const std::string& nome : Nomes(Serial::DetectaSeriais())) {
    struct stat info;
    ASSERT_EQ(stat(nome.c_str(), &info), 0) << nome;
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << nome;
    EXPECT_EQ(nome.rfind("/dev/", 0), 0u) << nome;
    EXPECT_NE(nome, pty.Escravo());
  }
}

}  // namespace
