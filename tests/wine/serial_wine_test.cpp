// The Windows Serial (run under Wine by sonda_serial) against the simulated
// device, whose pseudo-terminal is a COM port the Wine prefix declares: the
// line the device sees, bytes both ways, Reconecta to 19200, the port
// vanishing when the device hangs up, the ports DetectaSeriais and zqx list
// without opening any, and the log lines of it all.
//
// Port 12 is reached as "\\.\COM12", the device-path form every port from 10
// on needs; port 5 by its bare name.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio_wine.h"
#include "file_util.h"
#include "hex_bytes.h"
#include "pty_peer.h"
#include "vigia_aberturas.h"

namespace {

using zqxtest::Dispositivo;
using zqxtest::ProgramaWine;
using Bytes = std::vector<uint8_t>;

const int kCom = 12;
const char* const kPorta = "\\\\.\\COM12";
// The status request and the length of the record it brings back.
const char* const kConsulta = "FF 09 53 83 00 00 00 DF FE";
const size_t kTamanhoRegistro = 34;

// The slave's line settings as the device's side of the line has them.
struct termios LinhaDoDispositivo(const std::string& porta) {
  struct termios t = {};
  const int fd = open(porta.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  EXPECT_GE(fd, 0) << porta;
  if (fd >= 0) {
    EXPECT_EQ(tcgetattr(fd, &t), 0);
    close(fd);
  }
  return t;
}

// The log's lines without their elapsed-time stamps.
std::vector<std::string> LinhasDoLog() {
  const std::string texto = zqxtest::LeArquivo("ZQXLog.txt");
  static const std::regex carimbo(R"(^\d+\.\d{3} - )");
  std::vector<std::string> linhas;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    const std::string linha = std::regex_replace(texto.substr(inicio, fim - inicio), carimbo, "");
    if (!linha.empty()) linhas.push_back(linha);
    inicio = fim + 1;
  }
  return linhas;
}

int Conta(const std::vector<std::string>& linhas, const std::string& trecho) {
  int n = 0;
  for (const std::string& l : linhas) n += l.find(trecho) != std::string::npos ? 1 : 0;
  return n;
}

class SerialWine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove("ZQXLog.txt");
    ASSERT_FALSE(zqxtest::Ambiente("WINEPREFIX").empty()) << "WINEPREFIX is not set";
  }

  // Starts the probe; false (and a failure) when Wine could not run it.
  bool Sonda() {
    sonda_.reset(new ProgramaWine(zqxtest::ProgramaWindows("sonda_serial")));
    EXPECT_TRUE(sonda_->Iniciado());
    return sonda_->Iniciado();
  }
  std::string Pede(const std::string& linha) { return sonda_->Pede(linha); }
  // Ends the probe, so its log is complete; its exit status.
  int Encerra() { return sonda_->Termina(zqxtest::kEsperaWine); }

  std::unique_ptr<ProgramaWine> sonda_;
};

// The bytes and GetChar's last value of a "le" answer.
struct Leitura {
  Bytes bytes;
  int ultimo;
};
Leitura Separa(const std::string& resposta) {
  const size_t barra = resposta.find('|');
  if (barra == std::string::npos) return {{}, -99};
  return {zqxtest::Hex(resposta.substr(0, barra)), std::atoi(resposta.c_str() + barra + 1)};
}

struct CasoLinha {
  int baud;
  speed_t constante;
};

class SerialWineLinha : public SerialWine, public ::testing::WithParamInterface<CasoLinha> {};

TEST_P(SerialWineLinha, ODispositivoVeOitoNUmCruSemControleDeFluxo) {
  Dispositivo d(zqxtest::NaCom(kCom));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  ASSERT_TRUE(Sonda());
  ASSERT_EQ(Pede("conecta " + std::string(kPorta) + " " + std::to_string(GetParam().baud)), "0");
  ASSERT_EQ(Pede("conectado"), "1");

  const struct termios t = LinhaDoDispositivo(d.Porta());
  EXPECT_EQ(cfgetospeed(&t), GetParam().constante);
  EXPECT_EQ(cfgetispeed(&t), GetParam().constante);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(Pede("desconecta"), "0");
  EXPECT_EQ(Pede("conectado"), "0");
  EXPECT_EQ(Encerra(), 0);
}

INSTANTIATE_TEST_SUITE_P(Velocidades, SerialWineLinha,
                         ::testing::Values(CasoLinha{2400, B2400}, CasoLinha{9600, B9600},
                                           CasoLinha{19200, B19200}),
                         [](const ::testing::TestParamInfo<CasoLinha>& i) {
                           return std::to_string(i.param.baud);
                         });

// The status request reaches the device byte for byte and its record comes
// back byte for byte, XON (model 17) and XOFF (hardware 19) among them as
// plain data; then the exact log of the session.
TEST_F(SerialWine, BytesNosDoisSentidosEOLogDaSessao) {
  zqxsim::Configuracao cfg = Dispositivo::Padrao();
  cfg.dispositivo.modelo = 0x11;
  cfg.dispositivo.hardware = 0x13;
  Dispositivo d(zqxtest::NaCom(kCom, cfg));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  ASSERT_TRUE(Sonda());
  ASSERT_EQ(Pede("conecta " + std::string(kPorta) + " 2400"), "0");
  EXPECT_EQ(Separa(Pede("le 1 200")).ultimo, -1) << "nothing was sent yet";
  ASSERT_EQ(Pede(std::string("escreve ") + kConsulta), "9");
  const Leitura registro = Separa(Pede("le " + std::to_string(kTamanhoRegistro) + " 20000"));

  const std::vector<zqxsim::Quadro> quadros = d.Quadros();
  ASSERT_EQ(quadros.size(), 1u);
  EXPECT_EQ(quadros[0].tipo, zqxsim::TipoQuadro::ZQX);
  EXPECT_EQ(quadros[0].bytes, zqxtest::Hex(kConsulta));
  ASSERT_EQ(registro.bytes.size(), kTamanhoRegistro);
  EXPECT_EQ(registro.bytes, quadros[0].resposta);
  EXPECT_EQ(registro.bytes[3], 0x11);
  EXPECT_EQ(registro.bytes[4], 0x13);
  EXPECT_EQ(Pede("escreve"), "0") << "an empty frame is legal";
  EXPECT_EQ(Pede("desconecta"), "0");
  EXPECT_EQ(Pede("desconecta"), "0") << "a second close is harmless";
  ASSERT_EQ(Encerra(), 0);

  std::string recebidos;
  for (uint8_t b : registro.bytes) recebidos += " " + std::to_string(b);
  const std::string porta = kPorta;
  // A write completes at once or after a wait; either is right.
  std::vector<std::string> linhas = LinhasDoLog();
  for (std::string& l : linhas) {
    const size_t espera = l.find("(overlapped)");
    if (espera != std::string::npos) l.replace(espera, 12, "(direto)");
  }
  EXPECT_EQ(linhas, (std::vector<std::string>{
                        "[Serial::Serial]Instanciado objeto Serial",
                        "[Serial::Conecta]Conectando Serial " + porta,
                        "[Serial::Write]Enviando 9 bytes " + porta,
                        "[Serial::Write]9 bytes enviados (direto) na porta " + porta + recebidos,
                        "[Serial::Write]Enviando 0 bytes " + porta,
                        "[Serial::Write]0 bytes enviados (direto) na porta " + porta,
                        "[Serial::Desconecta]Desconectando " + porta,
                        "[Serial::~Serial]Destruido objeto Serial",
                    }));
}

// Reconecta closes and reopens the port at 19200 baud: the device in its
// bootloader sends its header only once the line is at 19200.
TEST_F(SerialWine, ReconectaA19200) {
  zqxsim::Configuracao cfg = Dispositivo::Padrao();
  cfg.iniciaNoBootloader = true;
  cfg.atrasoCabecalhoMs = 100;
  Dispositivo d(zqxtest::NaCom(kCom, cfg));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  ASSERT_TRUE(Sonda());
  ASSERT_EQ(Pede("conecta " + std::string(kPorta) + " 2400"), "0");
  EXPECT_TRUE(Separa(Pede("le 1 1500")).bytes.empty()) << "no header at 2400 baud";

  ASSERT_EQ(Pede("reconecta 19200"), "0");
  EXPECT_EQ(Pede("conectado"), "1");
  const struct termios linha = LinhaDoDispositivo(d.Porta());
  EXPECT_EQ(cfgetospeed(&linha), static_cast<speed_t>(B19200));
  const Leitura cabecalho = Separa(Pede("le 1 20000"));
  EXPECT_EQ(cabecalho.bytes.size(), 1u) << "the header starts at 19200 baud";
  ASSERT_EQ(Encerra(), 0);

  const std::string porta = kPorta;
  const std::vector<std::string> linhas = LinhasDoLog();
  // The reconnection's own text continues the disconnection's line.
  EXPECT_EQ(Conta(linhas, "[Serial::Desconecta]Desconectando " + porta +
                              "[Serial::Reconecta]Reconectando " + porta + " Veloc 19200"),
            1);
  EXPECT_EQ(Conta(linhas, "[Serial::Conecta]Conectando Serial " + porta), 2);
}

// The device hangs up (an adapter pulled out): reads fail, logged once however
// often they are tried; a write fails and is logged; once the device is back
// (on a new pseudo-terminal behind the same COM name) Reconecta reaches it.
TEST_F(SerialWine, APortaSomeNoDesligamentoEVoltaComReconecta) {
  Dispositivo d(zqxtest::NaCom(kCom));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  ASSERT_TRUE(Sonda());
  ASSERT_EQ(Pede("conecta " + std::string(kPorta) + " 2400"), "0");
  d.Comando("hangup 3000");

  EXPECT_EQ(Separa(Pede("le 1 10000")).ultimo, -2);
  EXPECT_EQ(Separa(Pede("le 1 10000")).ultimo, -2);
  EXPECT_EQ(Pede(std::string("escreve ") + kConsulta), "-1");

  ASSERT_TRUE(zqxtest::EsperaAte([&] { return !d.Porta().empty(); }, 30000))
      << "the device did not come back";
  ASSERT_EQ(Pede("reconecta 2400"), "0");
  ASSERT_EQ(Pede(std::string("escreve ") + kConsulta), "9");
  EXPECT_EQ(Separa(Pede("le " + std::to_string(kTamanhoRegistro) + " 20000")).bytes.size(),
            kTamanhoRegistro);
  ASSERT_EQ(Encerra(), 0);

  const std::string porta = kPorta;
  const std::vector<std::string> linhas = LinhasDoLog();
  EXPECT_EQ(Conta(linhas, "[Serial::GetChar]Erro ao ler da porta " + porta), 1);
  EXPECT_EQ(Conta(linhas, "[Serial::Write]Erro ao escrever na porta " + porta), 1);
}

// DetectaSeriais lists the ports the prefix declares by the names Conecta
// takes, in port order, and no port that is not there; a name with no port
// fails to open.
TEST_F(SerialWine, DetectaSeriaisListaAsPortasDeclaradas) {
  ASSERT_TRUE(zqxtest::Declarada(5) && zqxtest::Declarada(kCom))
      << "the prefix must declare COM5 and COM12 (scripts/windows)";
  ASSERT_TRUE(Sonda());
  const std::string lista = " " + Pede("detecta") + " ";
  EXPECT_EQ(Pede("conecta COM77 2400"), "-1");
  EXPECT_EQ(Pede("conectado"), "0");
  ASSERT_EQ(Encerra(), 0);

  const size_t com5 = lista.find(" COM5 "), com12 = lista.find(" \\\\.\\COM12 ");
  EXPECT_NE(com5, std::string::npos) << lista;
  EXPECT_NE(com12, std::string::npos) << lista;
  EXPECT_LT(com5, com12) << lista;
  EXPECT_EQ(lista.find("COM77"), std::string::npos) << lista;
  EXPECT_EQ(Conta(LinhasDoLog(), "[Serial::Conecta]Falha ao abrir portaCOM77"), 1);
}

// Listing opens no port. COM5 leads to a pseudo-terminal this test holds open,
// as another program would hold the port; `zqx ports` and DetectaSeriais list
// it, described as Wine's registry describes it (Wine's device manager has
// no Ports devices, so the description is the kernel's device name), and the
// kernel reports no open of the pseudo-terminal. The probe's Conecta
// afterwards is reported: the watch sees Wine's opens.
TEST_F(SerialWine, PortasListadasSemAbrirNenhuma) {
  ASSERT_TRUE(zqxtest::Declarada(5)) << "the prefix must declare COM5 (scripts/windows)";
  zqxtest::PtyPeer ocupante;
  ASSERT_TRUE(ocupante.Aberto());
  const std::string link = zqxtest::PortaDeclarada(5);
  unlink(link.c_str());
  ASSERT_EQ(symlink(ocupante.Porta().c_str(), link.c_str()), 0);
  zqxtest::VigiaAberturas vigia({ocupante.Porta()});
  ASSERT_TRUE(vigia.Vigiando());

  ProgramaWine zqx(zqxtest::Ambiente("ZQX_WINDOWS_BUILD") + "/src/zqx/zqx.exe",
                   {"ports", "--json"});
  ASSERT_TRUE(zqx.Iniciado());
  const std::string json = zqx.Linha();
  EXPECT_EQ(zqx.Termina(zqxtest::kEsperaWine), 0);
  EXPECT_NE(json.find(R"({"porta":"COM5","descricao":"\\Device\\Serial4","nomesEstaveis":[]})"),
            std::string::npos)
      << json;
  EXPECT_EQ(vigia.Aberturas(), std::vector<std::string>{}) << "zqx ports opened the port";

  ASSERT_TRUE(Sonda());
  EXPECT_NE((" " + Pede("detecta") + " ").find(" COM5 "), std::string::npos);
  EXPECT_EQ(vigia.Aberturas(), std::vector<std::string>{}) << "DetectaSeriais opened the port";
  ASSERT_EQ(Pede("conecta COM5 2400"), "0");
  EXPECT_FALSE(vigia.Aberturas().empty()) << "the watch did not see Wine open the port";
  EXPECT_EQ(Encerra(), 0);
  unlink(link.c_str());
}

}  // namespace
