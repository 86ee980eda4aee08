// Signed firmware packages with zqx and Debian's minisign, both ways: keys
// made by `minisign -G` (with and without a password), packages signed by
// `minisign -S` and accepted by zqx, and signed by `zqx pacote assinar` and
// accepted by `minisign -V`; a signed package flashed byte for byte with its
// key in the history; and every refusal on a PC that trusts a key, with
// nothing sent to the simulated device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>

#include "DispositivoSimulado.h"
#include "file_util.h"
#include "minisign_teste.h"
#include "srecord_texto.h"

namespace {

using zqxtest::Execucao;
using zqxtest::LeArquivo;
using zqxtest::Zqx;

const std::string kSenha = "senha da linha 3";
const std::string kPacote = "firmware.zqx";
const std::string kAssinatura = kPacote + ".minisig";
const std::string kFlash = "flash.bin";
const std::string kChaves = "chaves";

class Assinatura : public zqxtest::DispositivoSimulado {
 protected:
  void SetUp() override {
    // An image of 16 lines of 16 bytes at 0x1000, its S0 and S7.
    std::ofstream imagem("firmware.srec");
    imagem << zqxtest::SRecord('0', 2, 0, {'z', 'q', 'x'}) << "\n";
    for (uint32_t i = 0; i < 16; ++i) {
      std::vector<uint8_t> dados(16);
      for (size_t j = 0; j < dados.size(); ++j) {
        dados[j] = static_cast<uint8_t>(i * 16 + j);
        binario += static_cast<char>(dados[j]);
      }
      imagem << zqxtest::SRecord('3', 4, 0x1000 + i * 16, dados) << "\n";
    }
    imagem << zqxtest::SRecord('7', 4, 0x1000, {}) << "\n";
    imagem.close();
    const Execucao criar = Zqx({"pacote", "criar", "firmware.srec", "--modelo", "5", "--hardware",
                                "2", "--firmware", "15", "-o", kPacote});
    ASSERT_EQ(criar.codigo, 0) << criar.erro;
    std::remove(kAssinatura.c_str());
    std::remove(kFlash.c_str());
    ASSERT_EQ(std::system(("rm -rf " + kChaves + " && mkdir " + kChaves).c_str()), 0);
    unsetenv("ZQX_CHAVES");
  }

  // Trusts the public key of the pair `nome`.
  static void Confia(const std::string& nome) { zqxtest::ConfiaEm(nome, kChaves); }
  static std::string Id(const std::string& nome) { return zqxtest::IdDaChave(nome); }

  static zqxsim::Configuracao Dispositivo() {
    zqxsim::Configuracao cfg;
    cfg.arquivoFlash = kFlash;
    cfg.atrasoCabecalhoMs = 100;
    return cfg;
  }

  // `zqx pacote assinar` with the key `nome`.key, typing `senha` when asked.
  static int AssinaComZqx(const std::string& nome, const std::string& senha,
                          const std::string& comentario, std::string* tela,
                          bool* ecoNoFim = nullptr) {
    return zqxtest::ZqxNoTerminal(
        {"pacote", "assinar", kPacote, "--chave", nome + ".key", "--comentario", comentario},
        "Senha da chave secreta " + nome + ".key: ", senha, tela, ecoNoFim);
  }

  std::string binario;
};

// The two kinds of secret key minisign -G makes.
struct Chave {
  const char* nome;
  std::string senha;
};
const Chave kChavesTeste[] = {{"sem-senha", ""}, {"com-senha", kSenha}};

TEST_F(Assinatura, AssinadoPeloMinisignAceitoPeloZqx) {
  for (const Chave& c : kChavesTeste) {
    SCOPED_TRACE(c.nome);
    ASSERT_EQ(zqxtest::GeraChaves(c.nome, c.senha), 0);
    ASSERT_EQ(zqxtest::AssinaComMinisign(kPacote, c.nome, c.senha, "firmware 15 da linha 3"), 0);
    Confia(c.nome);
    const Execucao r = Zqx({"pacote", "verificar", kPacote});
    EXPECT_EQ(r.codigo, 0) << r.erro;
    EXPECT_NE(r.saida.find("CHAVE: " + Id(c.nome) + "\n"), std::string::npos) << r.saida;
    EXPECT_NE(r.saida.find("COMENTARIO: firmware 15 da linha 3\n"), std::string::npos) << r.saida;
  }
}

TEST_F(Assinatura, AssinadoPeloZqxAceitoPeloMinisign) {
  for (const Chave& c : kChavesTeste) {
    SCOPED_TRACE(c.nome);
    ASSERT_EQ(zqxtest::GeraChaves(c.nome, c.senha), 0);
    std::remove(kAssinatura.c_str());
    std::string tela;
    bool eco = false;
    ASSERT_EQ(AssinaComZqx(c.nome, c.senha, "lote 42", &tela, &eco), 0) << tela;
    EXPECT_TRUE(eco) << "the terminal echoes again";
    EXPECT_EQ(tela.find(kSenha), std::string::npos) << "the password is never echoed: " << tela;
    EXPECT_EQ(tela.find("Senha") != std::string::npos, !c.senha.empty())
        << "asked only for a key with a password: " << tela;
    std::string minisign;
    EXPECT_EQ(zqxtest::ConfereComMinisign(kPacote, c.nome, &minisign), 0) << minisign;
    EXPECT_NE(minisign.find("Trusted comment: lote 42"), std::string::npos) << minisign;
  }
}

TEST_F(Assinatura, SenhaErradaNaoAssina) {
  ASSERT_EQ(zqxtest::GeraChaves("com-senha", kSenha), 0);
  std::string tela;
  EXPECT_EQ(AssinaComZqx("com-senha", "outra senha", "lote 42", &tela), 4);
  EXPECT_NE(tela.find("A senha não abre a chave secreta com-senha.key"), std::string::npos) << tela;
  struct stat info;
  EXPECT_NE(stat(kAssinatura.c_str(), &info), 0) << "no signature written";
}

// Ctrl-C at the password's question ends zqx as Ctrl-C does (SIGINT, after
// putting the terminal's echo back), and nothing is signed.
TEST_F(Assinatura, CtrlCNaSenhaNaoAssina) {
  ASSERT_EQ(zqxtest::GeraChaves("com-senha", kSenha), 0);
  std::string tela;
  bool eco = false;
  EXPECT_EQ(AssinaComZqx("com-senha", "\x03", "lote 42", &tela, &eco), 128 + SIGINT) << tela;
  EXPECT_TRUE(eco) << "the terminal echoes again";
  struct stat info;
  EXPECT_NE(stat(kAssinatura.c_str(), &info), 0) << "no signature written";
}

// The flash itself: the signed package reaches the device whole, the history
// row names the key; with no key trusted the package goes as before, and zqx
// says it is not signed.
TEST_F(Assinatura, PacoteAssinadoGravadoComAChaveNoHistorico) {
  ASSERT_EQ(zqxtest::GeraChaves("sem-senha", ""), 0);
  ASSERT_EQ(zqxtest::AssinaComMinisign(kPacote, "sem-senha", "", "firmware 15"), 0);
  const struct {
    bool confia;
    std::string aviso;
    std::string chaveNoHistorico;
  } casos[] = {
      {true, "foi assinado pela chave " + Id("sem-senha"), "\"chave\":\"" + Id("sem-senha") + "\""},
      {false, "não foi conferida: nenhuma chave confiável neste PC", "\"chave\":null"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.confia ? "key trusted" : "no key trusted");
    unsetenv("ZQX_CHAVES");
    if (c.confia) Confia("sem-senha");
    std::remove(kFlash.c_str());
    std::remove("historico.json");
    Inicia(Dispositivo());
    const Execucao r = Zqx({"flash", Porta(), kPacote, "--json"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(LeArquivo(kFlash), binario) << "the device's flash, byte for byte";
    EXPECT_NE(r.erro.find(c.aviso), std::string::npos) << r.erro;
    EXPECT_NE(r.saida.find(c.chaveNoHistorico), std::string::npos) << r.saida;
  }
  unsetenv("ZQX_CHAVES");
  std::remove(kAssinatura.c_str());
  // A fresh device: one flashed already runs the package's firmware, and an
  // update is done only when the device comes back with the package's.
  Inicia(Dispositivo());
  const Execucao semAssinatura = Zqx({"flash", Porta(), kPacote});
  ASSERT_EQ(semAssinatura.codigo, 0) << semAssinatura.erro;
  EXPECT_NE(semAssinatura.erro.find("O arquivo firmware.zqx não está assinado (nenhuma chave "
                                    "confiável neste PC)."),
            std::string::npos)
      << semAssinatura.erro;
}

// A line of the signature file replaced by `linha` (0 to 3).
void TrocaLinha(int qual, const std::string& linha) {
  std::vector<std::string> linhas;
  std::ifstream entrada(kAssinatura);
  for (std::string l; std::getline(entrada, l);) linhas.push_back(l);
  entrada.close();
  linhas.at(static_cast<size_t>(qual)) = linha;
  std::ofstream saida(kAssinatura, std::ios::trunc);
  for (const std::string& l : linhas) saida << l << "\n";
}

std::string Linha(int qual) {
  std::ifstream entrada(kAssinatura);
  std::string l;
  for (int i = 0; i <= qual; ++i) std::getline(entrada, l);
  return l;
}

// Writes the package `pacote` with its byte at `posicao` changed.
void MudaByte(const std::string& pacote, size_t posicao) {
  std::string mudado = pacote;
  mudado[posicao] ^= 0x20;
  std::ofstream(kPacote, std::ios::trunc) << mudado;
}

// Refused, with exit code 4, the reason, a failed row in the history, and
// not a byte sent to the device.
TEST_F(Assinatura, RecusasSemNadaEnviado) {
  ASSERT_EQ(zqxtest::GeraChaves("confiavel", ""), 0);
  ASSERT_EQ(zqxtest::GeraChaves("estranha", ""), 0);
  const std::string pacote = LeArquivo(kPacote);
  const struct {
    const char* caso;
    const char* chave;  // the key that signs; null: no signature
    bool confia;        // whether "confiavel" is trusted
    void (*estraga)(const std::string& pacote);
    std::string motivo;
  } casos[] = {
      {"a byte changed at the start", "confiavel", true, [](const std::string& p) { MudaByte(p, 0); },
       "foi alterado depois de assinado pela chave"},
      {"a byte changed in the middle", "confiavel", true,
       [](const std::string& p) { MudaByte(p, p.size() / 2); },
       "foi alterado depois de assinado pela chave"},
      {"the last byte changed", "confiavel", true,
       [](const std::string& p) { MudaByte(p, p.size() - 1); },
       "foi alterado depois de assinado pela chave"},
      {"a byte added at the end", "confiavel", true,
       [](const std::string& p) { std::ofstream(kPacote) << p << " "; },
       "foi alterado depois de assinado pela chave"},
      {"trusted comment changed", "confiavel", true,
       [](const std::string&) { TrocaLinha(2, "trusted comment: firmware 16"); },
       "O comentário confiável de firmware.zqx.minisig foi alterado"},
      {"a key not trusted", "estranha", true, [](const std::string&) {},
       "que não está entre as confiáveis deste PC"},
      {"no signature while keys are trusted", nullptr, true, [](const std::string&) {},
       "não está assinado: falta firmware.zqx.minisig"},
      {"signature short", "confiavel", true,
       [](const std::string&) { TrocaLinha(1, Linha(1).substr(0, 96)); },
       "está danificada: a linha de dados tem o tamanho errado"},
      {"signature long", "confiavel", true,
       [](const std::string&) { TrocaLinha(1, Linha(1).substr(0, 96) + "AAAAAAAA"); },
       "está danificada: a linha de dados tem o tamanho errado"},
      {"global signature long", "confiavel", true,
       [](const std::string&) { TrocaLinha(3, Linha(3).substr(0, 84) + "AAAAAAAA"); },
       "está danificada: a linha de dados tem o tamanho errado"},
      {"not base64", "confiavel", true,
       [](const std::string&) { TrocaLinha(1, "#" + Linha(1).substr(1)); },
       "está danificada: a linha de dados não é base64"},
      // "RUR" is "ED" and a byte; "RWR" makes the second letter "d" (older
      // minisign, accepted), "RXR" makes it "e", no algorithm of minisign.
      {"another algorithm", "confiavel", true,
       [](const std::string&) { TrocaLinha(1, "RX" + Linha(1).substr(2)); },
       "está danificada: o algoritmo não é Ed25519 do minisign"},
      {"a line missing", "confiavel", true,
       [](const std::string&) {
         std::ofstream(kAssinatura, std::ios::trunc) << Linha(0) << "\n" << Linha(1) << "\n";
       },
       "está danificada: as linhas não são as de um arquivo do minisign"},
      {"damaged, on a PC that trusts no key", "confiavel", false,
       [](const std::string&) { TrocaLinha(1, "#" + Linha(1).substr(1)); },
       "está danificada: a linha de dados não é base64"},
      // Present but no regular file: refused at once, never taken for a
      // missing signature (which a PC trusting no key would flash).
      {"a FIFO for a signature, on a PC that trusts no key", "confiavel", false,
       [](const std::string&) {
         std::remove(kAssinatura.c_str());
         ASSERT_EQ(mkfifo(kAssinatura.c_str(), 0600), 0);
       },
       "firmware.zqx.minisig está danificada: não pôde ser lida"},
      {"a signature file larger than any", "confiavel", true,
       [](const std::string&) {
         std::ofstream(kAssinatura, std::ios::app) << std::string(20000, '#') << "\n";
       },
       "está danificada: a linha de dados tem o tamanho errado"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    sim.reset();
    Inicia(Dispositivo());
    std::ofstream(kPacote, std::ios::trunc) << pacote;
    std::remove(kAssinatura.c_str());
    unsetenv("ZQX_CHAVES");
    if (c.chave) {
      ASSERT_EQ(zqxtest::AssinaComMinisign(kPacote, c.chave, "", "firmware 15"), 0);
    }
    if (c.confia) Confia("confiavel");
    c.estraga(pacote);
    const Execucao r = Zqx({"flash", Porta(), kPacote, "--json"});
    EXPECT_EQ(r.codigo, 4) << r.erro;
    EXPECT_NE(r.erro.find(c.motivo), std::string::npos) << r.erro;
    EXPECT_NE(r.saida.find("\"codigo\":4"), std::string::npos) << r.saida;
    EXPECT_NE(r.saida.find(c.motivo), std::string::npos) << "the reason in the history: " << r.saida;
    EXPECT_TRUE(sim->Quadros().empty()) << "nothing sent to the device";
    const Execucao verificar = Zqx({"pacote", "verificar", kPacote});
    EXPECT_EQ(verificar.codigo, 4);
    EXPECT_NE(verificar.erro.find(c.motivo), std::string::npos) << verificar.erro;
  }
}

}  // namespace
