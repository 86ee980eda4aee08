// The firmware package: building it from an image, the file it is saved as,
// reading it back, and every way those can fail.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "Bootloader.h"
#include "wxlog_capture.h"

namespace {

// Binary mode keeps CR, LF and the end-of-file byte as the case wrote them. An existing file is
// emptied first, so cases can share one name, and the stream closes at the end of the statement,
// before the file is read.
void Escreve(const std::string& nome, const std::string& conteudo) {
  std::ofstream(nome, std::ios::binary) << conteudo;
}

// Reads the raw bytes, so a comparison also covers line ends. A file that cannot be opened gives
// an empty string.
std::string Le(const std::string& nome) {
  std::ifstream in(nome, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every line of the package, read from the first; leaves the cursor at the
// start again.
std::vector<std::string> Linhas(Bootloader& b) {
  // getLine moves the cursor and wraps at the end, so the count has to bound the loop. getLinhas
  // is the number in the root, which equals the elements held for a package made by Criar but need
  // not for one read from a file.
  std::vector<std::string> linhas;
  b.Reset();
  for (int i = 0; i < b.getLinhas(); ++i) linhas.push_back(b.getLine().ToStdString());
  b.Reset();
  return linhas;
}

// S1, S2 and S3 records carry data, S0 is a header, and S7 and S9 end an image. Criar does not ask
// for well-formed records: other cases below build packages from plain runs of 'A' or from "A1".
const std::string S0 = "S0030000FC";
const std::string S1 = "S104000001FA";
const std::string S9 = "S9030000FC";
const std::string S3 = "S30900000000010203F0";
const std::string S7 = "S70500000000FA";

// The lines expected count what follows the last LF as a line of its own, so three records each
// closed by LF give four elements, the last one empty.
struct CasoImagem {
  const char* caso;
  std::string imagem;
  std::vector<std::string> linhas;
};

// The end of each line is trimmed before its length is measured, which is why 255 characters
// followed by blanks still fit. After the end record S7, an empty line, a header and a second end
// record are all accepted, since none of them carries data.
TEST(Bootloader, CriarKeepsEveryLineInOrder) {
  const CasoImagem casos[] = {
      {"LF after the last line: a last, empty element", S0 + "\n" + S1 + "\n" + S9 + "\n", {S0, S1, S9, ""}},
      {"no terminator after the last line", S0 + "\n" + S1 + "\n" + S9, {S0, S1, S9}},
      {"CR LF reads as LF", S0 + "\r\n" + S1 + "\r\n" + S9 + "\r\n", {S0, S1, S9, ""}},
      {"blanks, tabs and CRs at the ends of lines are dropped",
       S0 + " \r\n" + S1 + "\t\t\n" + S9 + "\r\r\n   ", {S0, S1, S9, ""}},
      {"... also on the last line without a terminator", S0 + "\n" + S9 + "\r", {S0, S9}},
      {"blanks inside a line stay", "S1 04\t\r00", {"S1 04\t\r00"}},
      {"empty lines inside are kept", S0 + "\n\n" + S9, {S0, "", S9}},
      {"empty image: one empty element", "", {""}},
      {"a 255-character line fits", std::string(255, 'A'), {std::string(255, 'A')}},
      {"... blanks after it do not count", std::string(255, 'A') + "  \r\n", {std::string(255, 'A'), ""}},
      {"a final DOS end-of-file byte is dropped", S0 + "\r\n" + S9 + "\r\n\x1A", {S0, S9, ""}},
      {"... also right after the last line", S0 + "\n" + S9 + "\x1A", {S0, S9}},
      {"only lines that carry no data after the end record", S0 + "\n" + S7 + "\n\n" + S0 + "\n" + S9,
       {S0, S7, "", S0, S9}},
  };
  for (const CasoImagem& c : casos) {
    // The same file is rewritten for each case, while the Bootloader is new, so no lines or cursor
    // carry over.
    Escreve("imagem.s19", c.imagem);
    Bootloader b;
    wxString erro;
    ASSERT_TRUE(b.Criar("imagem.s19", 5, 2, 14, &erro)) << c.caso << ": " << erro;
    EXPECT_TRUE(erro.empty()) << c.caso;
    EXPECT_EQ(b.getModelo(), 5) << c.caso;
    EXPECT_EQ(b.getHardware(), 2) << c.caso;
    EXPECT_EQ(b.getLinhas(), static_cast<int>(c.linhas.size())) << c.caso;
    EXPECT_EQ(Linhas(b), c.linhas) << c.caso;
  }
}

TEST(Bootloader, SaveWritesTheRootAttributesInOrderAndOneElementPerLine) {
  Escreve("imagem.s19", S0 + "\n" + S1 + "\n" + S9 + "\n");
  Bootloader b;
  ASSERT_TRUE(b.Criar("imagem.s19", 5, 2, 14));
  ASSERT_TRUE(b.Save("pacote.zqx"));

  std::istringstream xml(Le("pacote.zqx"));
  std::string linha;
  std::getline(xml, linha);
  // Searching backwards from position 0 can match only at the start. Just the version is compared,
  // which leaves the rest of the declaration free.
  EXPECT_EQ(linha.rfind("<?xml version=\"1.0\"", 0), 0u) << linha;
  std::vector<std::string> resto;
  while (std::getline(xml, linha))
    if (!linha.empty()) resto.push_back(linha);
  // Linhas is 4 for three records because the LF after the last one adds the empty element, and
  // that element is written too.
  const std::vector<std::string> esperado = {
      "<BootloaderZQX Modelo=\"5\" Hardware=\"2\" Firmware=\"14\" Linhas=\"4\">",
      " <LinhaFirmware Conteudo=\"S0030000FC\"/>",
      " <LinhaFirmware Conteudo=\"S104000001FA\"/>",
      " <LinhaFirmware Conteudo=\"S9030000FC\"/>",
      " <LinhaFirmware Conteudo=\"\"/>",
      "</BootloaderZQX>",
  };
  EXPECT_EQ(resto, esperado);
  // The bytes written, for their signature, are the file's.
  std::string escrito;
  // The second Save goes over the same file and also hands back the bytes. They must equal the
  // file exactly, or a signature made from them would not match what is on disk.
  ASSERT_TRUE(b.Save("pacote.zqx", &escrito));
  EXPECT_EQ(escrito, Le("pacote.zqx"));
  // Saving leaves the package in memory as it was.
  EXPECT_EQ(b.getLinhas(), 4);
  EXPECT_EQ(b.getLine(), S0);
}

TEST(Bootloader, SavedPackageLoadsBackAndTheCursorWraps) {
  Escreve("imagem.s19", S0 + "\n" + S1 + "\n" + S9 + "\n");
  {
    // The package that wrote the file is gone before the load, so what is read below can only come
    // from the file.
    Bootloader origem;
    ASSERT_TRUE(origem.Criar("imagem.s19", 5, 2, 14));
    ASSERT_TRUE(origem.Save("pacote.zqx"));
  }
  Bootloader b;
  ASSERT_TRUE(b.Load("pacote.zqx"));
  EXPECT_TRUE(b.Carregado());
  EXPECT_EQ(b.getModelo(), 5);
  EXPECT_EQ(b.getHardware(), 2);
  EXPECT_EQ(b.getFirmware(), 14);
  EXPECT_EQ(b.getLinhas(), 4);
  // Four elements and six reads: after the empty last one the cursor goes back to the first
  // without any sign. A caller that wants each line once must count them.
  const std::string sequencia[] = {S0, S1, S9, "", S0, S1};
  for (const std::string& esperada : sequencia) EXPECT_EQ(b.getLine(), esperada);
  b.Reset();
  EXPECT_EQ(b.getLine(), S0) << "Reset starts again at the first line";
}

// Blanks before a number are skipped and reading stops at the first character that is not part of
// it: "12abc" gives 12 and " -3x" gives -3. A loop bounded by getLinhas would not run here,
// although one element is held.
TEST(Bootloader, RootNumbersReadTheirLeadingDigits) {
  Escreve("pacote.zqx",
          "<?xml version=\"1.0\"?>\n"
          "<BootloaderZQX Modelo=\"12abc\" Linhas=\" -3x\" Firmware=\"9\"><LinhaFirmware/></BootloaderZQX>\n");
  Bootloader b;
  ASSERT_TRUE(b.Load("pacote.zqx"));
  EXPECT_EQ(b.getModelo(), 12);
  EXPECT_EQ(b.getFirmware(), 9);
  EXPECT_EQ(b.getHardware(), 0) << "missing attribute";
  EXPECT_EQ(b.getLinhas(), -3);
  EXPECT_EQ(b.QuantasLinhas(), 1) << "the elements held, not what Linhas says";
  EXPECT_EQ(b.getLine(), "") << "element without Conteudo";
}

TEST(Bootloader, WithoutAPackageEverythingReadsEmpty) {
  Bootloader b;
  EXPECT_FALSE(b.Carregado());
  EXPECT_EQ(b.getModelo(), 0);
  EXPECT_EQ(b.getHardware(), 0);
  EXPECT_EQ(b.getLinhas(), 0);
  EXPECT_EQ(b.QuantasLinhas(), 0);
  EXPECT_EQ(b.getLine(), "");
  // Removes what an earlier run may have left, so the check after Save tells only of this Save.
  wxRemoveFile("vazio.zqx");
  EXPECT_FALSE(b.Save("vazio.zqx"));
  EXPECT_FALSE(wxFileExists("vazio.zqx"));
}

TEST(Bootloader, RootWithoutLinesGivesEmptyLines) {
  Escreve("pacote.zqx", "<BootloaderZQX Modelo=\"1\" Linhas=\"0\"/>");
  Bootloader b;
  ASSERT_TRUE(b.Load("pacote.zqx"));
  // Read twice because wrapping has no first line to go back to: the second call must also return
  // empty, not loop or follow a null element.
  EXPECT_EQ(b.getLine(), "");
  EXPECT_EQ(b.getLine(), "");
}

// A line longer than a package holds is refused whole: a cut S-record would
// flash a corrupt image, and stopping there would drop the rest of the file.
TEST(Bootloader, CriarRefusesALineTooLong) {
  Escreve("curta.s19", S0 + "\n" + S9 + "\n");
  Escreve("longa.s19", S0 + "\r\n" + std::string(300, 'F') + "\r\n" + S9 + "\r\n");
  Bootloader b;
  // A good package is built first, so the checks after the failure show that it was dropped and
  // not merely that nothing was loaded.
  ASSERT_TRUE(b.Criar("curta.s19", 1, 1, 1));
  wxString erro;
  EXPECT_FALSE(b.Criar("longa.s19", 5, 2, 14, &erro));
  EXPECT_TRUE(erro.Contains("Linha 2")) << erro;
  EXPECT_TRUE(erro.Contains("300")) << erro;
  EXPECT_FALSE(b.Carregado()) << "the earlier package must not survive a failed build";
  EXPECT_EQ(b.getLinhas(), 0);
  EXPECT_EQ(b.getLine(), "");
  EXPECT_FALSE(b.Save("longa.zqx"));

  // One character past the 255 that fit, and with no message pointer given, so the refusal must
  // not depend on one.
  Escreve("256.s19", std::string(256, 'A'));
  EXPECT_FALSE(b.Criar("256.s19", 5, 2, 14));
}

// The transfer stops at the first end record, so an image whose data goes on
// past it would leave the device with part of its firmware: refused, naming
// the line. Only a final end-of-file byte is forgiven, not one inside.
TEST(Bootloader, CriarRefusesDataAfterTheEndRecordNamingTheLine) {
  const struct {
    const char* caso;
    std::string imagem;
    const char* mensagem;
  } casos[] = {
      {"two images joined with cat", S0 + "\n" + S3 + "\n" + S7 + "\n" + S0 + "\n" + S3 + "\n" + S7 + "\n",
       "Linha 5 da imagem é um registro de dados depois do registro final (S7) da linha 3"},
      {"an S1 record after the end record", S0 + "\r\n" + S7 + "\r\n\r\n" + S1 + "\r\n",
       "Linha 4 da imagem é um registro de dados depois do registro final (S7) da linha 2"},
      {"an S2 record after the end record", S7 + "\nS2080000000102F4",
       "Linha 2 da imagem é um registro de dados depois do registro final (S7) da linha 1"},
      {"an end-of-file byte inside the image", S0 + "\x1A\n" + S9, "Linha 1 da imagem tem o caractere de controle 26"},
  };
  for (const auto& c : casos) {
    Escreve("imagem.s19", c.imagem);
    Bootloader b;
    wxString erro;
    EXPECT_FALSE(b.Criar("imagem.s19", 5, 2, 14, &erro)) << c.caso;
    // The expected words hold accented letters, so they are converted from UTF-8 explicitly and
    // not by the locale in use.
    EXPECT_TRUE(erro.Contains(wxString::FromUTF8(c.mensagem))) << c.caso << ": " << erro;
    EXPECT_FALSE(b.Carregado()) << c.caso;
  }
}

TEST(Bootloader, CriarFromAnImageThatCannotBeRead) {
  const char* const imagens[] = {"nao-existe.s19", "."};  // missing; a directory
  for (const char* imagem : imagens) {
    Bootloader b;
    wxString erro;
    EXPECT_FALSE(b.Criar(imagem, 5, 2, 14, &erro)) << imagem;
    EXPECT_TRUE(erro.Contains(imagem)) << imagem << ": " << erro;
    EXPECT_FALSE(b.Carregado()) << imagem;
    EXPECT_FALSE(b.Criar(imagem, 5, 2, 14)) << imagem << " without a message pointer";
  }
}

TEST(Bootloader, LoadOfAMissingFileFailsSilently) {
  Escreve("imagem.s19", S0 + "\n");
  Bootloader b;
  ASSERT_TRUE(b.Criar("imagem.s19", 5, 2, 14));
  // The capture starts after Criar, so it holds only what Load reports.
  zqxtest::LogCapture log;
  EXPECT_FALSE(b.Load("nao-existe.zqx"));
  EXPECT_FALSE(b.Carregado());
  EXPECT_EQ(b.getLinhas(), 0);
  // The streamed text is evaluated only when the check fails, that is, when there is a message, so
  // front is not called on an empty list.
  EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
}

TEST(Bootloader, LoadRefusesWhatIsNotAPackage) {
  const struct {
    const char* caso;
    const char* conteudo;
  } casos[] = {
      {"not XML", "S0030000FC\nS9030000FC\n"},
      {"empty file", ""},
      {"another root", "<modelos><modelo id=\"1\" nome=\"X\"/></modelos>"},
  };
  Escreve("imagem.s19", S0 + "\n");
  for (const auto& c : casos) {
    Escreve("outro.xml", c.conteudo);
    Bootloader b;
    // Each case starts with a package loaded, to show that a refused file clears it as well.
    ASSERT_TRUE(b.Criar("imagem.s19", 5, 2, 14));
    {
      // The block ends the silence right after Load, so messages from the checks that follow are
      // not swallowed.
      wxLogNull semMensagens;  // the library reports the parse failures
      EXPECT_FALSE(b.Load("outro.xml")) << c.caso;
    }
    EXPECT_FALSE(b.Carregado()) << c.caso;
    EXPECT_EQ(b.getLine(), "") << c.caso;
  }
}

// The cursor points into the tree; a new package must not leave it pointing
// into the old one (the sanitizer run catches the read of freed memory).
TEST(Bootloader, ANewPackageStartsAtItsFirstLine) {
  Escreve("a.s19", "A1\nA2\n");
  Escreve("b.s19", "B1\nB2\n");
  Bootloader b;
  ASSERT_TRUE(b.Criar("a.s19", 1, 1, 1));
  ASSERT_TRUE(b.Save("a.zqx"));
  // Reading one line moves the cursor on to "A2" in the old tree, so a cursor that was not reset
  // would show at the next read. The same is done before Load, which covers both ways of replacing
  // a package.
  EXPECT_EQ(b.getLine(), "A1");
  ASSERT_TRUE(b.Criar("b.s19", 1, 1, 1));
  EXPECT_EQ(b.getLine(), "B1");
  ASSERT_TRUE(b.Load("a.zqx"));
  EXPECT_EQ(b.getLine(), "A1");
}

TEST(Bootloader, SaveToAnUnwritablePlaceFails) {
  Escreve("imagem.s19", S0 + "\n");
  Bootloader b;
  ASSERT_TRUE(b.Criar("imagem.s19", 5, 2, 14));
  zqxtest::LogCapture log;
  // Tests run as root, so only a missing directory reliably stops a write.
  std::string escrito = "antes";
  // The string starts as "antes" so that one emptied by Save can be told from one left untouched.
  EXPECT_FALSE(b.Save("nao-existe/pacote.zqx", &escrito));
  EXPECT_EQ(escrito, "") << "no bytes to sign from a package not written";
  EXPECT_TRUE(log.Messages().empty()) << "the caller reports it, not a library dialog";
  // A failed Save keeps the package, unlike a failed Criar or Load, so the caller can try again
  // with another name.
  EXPECT_TRUE(b.Carregado());
}

}  // namespace
