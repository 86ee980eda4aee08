// The files a technician hands the program are read within bounds: a FIFO, a
// device or a folder is refused without being opened, a file over its limit
// before it is read whole, and a file that is not well-formed XML says the
// parser's reason with its line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "ArquivoXML.h"
#include "Bootloader.h"
#include "GrupoComandoUPS.h"
#include "LinhasImagem.h"
#include "RegistroStatus.h"
#include "log_capture.h"
#include "log_conta.h"

namespace {

// The limit is 1000 bytes for each row. The files of 1000 and 1001 bytes fix the edge: a file
// exactly at the limit is read, one byte more is refused.
TEST(ArquivoLimites, CadaArquivoTemSuaLeitura) {
  std::ofstream("pequeno.txt") << "S0030000FC\n";
  std::ofstream("limite.txt") << std::string(1000, 'x');
  std::ofstream("acima.txt") << std::string(1001, 'x');
  // A FIFO left by a run that stopped early would make mkfifo fail and end the test here.
  std::remove("fifo");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  // The result is not checked: a folder left by an earlier run serves just as well.
  mkdir("pasta", 0700);
  const struct {
    const char* caminho;
    Leitura esperada;
  } casos[] = {
      {"pequeno.txt", Leitura::LIDO},
      {"limite.txt", Leitura::LIDO},
      {"acima.txt", Leitura::GRANDE_DEMAIS},
      {"fifo", Leitura::NAO_E_ARQUIVO},  // an open would wait for a writer for ever
      {"/dev/zero", Leitura::NAO_E_ARQUIVO},
      {"pasta", Leitura::NAO_E_ARQUIVO},
      {"nao-existe.txt", Leitura::AUSENTE},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caminho);
    // Starts non-empty so that a refusal has to clear it; a reader that merely left the string
    // alone would fail the check below.
    std::string conteudo = "antes";
    EXPECT_EQ(static_cast<int>(LeArquivo(c.caminho, &conteudo, 1000)),
              static_cast<int>(c.esperada));
    if (c.esperada != Leitura::LIDO) EXPECT_TRUE(conteudo.empty());
    if (c.esperada != Leitura::LIDO) EXPECT_FALSE(MotivoLeitura(c.esperada, c.caminho, 1000).empty());
  }
  // The text comes from the arguments alone: x.srec is never created here, and the limit passed in
  // is what appears as 16 MiB.
  EXPECT_EQ(MotivoLeitura(Leitura::GRANDE_DEMAIS, "x.srec", LIMITE_IMAGEM).utf8_string(),
            "o arquivo x.srec tem mais de 16 MiB, mais que qualquer arquivo deste tipo");
  std::remove("fifo");
}

TEST(ArquivoLimites, ImagemGrandeOuFifoRecusadaComOMotivo) {
  std::remove("imagem.fifo");
  ASSERT_EQ(mkfifo("imagem.fifo", 0600), 0);
  {
    // Seeking to the limit and writing one byte gives a file of LIMITE_IMAGEM + 1 bytes without
    // writing the rest. The inner block closes the stream, so the full size is on disk before the
    // image is read.
    std::ofstream grande("grande.srec", std::ios::binary);
    grande.seekp(static_cast<std::streamoff>(LIMITE_IMAGEM));
    grande.put('\n');
  }
  std::string conteudo;
  wxString erro;
  EXPECT_FALSE(LinhasImagem::Le("imagem.fifo", &conteudo, &erro));
  EXPECT_NE(erro.utf8_string().find("não é um arquivo comum"), std::string::npos) << erro;
  EXPECT_FALSE(LinhasImagem::Le("grande.srec", &conteudo, &erro));
  EXPECT_NE(erro.utf8_string().find("tem mais de 16 MiB"), std::string::npos) << erro;
  std::remove("imagem.fifo");
  std::remove("grande.srec");
}

TEST(ArquivoLimites, XmlMalFormadoDizALinhaEOMotivo) {
  std::ofstream("quebrado.zqx") << "<BootloaderZQX Linhas=\"1\">\n <LinhaFirmware Conteudo=\"S0\">\n"
                                   "</BootloaderZQX>\n";
  wxLogNull semMensagens;
  wxString motivo;
  const std::unique_ptr<wxXmlNode> raiz(CarregaRaizXML("quebrado.zqx", LIMITE_PACOTE, &motivo));
  EXPECT_EQ(raiz, nullptr);
  // Only the start is compared; what follows the colon is the parser's own wording.
  EXPECT_EQ(motivo.utf8_string().rfind("não é XML bem formado: linha 3, coluna 3: ", 0), 0u)
      << motivo;
  Bootloader pacote;
  wxString doPacote;
  EXPECT_FALSE(pacote.Load("quebrado.zqx", &doPacote));
  // The package loader must hand on the shared reader's reason unchanged.
  EXPECT_EQ(doPacote, motivo);
  wxString doScript;
  std::ofstream("quebrado.xml") << "<Teste>\n<Grupo>\n";
  std::unique_ptr<GrupoComandoUPSList> lista(GrupoComandoUPS::Load("quebrado.xml", &doScript));
  EXPECT_TRUE(lista->empty());
  EXPECT_NE(doScript.utf8_string().find("linha 3"), std::string::npos) << doScript;
  wxString bom;
  std::ofstream("bom.zqx") << "<BootloaderZQX Linhas=\"0\"/>\n";
  const std::unique_ptr<wxXmlNode> lido(CarregaRaizXML("bom.zqx", LIMITE_PACOTE, &bom));
  EXPECT_NE(lido, nullptr);
  EXPECT_TRUE(bom.empty());
}

// A script's time-outs and resends have bounds, named with the line.
TEST(ArquivoLimites, ScriptComTimeoutOuRetriesForaDosLimites) {
  const struct {
    const char* comando;
    const char* recusa;  // empty: read
  } casos[] = {
      {"Timeout=\"12000\" Retries=\"255\"", ""},
      {"Timeout=\"12001\" Retries=\"1\"", "linha 2: Timeout 12001 fora de 0 a 12000"},
      {"Timeout=\"-1\" Retries=\"1\"", "linha 2: Timeout -1 fora de 0 a 12000"},
      {"Timeout=\"40\" Retries=\"256\"", "linha 2: Retries 256 fora de 0 a 255"},
      {"Timeout=\"40\" Retries=\"2147483647\"", "linha 2: Retries 2147483647 fora de 0 a 255"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comando);
    std::ofstream("limites.xml") << "<Teste><Grupo Comentario=\"g\">\n<Comando Pacote=\"94\" "
                                    "Tamanho=\"1\" RespostaEsperada=\"32\" "
                                 << c.comando << "/>\n</Grupo></Teste>\n";
    wxString recusa;
    std::unique_ptr<GrupoComandoUPSList> lista(GrupoComandoUPS::Load("limites.xml", &recusa));
    EXPECT_EQ(recusa.utf8_string(), c.recusa);
    EXPECT_EQ(lista->size(), std::string(c.recusa).empty() ? 1u : 0u);
    // The list holds plain pointers, so freeing it leaves its groups to be deleted one by one.
    for (GrupoComandoUPS* g : *lista) delete g;
  }
  // A reconnect's Timeout is its baud rate.
  std::ofstream("volta.xml") << "<Teste><Grupo><Comando Tamanho=\"-1\" Timeout=\"19200\"/>"
                                "</Grupo></Teste>\n";
  wxString recusa;
  // 19200 is past the 12000 that bounds the rows above, so an empty refusal shows that the bound
  // is not applied to a command whose Tamanho is -1.
  std::unique_ptr<GrupoComandoUPSList> lista(GrupoComandoUPS::Load("volta.xml", &recusa));
  EXPECT_TRUE(recusa.empty()) << recusa;
  for (GrupoComandoUPS* g : *lista) delete g;
}

// A broken model table is said once: the warning for the command line, and
// one log line however many records are shown.
TEST(ArquivoLimites, TabelaDeModelosQuebradaDitaUmaVez) {
  std::ofstream(RegistroStatus::ARQUIVO_MODELOS) << "<modelos><modelo id=\"7\"";
  // Capturing starts before the first AvisoTabela call, or the single log line could be missed.
  zqxtest::LogCapturado log("limites_log.txt");
  const wxString aviso = RegistroStatus::AvisoTabela();
  EXPECT_EQ(aviso.utf8_string().rfind("A tabela de modelos Upsconstraints.xml não pôde ser lida (não "
                                      "é XML bem formado: linha 1",
                                      0),
            0u)
      << aviso;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RegistroStatus::AvisoTabela(), aviso);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[RegistroStatus]A tabela de modelos Upsconstraints.xml"), 1);
  std::remove(RegistroStatus::ARQUIVO_MODELOS);
  // The answer must follow the file: once it is removed, the earlier warning may not linger.
  EXPECT_TRUE(RegistroStatus::AvisoTabela().empty()) << "a missing table is no fault";
}

}  // namespace
