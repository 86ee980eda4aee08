// Firmware with the zqx program against the simulated device: an image made
// by srec_cat turned into a package by `zqx pacote criar`, flashed by `zqx
// flash` and compared byte for byte with what the device wrote to its flash
// file; the entry for a device already in its bootloader; Ctrl-C in the
// middle and the resume it suggests; and the refusals, with their exit codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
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

// "ATUALIZAR FIRMWARE": from the header on, with no check of the package.
TEST_F(Flash, SemHabilitarParaDispositivoNoBootloader) {
  ASSERT_EQ(Pacote("outro.zqx", 9).codigo, 0);
  Inicia(Dispositivo(true));
  const Execucao r = Zqx({"flash", Porta(), "outro.zqx", "--sem-habilitar"});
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
  EXPECT_EQ(criar.erro, "zqx: A imagem não tem o registro final S7.\nNenhum pacote foi gerado.\n");
  EXPECT_FALSE(std::ifstream("sem-s7.zqx").good()) << "no package written";

  // The same lines in a package made by hand.
  std::ofstream pacote("sem-s7.zqx");
  pacote
      << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BootloaderZQX Modelo=\"5\" Hardware=\"2\" "
         "Firmware=\"15\" Linhas=\"2\">\n <LinhaFirmware Conteudo=\"S00600004844521B\"/>\n"
         " <LinhaFirmware Conteudo=\"S5030001FB\"/>\n</BootloaderZQX>\n";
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

}  // namespace
