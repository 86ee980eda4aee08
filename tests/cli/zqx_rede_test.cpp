// The zqx program on ports on the network, through Debian's ser2net on
// 127.0.0.1 in front of the simulated device: status and a setting on
// rfc2217:// and tcp://; a whole firmware update on rfc2217:// with both rate
// changes made by the server on the device's line, byte for byte; the server
// stopped in the middle of it and the resume; and the failures a bench
// meets: a server that accepts and never answers, one that refuses, a name
// that does not resolve, a tcp:// port an update refuses; and a production
// line on both kinds of port.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include "DispositivoSimulado.h"
#include "file_util.h"
#include "servidor_ser2net.h"

namespace {

using zqxsim::TipoQuadro;
using zqxtest::Execucao;
using zqxtest::LeArquivo;
using zqxtest::ProcessoZqx;
using zqxtest::ServidorSer2net;
using zqxtest::Zqx;

constexpr int kLinhas = 67;  // S0, 64 S3 records of 32 bytes, S5, S7
const std::string kFlash = "flash.bin";

class Rede : public zqxtest::DispositivoSimulado {
 protected:
  void SetUp() override {
    if (!ServidorSer2net::Disponivel()) GTEST_SKIP() << "ser2net is not installed";
  }

  // The device (model 5, hardware 2, firmware 14, its flash written to
  // kFlash, 100 ms per line so that an update can be stopped in the middle)
  // and ser2net in front of it.
  void IniciaComServidor(ServidorSer2net::Modo modo = ServidorSer2net::RFC2217) {
    zqxsim::Configuracao cfg;
    cfg.arquivoFlash = kFlash;
    cfg.atrasoCabecalhoMs = 100;
    cfg.atrasoXonMs = 100;
    Inicia(cfg);
    std::string erro;
    ASSERT_TRUE(servidor.Inicia(Porta(), modo, &erro)) << erro;
  }

  // A package of 2 KiB of random bytes, as srec_cat writes their image.
  void Pacote() {
    std::mt19937 gerador(20270103);
    binario.resize(2048);
    for (char& b : binario) b = static_cast<char>(gerador());
    std::ofstream("firmware.bin", std::ios::binary) << binario;
    ASSERT_EQ(std::system("srec_cat firmware.bin -binary -o firmware.srec -motorola "
                          "-address-length=4 -execution-start-address=0 -output_block_size=32"),
              0);
    ASSERT_EQ(Zqx({"pacote", "criar", "firmware.srec", "--modelo", "5", "--hardware", "2",
                   "--firmware", "15", "-o", "firmware.zqx"})
                  .codigo,
              0);
    std::remove(kFlash.c_str());
  }

  ServidorSer2net servidor;
  std::string binario;
};

// Through the server the device answers as on its own line: the same status,
// on a port that sets the line (rfc2217://) and on one that passes the bytes
// as they are (tcp://, ser2net's line at 2400 8N1).
TEST_F(Rede, StatusIgualAoDaLinhaLocal) {
  for (const auto modo : {ServidorSer2net::RFC2217, ServidorSer2net::BRUTO}) {
    SCOPED_TRACE(modo == ServidorSer2net::RFC2217 ? "rfc2217" : "tcp");
    // The same TCP port each time, before another device.
    servidor.Para();
    sim.reset();
    IniciaComServidor(modo);
    const Execucao local = Zqx({"status", Porta()});
    ASSERT_EQ(local.codigo, 0) << local.erro;
    const Execucao rede = Zqx({"status", servidor.Nome()});
    ASSERT_EQ(rede.codigo, 0) << rede.erro;
    EXPECT_EQ(rede.saida, local.saida);
    EXPECT_EQ(Conta(TipoQuadro::INVALIDO), 0) << "no byte at the wrong rate";
  }
  const std::string log = LeArquivo("ZQXLog.txt");
  EXPECT_NE(log.find("[PortaRede]Conectado a tcp://127.0.0.1:"), std::string::npos) << log;
}

TEST_F(Rede, AjusteConfirmadoPeloDispositivo) {
  IniciaComServidor();
  const Execucao r = Zqx({"set", servidor.Nome(), "subtensao-120", "90"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(r.saida, "SUBTENSÃO EM 120V: 90 (confirmado pelo dispositivo)\n");
  EXPECT_EQ(sim->Ajustes().limiares[0], 90);
  const std::string log = LeArquivo("ZQXLog.txt");
  EXPECT_NE(log.find("[PortaRede]Servidor aceitou ajustar a linha: 2400 baud, 8N1"),
            std::string::npos);
  EXPECT_NE(log.find("[PortaRede]Servidor confirmou 2400 baud"), std::string::npos);
}

// The update's two rate changes are made by the server on the device's own
// line: the bootloader sends its header only once its line is at 19200 baud,
// takes no S-record sent at another rate, and the application answers the
// last query only at 2400 again. Every frame starts with 255, which Telnet
// escapes both ways.
TEST_F(Rede, AtualizacaoInteiraComAsDuasMudancasDeVelocidade) {
  Pacote();
  IniciaComServidor();
  const Execucao r = Zqx({"flash", servidor.Nome(), "firmware.zqx"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(r.saida, "Firmware gravado; o dispositivo respondeu: VERSÃO: 2.15\n");
  EXPECT_EQ(LeArquivo(kFlash), binario) << "the device's flash, byte for byte";
  EXPECT_EQ(Conta(TipoQuadro::SREC), kLinhas);
  EXPECT_EQ(Conta(TipoQuadro::INVALIDO), 0) << "no byte at the wrong rate";
  EXPECT_EQ(sim->Ajustes().firmware, 15);
  const std::string log = LeArquivo("ZQXLog.txt");
  const size_t rapida = log.find("[PortaRede]Servidor confirmou 19200 baud");
  ASSERT_NE(rapida, std::string::npos) << log;
  EXPECT_NE(log.find("[PortaRede]Servidor confirmou 2400 baud", rapida), std::string::npos);
}

// The server stopped in the middle of the lines: the port is lost as a
// local adapter unplugged is (exit 3, "A porta ... foi desconectada", the way
// to resume, the loss in the log); with the server back, the command given
// finishes the job from the bootloader's header.
TEST_F(Rede, ServidorParadoNoMeioDaAtualizacaoERetomada) {
  Pacote();
  IniciaComServidor();
  ProcessoZqx flash({"flash", servidor.Nome(), "firmware.zqx"});
  ASSERT_TRUE(flash.EsperaNoErro("Gravando: 32/67", 60000));
  servidor.Para();
  const Execucao r = flash.Termina(60000);
  EXPECT_EQ(r.codigo, 3) << r.erro;
  EXPECT_NE(r.erro.find("zqx: A porta " + servidor.Nome() + " foi desconectada."),
            std::string::npos)
      << r.erro;
  const std::string log = LeArquivo("ZQXLog.txt");
  EXPECT_NE(log.find("[PortaRede]Conexão perdida com 127.0.0.1"), std::string::npos);
  EXPECT_NE(log.find("A porta " + servidor.Nome() + " foi desconectada."), std::string::npos);
  const std::string retomada = "zqx flash " + servidor.Nome() + " firmware.zqx --sem-habilitar";
  EXPECT_NE(r.erro.find(retomada), std::string::npos) << r.erro;
  EXPECT_LT(Conta(TipoQuadro::SREC), kLinhas);
  EXPECT_EQ(sim->Modo(), zqxsim::Dispositivo::Modo::BOOTLOADER);

  std::string erro;
  ASSERT_TRUE(servidor.Inicia(Porta(), ServidorSer2net::RFC2217, &erro)) << erro;
  const Execucao retoma = Zqx({"flash", servidor.Nome(), "firmware.zqx", "--sem-habilitar"});
  ASSERT_EQ(retoma.codigo, 0) << retoma.erro;
  EXPECT_EQ(LeArquivo(kFlash), binario);
}

// A server that takes the connection and then says nothing (a device server
// whose serial side hangs): to the technician the device does not answer.
TEST_F(Rede, ServidorQueAceitaENaoRespondeEUmDispositivoMudo) {
  const int porta = ServidorSer2net::PortaSemServidor();
  ASSERT_NE(porta, 0);
  const int escuta = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(escuta, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_port = htons(static_cast<uint16_t>(porta));
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
  ASSERT_EQ(listen(escuta, 4), 0);  // accepted by the system, never read
  for (const std::string esquema : {"rfc2217", "tcp"}) {
    const std::string nome = esquema + "://127.0.0.1:" + std::to_string(porta);
    const Execucao r = Zqx({"status", nome});
    EXPECT_EQ(r.codigo, 1) << nome;
    EXPECT_EQ(r.erro, "zqx: o dispositivo na porta " + nome +
                          " não respondeu à consulta (os detalhes estão no registro)\n");
  }
  close(escuta);
}

// Refused before anything is sent: exit 3 and the reason in the window's
// words; a tcp:// port for an update, exit 2, since its rate cannot change.
TEST_F(Rede, PortasQueNaoServemDizemPorque) {
  IniciaComServidor(ServidorSer2net::BRUTO);
  Pacote();
  const std::string recusada = "rfc2217://127.0.0.1:" +
                               std::to_string(ServidorSer2net::PortaSemServidor());
  const struct {
    const char* caso;
    Execucao r;
    int codigo;
    std::string erro;
  } casos[] = {
      {"a name that does not resolve", Zqx({"status", "rfc2217://zqx-nao-existe.invalid:2217"}), 3,
       "zqx: Não foi possível abrir a porta rfc2217://zqx-nao-existe.invalid:2217: o nome do "
       "servidor não foi encontrado na rede.\n"},
      {"nobody listening", Zqx({"status", recusada}), 3,
       "zqx: Não foi possível abrir a porta " + recusada +
           ": o servidor recusou a conexão ou não pôde ser alcançado.\n"},
      {"no port number", Zqx({"status", "tcp://127.0.0.1"}), 3,
       "zqx: Não foi possível abrir a porta tcp://127.0.0.1: falta a porta TCP depois do "
       "servidor (HOST:PORTA); escreva rfc2217://HOST:PORTA ou tcp://HOST:PORTA.\n"},
      {"an update on tcp://", Zqx({"flash", servidor.Nome(), "firmware.zqx"}), 2,
       "O arquivo firmware.zqx não está assinado (nenhuma chave confiável neste PC).\n"
       "zqx: A porta " + servidor.Nome() +
           " não muda a velocidade da linha (tcp:// passa os bytes como estão), e a gravação do "
           "firmware precisa passar a 19200 baud e voltar a 2400. Use rfc2217://HOST:PORTA "
           "(RFC 2217) ou a porta serial local. Nada foi enviado.\n"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(c.r.codigo, c.codigo) << c.caso;
    EXPECT_EQ(c.r.erro, c.erro) << c.caso;
    EXPECT_EQ(c.r.saida, "") << c.caso;
  }
  EXPECT_TRUE(sim->Quadros().empty()) << "nothing reached the device";
}

// A production line's ports on the network: through RFC 2217 the unit is
// flashed byte for byte and approved; on tcp:// its update fails saying why,
// before anything of it is sent, and the unit gets no verdict of approval.
TEST_F(Rede, ProducaoPorPortasDeRede) {
  Pacote();
  std::ofstream("linha.zqxreceita") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<zqxreceita versao=\"1\" nome=\"Linha em rede\">\n"
                                       " <pacote arquivo=\"firmware.zqx\"/>\n"
                                       "</zqxreceita>\n";
  std::remove("historico.sqlite");
  const auto producao = [this] {
    return Zqx({"producao", "linha.zqxreceita", servidor.Nome(), "--historico",
                "historico.sqlite"});
  };

  IniciaComServidor(ServidorSer2net::BRUTO);
  const Execucao bruto = producao();
  EXPECT_EQ(bruto.codigo, 1) << bruto.erro;
  const std::string semVelocidade =
      servidor.Nome() + " unidade 1: atualizacao: falha (A porta " + servidor.Nome() +
      " não muda a velocidade da linha";
  EXPECT_NE(bruto.saida.find(semVelocidade), std::string::npos) << bruto.saida;
  EXPECT_EQ(bruto.saida.find("aprovada)"), std::string::npos) << bruto.saida;
  EXPECT_EQ(Conta(TipoQuadro::SREC), 0);
  EXPECT_EQ(sim->Ajustes().firmware, 14);

  servidor.Para();
  sim.reset();
  IniciaComServidor(ServidorSer2net::RFC2217);
  const Execucao rfc2217 = producao();
  ASSERT_EQ(rfc2217.codigo, 0) << rfc2217.erro << rfc2217.saida;
  EXPECT_NE(rfc2217.saida.find(servidor.Nome() + " unidade 1: atualizacao: ok 100% (VERSÃO: 2.15)"),
            std::string::npos)
      << rfc2217.saida;
  EXPECT_NE(rfc2217.saida.find(servidor.Nome() + " unidade 1: veredito: ok (aprovada)"),
            std::string::npos)
      << rfc2217.saida;
  EXPECT_EQ(LeArquivo(kFlash), binario) << "the device's flash, byte for byte";
  EXPECT_EQ(Conta(TipoQuadro::INVALIDO), 0) << "no byte at the wrong rate";
}

}  // namespace
