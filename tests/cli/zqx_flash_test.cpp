// Firmware with the zqx program against the simulated device: an image made
// by srec_cat turned into a package by `zqx pacote criar`, flashed by `zqx
// flash` and compared byte for byte with what the device wrote to its flash
// file; the entry for a device already in its bootloader; Ctrl-C in the
// middle and the resume it suggests; and the refusals, with their exit codes.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DispositivoSimulado.h"
#include "file_util.h"

namespace {

using zqxsim::TipoQuadro;
using zqxtest::Execucao;
using zqxtest::LeArquivo;
using zqxtest::ProcessoZqx;
using zqxtest::Zqx;

constexpr size_t kTamanhoImagem = 2048;
constexpr int kBytesPorLinha = 32;
// S0, 64 S3 records, S5 (the record count), S7.
constexpr int kLinhas = 67;
const std::string kFlash = "flash.bin";

class Flash : public zqxtest::DispositivoSimulado {
 protected:
  void SetUp() override {
    std::mt19937 gerador(20261215);
    binario.resize(kTamanhoImagem);
    for (char& b : binario) b = static_cast<char>(gerador());
    std::ofstream("firmware.bin", std::ios::binary) << binario;
    const std::string comando =
        "srec_cat firmware.bin -binary -o firmware.srec -motorola -address-length=4 "
        "-execution-start-address=0 -output_block_size=" +
        std::to_string(kBytesPorLinha);
    ASSERT_EQ(std::system(comando.c_str()), 0) << comando << " (package srecord)";
    std::remove(kFlash.c_str());
  }

  // A device of model 5, hardware 2, firmware 14 that writes its flash to
  // kFlash; its flash write takes 100 ms a line, so that a transfer lasts
  // long enough to be interrupted in the middle.
  static zqxsim::Configuracao Dispositivo(bool noBootloader = false) {
    zqxsim::Configuracao cfg;
    cfg.arquivoFlash = kFlash;
    cfg.atrasoCabecalhoMs = 100;
    cfg.atrasoXonMs = 100;
    cfg.iniciaNoBootloader = noBootloader;
    return cfg;
  }

  // `zqx pacote criar` of the image for `modelo`, hardware 2, firmware 15.
  static Execucao Pacote(const std::string& nome, int modelo = 5) {
    return Zqx({"pacote", "criar", "firmware.srec", "--modelo", std::to_string(modelo),
                "--hardware", "2", "--firmware", "15", "-o", nome});
  }

  std::string binario;
};

// What zqx says first of a package on a PC that trusts no key.
std::string SemAssinatura(const std::string& pacote) {
  return "O arquivo " + pacote + " não está assinado (nenhuma chave confiável neste PC).\n";
}

const std::string kResumo =
    "MODELO: 5\nHARDWARE: 2\nFIRMWARE: 15\nLINHAS: 68\n"
    "S-RECORDS: S0 1, S3 64, S5 1, S7 1\n"
    "ENDEREÇOS: 0x00000000 a 0x000007FF\n"
    "TERMINA COM S7: sim (linha 67)\n";

TEST_F(Flash, PacoteCriadoEGravadoIgualAoBinario) {
  const Execucao criar = Pacote("firmware.zqx");
  ASSERT_EQ(criar.codigo, 0) << criar.erro;
  EXPECT_EQ(criar.saida, "PACOTE: firmware.zqx\n" + kResumo);
  const Execucao info = Zqx({"pacote", "info", "firmware.zqx"});
  EXPECT_EQ(info.codigo, 0) << info.erro;
  EXPECT_EQ(info.saida, criar.saida);

  Inicia(Dispositivo());
  const Execucao r = Zqx({"flash", Porta(), "firmware.zqx"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(r.saida, "Firmware gravado; o dispositivo respondeu: VERSÃO: 2.15\n");
  EXPECT_EQ(LeArquivo(kFlash), binario) << "the device's flash, byte for byte";
  EXPECT_EQ(Conta(TipoQuadro::SREC), kLinhas);
  EXPECT_EQ(Conta(TipoQuadro::INVALIDO), 0);
  EXPECT_EQ(sim->Ajustes().firmware, 15);
  // Not a terminal: plain lines as the window's gauge moves, then the last.
  EXPECT_NE(r.erro.find("Desligue o Nobreak.\n"), std::string::npos) << r.erro;
  EXPECT_NE(r.erro.find("Gravando: 32/67 linhas (47%)"), std::string::npos) << r.erro;
  EXPECT_NE(r.erro.find("Gravando: 64/67 linhas (95%)"), std::string::npos) << r.erro;
  EXPECT_NE(r.erro.find("Gravando: 67/67 linhas (100%)"), std::string::npos) << r.erro;
  EXPECT_EQ(r.erro.find('\r'), std::string::npos) << "no bar off a terminal";
  const std::string log = LeArquivo("ZQXLog.txt");
  for (const char* linha : {"Carregando Arquivo", "Arquivo Carregado Modelo=5Hardware=2",
                            "Arquivo Correto", "Mudando Velocidade"}) {
    EXPECT_NE(log.find(linha), std::string::npos) << linha;
  }
}

// "ATUALIZAR FIRMWARE": from the header on, with no status record to check
// against; the bootloader's header names the device, and another model's
// package gets not one line (it would brick the device).
TEST_F(Flash, SemHabilitarParaDispositivoNoBootloader) {
  ASSERT_EQ(Pacote("outro.zqx", 9).codigo, 0);
  ASSERT_EQ(Pacote("firmware.zqx").codigo, 0);
  Inicia(Dispositivo(true));
  const Execucao outro = Zqx({"flash", Porta(), "outro.zqx", "--sem-habilitar"});
  EXPECT_EQ(outro.codigo, 1) << outro.erro;
  EXPECT_NE(outro.erro.find("zqx: Pacote recusado: é para o modelo 9, hardware 2, e o Nobreak é "
                            "modelo 5, hardware 2."),
            std::string::npos)
      << outro.erro;
  EXPECT_NE(outro.erro.find("grave nele um pacote desse modelo"), std::string::npos) << outro.erro;
  EXPECT_EQ(outro.saida.find("gravado"), std::string::npos) << outro.saida;
  EXPECT_EQ(Conta(TipoQuadro::SREC), 0) << "no line reached the bootloader";

  // Still in its bootloader: the right package goes in from the header.
  sim->Comando("bootloader");
  const Execucao r = Zqx({"flash", Porta(), "firmware.zqx", "--sem-habilitar"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(LeArquivo(kFlash), binario);
  EXPECT_EQ(Conta(TipoQuadro::ZQX), 1) << "only the status query after the last line";
}

// The hardest cells of the update table: the XON right behind its XOFF, or
// a few milliseconds behind it through an adapter that hands bytes over every
// 16 ms (12 ms is what a field unit did), so that both reach zqx in one step.
TEST_F(Flash, XonJuntoDoXoffGravaAImagem) {
  ASSERT_EQ(Pacote("firmware.zqx").codigo, 0);
  const struct {
    int xon;
    int latencia;
  } casos[] = {{0, 0}, {0, 16}, {5, 16}, {12, 16}};
  for (const auto& c : casos) {
    SCOPED_TRACE("XON " + std::to_string(c.xon) + " ms, adapter " + std::to_string(c.latencia) +
                 " ms");
    sim.reset();
    std::remove(kFlash.c_str());
    zqxsim::Configuracao cfg = Dispositivo();
    cfg.atrasoXonMs = c.xon;
    cfg.latenciaUsbMs = c.latencia;
    Inicia(cfg);
    const Execucao r = Zqx({"flash", Porta(), "firmware.zqx"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(LeArquivo(kFlash), binario) << "the device's flash, byte for byte";
    EXPECT_EQ(Conta(TipoQuadro::SREC), kLinhas);
  }
}

// --sem-habilitar on a device whose application answers the status query at
// 2400 baud: without its bootloader enabled it is told at once, with the
// command that enables it, and nothing more is sent; with it enabled the
// update goes on, as the bootloader takes over at 19200 baud.
TEST_F(Flash, SemHabilitarConfereQueODispositivoEstaNoBootloader) {
  ASSERT_EQ(Pacote("firmware.zqx").codigo, 0);
  Inicia(Dispositivo());
  const Execucao fora = Zqx({"flash", Porta(), "firmware.zqx", "--sem-habilitar"});
  EXPECT_EQ(fora.codigo, 1);
  EXPECT_EQ(fora.erro, SemAssinatura("firmware.zqx") + "zqx: o dispositivo na porta " + Porta() +
                           " respondeu a 2400 baud: não está no bootloader. Para gravar "
                           "habilitando o bootloader: zqx flash " +
                           Porta() + " firmware.zqx\n");
  EXPECT_EQ(fora.saida, "");
  EXPECT_EQ(Conta(TipoQuadro::ZQX), 1) << "the status query only";
  EXPECT_EQ(Conta(TipoQuadro::SREC), 0);
  EXPECT_EQ(sim->Modo(), zqxsim::Dispositivo::Modo::APLICACAO);
  EXPECT_NE(LeArquivo("ZQXLog.txt").find("não está no bootloader"), std::string::npos);

  sim.reset();
  Inicia(Dispositivo());
  Cenario("set flags " + std::to_string(zqxsim::EstadoDispositivo::kFlagBootloader));
  const Execucao r = Zqx({"flash", Porta(), "firmware.zqx", "--sem-habilitar"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(LeArquivo(kFlash), binario);
}

TEST_F(Flash, ModeloErradoNaoEnviaNenhumaLinha) {
  ASSERT_EQ(Pacote("modelo6.zqx", 6).codigo, 0);
  Inicia(Dispositivo());
  const Execucao r = Zqx({"flash", Porta(), "modelo6.zqx"});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(r.erro, SemAssinatura("modelo6.zqx") +
                        "zqx: Pacote recusado: é para o modelo 6, hardware 2, e o Nobreak é "
                        "modelo 5, hardware 2.\n");
  EXPECT_EQ(r.saida, "");
  EXPECT_EQ(Conta(TipoQuadro::SREC), 0);
  EXPECT_EQ(sim->Modo(), zqxsim::Dispositivo::Modo::APLICACAO) << "the bootloader was not enabled";
  EXPECT_NE(LeArquivo("ZQXLog.txt").find("Versao Incorreta Modelo=5Hardware=2"), std::string::npos);
}

// A package whose image lacks the end record could never finish: refused
// before the port is opened, whether it is built or flashed.
TEST_F(Flash, PacoteSemS7Recusado) {
  std::ifstream imagem("firmware.srec");
  std::ofstream semFim("sem-s7.srec");
  for (std::string linha; std::getline(imagem, linha);) {
    if (linha.compare(0, 2, "S7") != 0) semFim << linha << "\n";
  }
  semFim.close();
  std::remove("sem-s7.zqx");
  const Execucao criar = Zqx({"pacote", "criar", "sem-s7.srec", "--modelo", "5", "--hardware", "2",
                              "--firmware", "15", "-o", "sem-s7.zqx"});
  EXPECT_EQ(criar.codigo, 4);
  EXPECT_EQ(criar.erro,
            "zqx: sem-s7.srec: A imagem não tem o registro final S7.\nNenhum pacote foi gerado.\n");
  EXPECT_FALSE(std::ifstream("sem-s7.zqx").good()) << "no package written";

  // The same lines in a package made by hand.
  std::ofstream pacote("sem-s7.zqx");
  pacote
      << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BootloaderZQX Modelo=\"5\" Hardware=\"2\" "
         "Firmware=\"15\" Linhas=\"2\">\n <LinhaFirmware Conteudo=\"S00600004844521B\"/>\n"
         " <LinhaFirmware Conteudo=\"S5030000FC\"/>\n</BootloaderZQX>\n";
  pacote.close();
  Inicia(Dispositivo());
  const Execucao r = Zqx({"flash", Porta(), "sem-s7.zqx"});
  EXPECT_EQ(r.codigo, 4);
  EXPECT_NE(r.erro.find("não tem a linha final (S7)"), std::string::npos) << r.erro;
  EXPECT_TRUE(sim->Quadros().empty()) << "nothing sent";
  EXPECT_EQ(Zqx({"flash", Porta(), "nao-existe.zqx"}).codigo, 4);

  // A file that is no XML: our sentence on the terminal, the XML library's
  // detail in the log in Portuguese (its English once reached the terminal).
  std::ofstream("quebrado.zqx") << "<BootloaderZQX";
  std::remove("ZQXLog.txt");
  const Execucao quebrado = Zqx({"flash", Porta(), "quebrado.zqx"});
  EXPECT_EQ(quebrado.codigo, 4);
  EXPECT_EQ(quebrado.erro,
            "zqx: Não foi possível ler o pacote de firmware quebrado.zqx. Nada foi enviado.\n");
  EXPECT_NE(zqxtest::LeArquivo("ZQXLog.txt").find("[wxWidgets]Erro: erro de leitura do XML: "),
            std::string::npos);
  EXPECT_TRUE(sim->Quadros().empty()) << "nothing sent";
}

// Ctrl-C stops after the line under way, never inside one; the device waits
// in its bootloader, and the command the message gives finishes the job.
TEST_F(Flash, CtrlCParaEntreLinhasERetoma) {
  ASSERT_EQ(Pacote("firmware.zqx").codigo, 0);
  Inicia(Dispositivo());
  ProcessoZqx flash({"flash", Porta(), "firmware.zqx"});
  ASSERT_TRUE(flash.EsperaNoErro("Gravando: 32/67", 60000));
  flash.Interrompe();
  const Execucao r = flash.Termina(60000);
  EXPECT_EQ(r.codigo, 130) << r.erro;
  const std::string retomada = "zqx flash " + Porta() + " firmware.zqx --sem-habilitar";
  EXPECT_NE(r.erro.find(retomada), std::string::npos) << r.erro;
  EXPECT_NE(r.erro.find("interrompida"), std::string::npos) << r.erro;
  const int linhas = Conta(TipoQuadro::SREC);
  EXPECT_GE(linhas, 33);
  EXPECT_LT(linhas, kLinhas);
  EXPECT_EQ(Conta(TipoQuadro::INVALIDO), 0) << "no line cut short";
  EXPECT_EQ(sim->Modo(), zqxsim::Dispositivo::Modo::BOOTLOADER);

  const Execucao retoma = Zqx({"flash", Porta(), "firmware.zqx", "--sem-habilitar"});
  ASSERT_EQ(retoma.codigo, 0) << retoma.erro;
  EXPECT_EQ(LeArquivo(kFlash), binario);
}

// The image's lines, as srec_cat wrote them: S0, the S3 records, S5, S7.
std::vector<std::string> LinhasDaImagem() {
  std::ifstream imagem("firmware.srec");
  std::vector<std::string> linhas;
  for (std::string linha; std::getline(imagem, linha);) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    linhas.push_back(linha);
  }
  return linhas;
}

// A package file made by hand from `linhas`, with "Linhas" the count of them
// unless `contagem` says otherwise.
void PacoteDeLinhas(const std::string& nome, const std::vector<std::string>& linhas,
                    int contagem = -1) {
  std::ofstream pacote(nome);
  pacote << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BootloaderZQX Modelo=\"5\" Hardware=\"2\" "
            "Firmware=\"15\" Linhas=\""
         << (contagem < 0 ? static_cast<int>(linhas.size()) : contagem) << "\">\n";
  for (const std::string& l : linhas) pacote << " <LinhaFirmware Conteudo=\"" << l << "\"/>\n";
  pacote << "</BootloaderZQX>\n";
}

// Every package the device could not take whole is refused before the port
// opens, by `zqx flash` with or without --sem-habilitar and by `zqx pacote
// info` alike, naming the file and the line: nothing reaches the device, so
// it is neither erased nor left in its bootloader.
TEST_F(Flash, PacoteQueODispositivoNaoTomaInteiroNaoEnviaNada) {
  const std::vector<std::string> boas = LinhasDaImagem();
  ASSERT_EQ(static_cast<int>(boas.size()), kLinhas);
  auto Com = [&](size_t i, const std::string& linha) {
    std::vector<std::string> l = boas;
    l[i] = linha;
    return l;
  };
  auto Tipo = [&](size_t i, char tipo) {
    std::string linha = boas[i];
    linha[1] = tipo;
    return Com(i, linha);
  };
  std::vector<std::string> semUma = boas;
  semUma.erase(semUma.begin() + 10);
  std::vector<std::string> comS9 = boas;
  comS9.insert(comS9.begin() + 20, "S9030000FC");
  std::string checksum = boas[5];
  checksum[checksum.size() - 1] = checksum.back() == '0' ? '1' : '0';
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    int contagem;
    const char* motivo;
  } casos[] = {
      {"one LinhaFirmware deleted", semUma, kLinhas, "diz ter \"67\" linhas (Linhas) e tem 66"},
      {"an S3 turned S5", Tipo(7, '5'), -1, "a linha 8 é um registro de contagem"},
      {"an S3 turned S0", Tipo(7, '0'), -1, "a linha 8 é um cabeçalho S0 fora do lugar"},
      {"an S3 written twice", Com(8, boas[7]), -1, "a linha 9 escreve endereços que a linha 8"},
      {"S0 and S7 only", {boas.front(), boas.back()}, -1, "não tem nenhum byte de dados"},
      {"a line of 1 MB", Com(3, std::string(1 << 20, 'A')), -1, "a linha 4 tem 1048576 caracteres"},
      {"blanks only", Com(3, "    "), -1, "a linha 4 não é um S-record"},
      {"a bad checksum", Com(5, checksum), -1, "a soma de verificação não confere"},
      {"an S3 at 0xFFFFFFF0 with 32 bytes",
       Com(5, "S325FFFFFFF0" + std::string(64, '0') + "ED"), -1,
       "a linha 6 leva dados além do último endereço"},
      {"an S9 in the middle", comS9, -1, "a linha 21 é um registro S8 ou S9"},
      {"a wrong S5 count", Com(kLinhas - 2, "S5030063" + std::string("99")), -1,
       "a linha 66 é um registro de contagem"},
  };
  Inicia(Dispositivo());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    PacoteDeLinhas("ruim.zqx", c.linhas, c.contagem);
    for (const bool semHabilitar : {false, true}) {
      std::vector<std::string> args = {"flash", Porta(), "ruim.zqx"};
      if (semHabilitar) args.push_back("--sem-habilitar");
      const Execucao r = Zqx(args);
      EXPECT_EQ(r.codigo, 4) << r.erro;
      EXPECT_NE(r.erro.find("zqx: O pacote de firmware ruim.zqx "), std::string::npos) << r.erro;
      EXPECT_NE(r.erro.find(c.motivo), std::string::npos) << r.erro;
      EXPECT_NE(r.erro.find("Nada foi enviado."), std::string::npos) << r.erro;
    }
    const Execucao info = Zqx({"pacote", "info", "ruim.zqx"});
    EXPECT_EQ(info.codigo, 4);
    EXPECT_NE(info.saida.find("PACOTE: ruim.zqx\n"), std::string::npos) << "the summary still";
    EXPECT_NE(info.erro.find(c.motivo), std::string::npos) << info.erro;
  }
  EXPECT_TRUE(sim->Quadros().empty()) << "nothing sent";
  EXPECT_EQ(sim->Modo(), zqxsim::Dispositivo::Modo::APLICACAO);
}

// The verdict is the device's: after the last line it must come back with
// the package's firmware, or the update failed, saying both numbers, and no
// "gravado" is printed or recorded.
TEST_F(Flash, FirmwareDeOutraVersaoDepoisDaGravacaoEFalha) {
  ASSERT_EQ(Pacote("firmware.zqx").codigo, 0);
  for (const char* f : {"h.sqlite", "h.sqlite-wal", "h.sqlite-shm"}) std::remove(f);
  for (const int volta : {14, 99}) {
    SCOPED_TRACE("back with firmware " + std::to_string(volta));
    sim.reset();
    zqxsim::Configuracao cfg = Dispositivo();
    cfg.atrasoXonMs = 0;
    cfg.novoFirmware = volta;
    Inicia(cfg);
    const Execucao r = Zqx({"flash", Porta(), "firmware.zqx", "--json", "--historico", "h.sqlite"});
    EXPECT_EQ(r.codigo, 1) << r.erro;
    EXPECT_NE(r.erro.find("o Nobreak voltou com o firmware " + std::to_string(volta) +
                          ", e o pacote é do firmware 15"),
              std::string::npos)
        << r.erro;
    EXPECT_NE(r.saida.find("\"resultado\":\"falha\""), std::string::npos) << r.saida;
    EXPECT_NE(r.saida.find("\"versaoFirmware\":" + std::to_string(volta)), std::string::npos)
        << "the device after, as it answered: " << r.saida;
    EXPECT_NE(r.erro.find("responde com o firmware " + std::to_string(volta) +
                          ". Para gravar de novo: zqx flash " + Porta() + " firmware.zqx\n"),
              std::string::npos)
        << "advice from what the device answered: " << r.erro;
  }
  const Execucao historico = Zqx({"historico", "--historico", "h.sqlite"});
  EXPECT_EQ(historico.saida.find("  ok  "), std::string::npos) << historico.saida;
  EXPECT_NE(historico.saida.find("falha 1: Falha na atualização do firmware: o Nobreak voltou "
                                 "com o firmware 14"),
            std::string::npos)
      << historico.saida;
}

// A port lost mid-update is exit 3 with the port's sentence, not a line the
// bootloader "did not confirm"; while the header is awaited it is noticed
// within a second or two, not after the minute's wait.
TEST_F(Flash, PortaPerdidaNaGravacaoSaiCom3) {
  ASSERT_EQ(Pacote("firmware.zqx").codigo, 0);
  const struct {
    const char* caso;
    const char* espera;
    int atrasoCabecalhoMs;
  } casos[] = {
      {"in the transfer", "Gravando: 32/67", 100},
      {"while the header is awaited", "Esperando o cabeçalho", 50000},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    sim.reset();
    zqxsim::Configuracao cfg = Dispositivo();
    cfg.atrasoCabecalhoMs = c.atrasoCabecalhoMs;
    Inicia(cfg);
    const std::string porta = Porta();
    ProcessoZqx flash({"flash", porta, "firmware.zqx"});
    ASSERT_TRUE(flash.EsperaNoErro(c.espera, 60000));
    // Past the change to 19200 baud, into the wait itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto antes = std::chrono::steady_clock::now();
    Cenario("hangup 60000");
    const Execucao r = flash.Termina(60000);
    const double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - antes).count();
    EXPECT_EQ(r.codigo, 3) << r.erro;
    EXPECT_NE(r.erro.find("zqx: A porta " + porta + " foi desconectada."), std::string::npos)
        << r.erro;
    EXPECT_EQ(r.erro.find("XOFF"), std::string::npos) << r.erro;
    EXPECT_LT(segundos, 30.0) << "not the header's minute";
  }
}

// SIGTERM and SIGHUP end an update as Ctrl-C does: after the line under way,
// with the way to resume and the action in the history.
TEST_F(Flash, SigtermESighupParamComoCtrlC) {
  ASSERT_EQ(Pacote("firmware.zqx").codigo, 0);
  for (const char* f : {"sinal.sqlite", "sinal.sqlite-wal", "sinal.sqlite-shm"}) std::remove(f);
  for (const int sinal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sinal == SIGTERM ? "SIGTERM" : "SIGHUP");
    sim.reset();
    Inicia(Dispositivo());
    ProcessoZqx flash({"flash", Porta(), "firmware.zqx", "--historico", "sinal.sqlite"});
    ASSERT_TRUE(flash.EsperaNoErro("Gravando: 32/67", 60000));
    flash.Interrompe(sinal);
    const Execucao r = flash.Termina(60000);
    EXPECT_EQ(r.codigo, 130) << r.erro;
    EXPECT_NE(r.erro.find("interrompida"), std::string::npos) << r.erro;
    EXPECT_NE(r.erro.find("zqx flash " + Porta() + " firmware.zqx --sem-habilitar"),
              std::string::npos)
        << r.erro;
    EXPECT_EQ(Conta(TipoQuadro::INVALIDO), 0) << "no line cut short";
  }
  const Execucao historico = Zqx({"historico", "--historico", "sinal.sqlite"});
  size_t linhas = 0;
  for (size_t p = historico.saida.find("falha 130"); p != std::string::npos;
       p = historico.saida.find("falha 130", p + 1)) {
    ++linhas;
  }
  EXPECT_EQ(linhas, 2u) << historico.saida;
}

// A device that restarted mid-update (and so left its bootloader) is told
// to be flashed from the enable request: the advice asks the device first.
TEST_F(Flash, ConselhoLeOEstadoDoDispositivo) {
  ASSERT_EQ(Pacote("firmware.zqx").codigo, 0);
  Inicia(Dispositivo());
  ProcessoZqx flash({"flash", Porta(), "firmware.zqx"});
  ASSERT_TRUE(flash.EsperaNoErro("Gravando: 32/67", 60000));
  Cenario("restart");
  const Execucao r = flash.Termina(60000);
  EXPECT_EQ(r.codigo, 1) << r.erro;
  EXPECT_NE(r.erro.find("O dispositivo saiu do bootloader e responde com o firmware 14. Para "
                        "gravar de novo: zqx flash " +
                        Porta() + " firmware.zqx\n"),
            std::string::npos)
      << r.erro;
  EXPECT_EQ(r.erro.find("--sem-habilitar"), std::string::npos) << r.erro;
}

// Images for 16- and 24-bit address spaces end in S9 or S8, where the
// bootloader would restart: they are converted to S3 and S7 as Intel HEX
// is, said in the summary, and flash byte for byte.
TEST_F(Flash, ImagensS19ES28ViramS3ES7) {
  for (const int largura : {2, 3}) {
    SCOPED_TRACE("address length " + std::to_string(largura));
    const std::string imagem = largura == 2 ? "firmware.s19" : "firmware.s28";
    const std::string comando = "srec_cat firmware.bin -binary -o " + imagem +
                                " -motorola -address-length=" + std::to_string(largura) +
                                " -execution-start-address=0 -output_block_size=32";
    ASSERT_EQ(std::system(comando.c_str()), 0) << comando;
    const Execucao criar = Zqx({"pacote", "criar", imagem, "--modelo", "5", "--hardware", "2",
                                "--firmware", "15", "-o", "curto.zqx"});
    ASSERT_EQ(criar.codigo, 0) << criar.erro;
    EXPECT_NE(criar.saida.find(largura == 2 ? "CONVERSÃO: S1, S9 convertidos em S3 e S7\n"
                                            : "CONVERSÃO: S2, S8 convertidos em S3 e S7\n"),
              std::string::npos)
        << criar.saida;
    EXPECT_NE(criar.saida.find("TERMINA COM S7: sim"), std::string::npos) << criar.saida;
    sim.reset();
    std::remove(kFlash.c_str());
    zqxsim::Configuracao cfg = Dispositivo();
    cfg.atrasoXonMs = 0;
    Inicia(cfg);
    const Execucao r = Zqx({"flash", Porta(), "curto.zqx"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(LeArquivo(kFlash), binario);
  }
}

}  // namespace
