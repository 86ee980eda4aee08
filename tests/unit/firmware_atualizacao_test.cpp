// The update's pieces: which packages may be sent, the groups and the four
// numbers of each command, the gauge's arithmetic and the reading of the
// device's answers.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/log.h>

#include "AtualizacaoFirmware.h"
#include "Bootloader.h"
#include "ProtocoloUPS.h"
#include "ComandoUPS.h"
#include "GrupoComandoUPS.h"
#include "log_capture.h"
#include "RespostaUPS.h"

namespace {

using A = AtualizacaoFirmware;

const std::string S0 = "S00600004844521B";
const std::string S1a = "S1050000AABB95";
const std::string S1b = "S1050002CCDD4F";
const std::string S7 = "S70500000000FA";

// A package of `linhas` (each ended by a line feed, so the package ends with
// an empty element), saved as "pacote.zqx" and loaded by Carrega. Returns its
// result.
int Pacote(const std::vector<std::string>& linhas, Bootloader& pacote) {
  std::string imagem;
  for (const std::string& l : linhas) imagem += l + "\n";
  std::ofstream("imagem.srec", std::ios::binary) << imagem;
  Bootloader criado;
  EXPECT_TRUE(criado.Criar("imagem.srec", 5, 2, 15));
  EXPECT_TRUE(criado.Save("pacote.zqx"));
  return A::Carrega(pacote, "pacote.zqx");
}

struct Comando {
  int tamanho, resposta, timeout, retries;
  std::string comentario;
};

std::vector<Comando> Comandos(const GrupoComandoUPS& g) {
  std::vector<Comando> comandos;
  for (const ComandoUPS* c = g.PegaRaiz(); c != nullptr; c = c->PegaProximo()) {
    comandos.push_back({c->PegaTamanho(), c->PegaRespostaEsperada(), c->PegaTimeout(),
                        c->PegaRetries(), c->PegaComentario().ToStdString()});
  }
  return comandos;
}

void EsperaComandos(const GrupoComandoUPS& g, const std::vector<Comando>& esperados,
                    const std::string& caso) {
  const std::vector<Comando> obtidos = Comandos(g);
  ASSERT_EQ(obtidos.size(), esperados.size()) << caso;
  for (size_t i = 0; i < obtidos.size(); ++i) {
    EXPECT_EQ(obtidos[i].tamanho, esperados[i].tamanho) << caso << ", command " << i;
    EXPECT_EQ(obtidos[i].resposta, esperados[i].resposta) << caso << ", command " << i;
    EXPECT_EQ(obtidos[i].timeout, esperados[i].timeout) << caso << ", command " << i;
    EXPECT_EQ(obtidos[i].retries, esperados[i].retries) << caso << ", command " << i;
    EXPECT_EQ(obtidos[i].comentario, esperados[i].comentario) << caso << ", command " << i;
  }
}

std::string Enviado(const GrupoComandoUPS& g) {
  const ComandoUPS* c = g.PegaRaiz();
  if (c == nullptr || c->PegaTamanho() <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(c->PegaPacote()), c->PegaTamanho());
}

// A package file written by hand, as a file from elsewhere may be: its
// `linhas` and whatever "Linhas" says.
void PacoteEscrito(const std::vector<std::string>& linhas, const std::string& contagem) {
  std::ofstream arquivo("escrito.zqx");
  arquivo << "<BootloaderZQX Modelo=\"5\" Hardware=\"2\" Firmware=\"15\" Linhas=\"" << contagem
          << "\">";
  for (const std::string& l : linhas) arquivo << "<LinhaFirmware Conteudo=\"" << l << "\"/>";
  arquivo << "</BootloaderZQX>";
}

// Every line the file holds is looked at once (a count far too large must not
// freeze the window) and proved (ProvaPacote): a package whose "Linhas" is
// not its count of lines, or whose lines the device cannot take whole, is
// refused before anything is sent.
TEST(Carrega, SoAceitaPacoteQueTerminaNaLinhaFinal) {
  const std::string tudo = "2147483647";
  struct Caso {
    const char* caso;
    std::vector<std::string> linhas;
    std::string contagem;  // "Linhas"
    int esperado;
  } casos[] = {
      {"end record last", {S0, S1a, S7, ""}, "4", A::PACOTE_OK},
      {"a header and empty lines after the end record", {S0, S1a, S7, "", S0, ""}, "6",
       A::PACOTE_DADOS_APOS_FIM},
      {"Linhas understates: a line was deleted or the count edited", {S0, S1a, S1b, S7}, "2",
       A::PACOTE_INVALIDO},
      {"Linhas 0", {S0, S1a, S7}, "0", A::PACOTE_INVALIDO},
      {"an S9 end: the device would restart there", {S0, S1a, "S9030000FC"}, "3", A::PACOTE_INVALIDO},
      {"no end record", {S0, S1a}, "2", A::PACOTE_SEM_FIM},
      {"no end record, Linhas far beyond the file", {S0, S1a}, tudo, A::PACOTE_INVALIDO},
      {"s7 in lower case is not the end record", {S0, "s70500000000FA"}, "2", A::PACOTE_INVALIDO},
      {"a data record after the end record", {S0, S1a, S7, S1b}, "4", A::PACOTE_DADOS_APOS_FIM},
      {"two images joined", {S0, S1a, S7, S0, S1b, S7}, "6", A::PACOTE_DADOS_APOS_FIM},
      {"no data: the flash would only be erased", {S0, S7}, "2", A::PACOTE_INVALIDO},
  };
  for (const Caso& c : casos) {
    PacoteEscrito(c.linhas, c.contagem);
    Bootloader pacote;
    EXPECT_EQ(A::Carrega(pacote, "escrito.zqx"), c.esperado) << c.caso;
    // The check leaves the cursor on the first line.
    EXPECT_EQ(pacote.getLine().ToStdString(), S0) << c.caso;
  }
}

// What Criar builds passes the same check.
TEST(Carrega, PacoteCriadoDeUmaImagemPassa) {
  Bootloader pacote;
  EXPECT_EQ(Pacote({S0, S1a, S1b, S7}, pacote), A::PACOTE_OK);
}

TEST(Carrega, RecusaArquivoQueNaoEPacote) {
  std::ofstream("quebrado.zqx") << "<BootloaderZQX Linhas=\"1\"><LinhaFirmware";
  std::ofstream("outro.xml") << "<Teste><LinhaFirmware Conteudo=\"" << S7 << "\"/></Teste>";
  wxLogNull semAvisos;  // the XML library reports the broken file its own way
  for (const char* arquivo : {"nao-existe.zqx", "quebrado.zqx", "outro.xml"}) {
    Bootloader pacote;
    EXPECT_EQ(A::Carrega(pacote, arquivo), A::PACOTE_ILEGIVEL) << arquivo;
  }
}

TEST(Carrega, MensagensNomeiamOArquivoEALinha) {
  PacoteEscrito({S0, S1a, S7, "", "", S1b, S7}, "7");
  Bootloader pacote;
  ASSERT_EQ(A::Carrega(pacote, "escrito.zqx"), A::PACOTE_DADOS_APOS_FIM);
  EXPECT_EQ(A::MensagemRecusa(A::PACOTE_DADOS_APOS_FIM, "x.zqx", pacote).utf8_string(),
            "O pacote de firmware x.zqx tem dados na linha 6, depois da linha final (S7) 3: a "
            "gravação pararia na linha 3 e o dispositivo ficaria com parte da imagem.");
  EXPECT_EQ(A::MensagemRecusa(A::PACOTE_ILEGIVEL, "x.zqx", pacote).utf8_string(),
            "Não foi possível ler o pacote de firmware x.zqx.");
  EXPECT_EQ(A::MensagemRecusa(A::PACOTE_SEM_FIM, "x.zqx", pacote).utf8_string(),
            "O pacote de firmware x.zqx não tem a linha final (S7).");
}

TEST(Grupos, InicioMudaPara19200ERecebeOCabecalho) {
  std::unique_ptr<GrupoComandoUPS> g(A::NovoGrupoInicio());
  EXPECT_EQ(g->PegaTestSlot(), SLOT_DUT);
  EXPECT_EQ(g->PegaComentario().ToStdString(), "Bootloader");
  EsperaComandos(*g, {{-1, EST_TIMEOUT, 19200, 0, "Muda Velocidade da Porta"},
                      {0, EST_RAWDATA_OK, 12000, 70, "Cabecalho"}},
                 "start group");
}

// Each line goes out as its bare characters; the end record also returns the
// port to 2400 baud.
TEST(Grupos, LinhaEAUltimaLinha) {
  const std::vector<Comando> linha = {{0, EST_XOFF_OK, 200, 0, "Aguarda Xoff"},
                                      {0, EST_XON_OK, 200, 0, "Aguarda Xon"}};
  for (const std::string& texto : {S0, S1a, S7}) {
    std::unique_ptr<GrupoComandoUPS> g(A::NovoGrupoLinha(texto));
    std::vector<Comando> comandos = linha;
    comandos[0].tamanho = static_cast<int>(texto.size());
    if (texto == S7) comandos.push_back({-1, EST_TIMEOUT, 2400, 0, "Muda Velocidade da Porta"});
    EsperaComandos(*g, comandos, texto);
    EXPECT_EQ(Enviado(*g), texto);
    EXPECT_EQ(g->PegaTestSlot(), SLOT_DUT);
    EXPECT_EQ(g->PegaComentario().ToStdString(), "Linha");
  }
}

// A package of 100 lines and its empty element: the first line is not
// counted, 98 are, and the end record drops the gauge to 0.
TEST(Gauge, PassosDe32EZeroNaLinhaFinal) {
  const int faixa = 101;
  int enviadas = 0;
  std::vector<int> valores;
  for (int linha = 2; linha <= 100; ++linha) {
    const int v = A::ContaLinha(&enviadas, linha == 100, faixa);
    if (v >= 0) valores.push_back(v);
  }
  EXPECT_EQ(valores, (std::vector<int>{32, 64, 96, 0}));
  EXPECT_EQ(enviadas, 1);
}

TEST(Gauge, NaoPassaDoFimDaFaixa) {
  int enviadas = 63;
  EXPECT_EQ(A::ContaLinha(&enviadas, false, 40), 40);
  EXPECT_EQ(A::ContaLinha(&enviadas, false, 40), -1);

  Bootloader semPacote;
  EXPECT_EQ(A::FaixaGauge(semPacote), 1);
  Bootloader pacote;
  ASSERT_EQ(Pacote({S0, S1a, S7}, pacote), A::PACOTE_OK);
  EXPECT_EQ(A::FaixaGauge(pacote), 4);
}

// The gauge's range is the lines the package holds, whatever "Linhas" says.
TEST(Gauge, FaixaContaAsLinhasDoPacote) {
  const std::vector<std::string> quatro = {S0, S1a, S1b, S7};
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    std::string contagem;  // "Linhas"
    int faixa;
  } casos[] = {
      {"Linhas true", quatro, "4", 4},
      {"Linhas far beyond the file", quatro, "2147483647", 4},
      {"Linhas understates", quatro, "2", 4},
      {"Linhas 0", quatro, "0", 4},
      {"Linhas negative", quatro, "-3", 4},
      {"Linhas not a number", quatro, "muitas", 4},
      {"no lines at all", {}, "5", 1},
  };
  for (const auto& c : casos) {
    PacoteEscrito(c.linhas, c.contagem);
    Bootloader pacote;
    ASSERT_TRUE(pacote.Load("escrito.zqx")) << c.caso;
    EXPECT_EQ(A::FaixaGauge(pacote), c.faixa) << c.caso;
  }
}

TEST(Respostas, CabecalhoModeloHardwareEOLog) {
  std::vector<unsigned char> bytes(70);
  // Three-digit values make the line longer than one log piece may be.
  for (int i = 0; i < 70; ++i) bytes[i] = static_cast<unsigned char>(180 + i);
  bytes[67] = 7;
  bytes[68] = 3;
  const RespostaUPS cabecalho(EST_RAWDATA_OK, bytes.data(), 70);
  EXPECT_EQ(A::ModeloCabecalho(&cabecalho), 7);
  EXPECT_EQ(A::HardwareCabecalho(&cabecalho), 3);
  EXPECT_EQ(A::ModeloCabecalho(nullptr), 0);

  zqxtest::LogCapturado log("cabecalho.txt", false);
  *log.log() << '\r' << "antes";
  A::RegistraCabecalho(log.log(), &cabecalho);
  A::RegistraCabecalho(nullptr, &cabecalho);  // no log: nothing happens
  std::string esperado;
  for (int i = 0; i < 67; ++i) esperado += " " + std::to_string(bytes[i]);
  esperado += " 7";  // byte 67; bytes 68 and 69 are not logged
  EXPECT_EQ(log.Linhas(), (std::vector<std::string>{"antes", esperado}));
}

}  // namespace
