// Production recipes without a device: the SHA-256 of known messages, a recipe
// read with every file it names (paths from its own folder, each file's
// digest), the serial number's text, and every way a recipe is refused before
// a port opens, each naming the file and the line.
#include <gtest/gtest.h>

#include <string>

#include "Medicoes.h"
#include "ReceitaProducao.h"
#include "Sha256.h"
#include "arquivos_receita.h"
#include "file_util.h"
#include "pasta_temporaria.h"

namespace {

using R = ReceitaProducao;

// Writes recipes into a temporary folder beside a package and a profile, reads them back through
// ReceitaProducao, and checks the fields or the refusal that come out. The fixture puts the two
// named files in place first, because a recipe that names an absent file is refused. Receita wraps
// a body in the XML frame, Le saves and reads it, and each test then looks at the result. The
// digest, serial number and measurement tests need no files and call the classes directly.
std::string Utf8(const wxString& s) { return s.utf8_string(); }

std::string Receita(const std::string& corpo) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<zqxreceita versao=\"1\" nome=\"Linha 3 - modelo 5\">\n" +
         corpo + "</zqxreceita>\n";
}

class Receitas : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so nothing is written to an empty
    // path.
    ASSERT_FALSE(pasta.Pasta().empty());
    zqxtest::Escreve(pasta.Caminho("firmware-15.zqx"), zqxtest::PacoteReceita());
    zqxtest::Escreve(pasta.Caminho("linha3.zqxperfil"), zqxtest::kPerfilReceita);
  }
  // Writes `texto` as the recipe and reads it.
  bool Le(const std::string& texto, R* receita, wxString* recusa) {
    // Each call overwrites the same recipe file, which lets one test read many recipes in turn,
    // but only the last one stays on disk.
    zqxtest::Escreve(pasta.Caminho("r.zqxreceita"), texto);
    return R::Le(wxString::FromUTF8(pasta.Caminho("r.zqxreceita")), receita, recusa);
  }
  zqxtest::PastaTemporaria pasta;
};

TEST(Sha256, MensagensConhecidas) {
  struct Caso {
    std::string mensagem;
    const char* digest;
  };
  // The lengths sit at the edges of the 64-byte block. With 56 bytes, the padding byte and the
  // 8-byte length make 65, one too many for a single block. A million bytes are exactly 15625
  // blocks, so the padding fills one of its own.
  const Caso casos[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the padding needs a second block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Caso& c : casos) {
    // Prints the size and not the message, which may be a million characters long.
    EXPECT_EQ(Sha256::De(c.mensagem), c.digest) << c.mensagem.size() << " bytes";
  }
  // Fed in pieces that straddle the blocks, the same digest.
  Sha256 pedacos;
  const std::string m = casos[2].mensagem;
  // The 56 bytes go in as eight pieces of 7; the minimum keeps the last piece inside the message
  // if its length stops being a multiple of 7.
  for (size_t i = 0; i < m.size(); i += 7) pedacos.Acrescenta(m.data() + i, std::min<size_t>(7, m.size() - i));
  EXPECT_EQ(pedacos.Hex(), casos[2].digest);
}

TEST_F(Receitas, LeTudoComOsArquivosDaPastaDaReceita) {
  R receita;
  wxString recusa;
  ASSERT_TRUE(Le(Receita(" <pacote arquivo=\"firmware-15.zqx\" sempre=\"sim\"/>\n"
                         " <perfil arquivo=\"linha3.zqxperfil\"/>\n"
                         " <numeroSerie prefixo=\"L3A\" digitos=\"11\" reserva=\"50\"/>\n"
                         " <aceite medida=\"rede1-tensao\" min=\"200\" max=\"240\"/>\n"
                         " <aceite medida=\"saida-corrente\" min=\"0\" max=\"12.5\"/>\n"),
                 &receita, &recusa))
      << Utf8(recusa);
  EXPECT_EQ(receita.Nome(), "Linha 3 - modelo 5");
  // The recipe's own digest is compared with that of the bytes on disk, so it covers the file as
  // saved, XML declaration included.
  EXPECT_EQ(receita.Proprio().sha256,
            Sha256::De(zqxtest::LeArquivo(pasta.Caminho("r.zqxreceita"))));
  // Asserted before the fields are read, since going through an absent package would be undefined
  // behaviour.
  ASSERT_TRUE(receita.PacoteFirmware());
  EXPECT_TRUE(receita.PacoteFirmware()->sempre);
  // The recipe gives only a file name and sempre, so these three numbers must have come from the
  // package itself.
  EXPECT_EQ(receita.PacoteFirmware()->modelo, 5);
  EXPECT_EQ(receita.PacoteFirmware()->hardware, 2);
  EXPECT_EQ(receita.PacoteFirmware()->firmware, 15);
  EXPECT_EQ(receita.PacoteFirmware()->arquivo.nome, "firmware-15.zqx");
  EXPECT_EQ(receita.PacoteFirmware()->arquivo.sha256, Sha256::De(zqxtest::PacoteReceita()));
  ASSERT_TRUE(receita.PerfilAjuste());
  EXPECT_EQ(receita.PerfilAjuste()->arquivo.sha256, Sha256::De(zqxtest::kPerfilReceita));
  ASSERT_EQ(receita.PerfilAjuste()->ajustes.Ajustes().size(), 1u);
  ASSERT_TRUE(receita.Serie());
  EXPECT_EQ(receita.Serie()->reserva, 50);
  // The number is padded with zeros to the 11 digits asked for: "L3A" and 00000000042 make 14
  // characters. Zero and numbers too long for the digits give an empty text instead of a cut one,
  // so callers must check for it.
  EXPECT_EQ(receita.Serie()->Texto(42), "L3A00000000042");
  EXPECT_EQ(receita.Serie()->Texto(0), "");
  EXPECT_EQ(receita.Serie()->Texto(100000000000LL), "") << "twelve digits do not fit eleven";
  ASSERT_EQ(receita.Aceites().size(), 2u);
  EXPECT_EQ(receita.Aceites()[1].medida, "saida-corrente");
  EXPECT_DOUBLE_EQ(receita.Aceites()[1].maximo, 12.5);
  EXPECT_EQ(receita.Aceites()[1].linha, 7);
}

TEST_F(Receitas, SoONomeBasta) {
  R receita;
  wxString recusa;
  ASSERT_TRUE(Le(Receita(""), &receita, &recusa)) << Utf8(recusa);
  // An element left out reads as absent, not as a default value, so code using a recipe must test
  // each part before touching it.
  EXPECT_FALSE(receita.PacoteFirmware());
  EXPECT_FALSE(receita.PerfilAjuste());
  EXPECT_FALSE(receita.Serie());
  EXPECT_TRUE(receita.Aceites().empty());
}

TEST(ReceitaNumeroSerie, DezesseisCaracteresVaoNaFormaDoQuadro) {
  EXPECT_EQ(R::NumeroSerie::Quadro("L3A00000000042"), "L3A00000000042");
  // The frame drops positions 0, 1, 4 and 7 of its 20-character form.
  EXPECT_EQ(R::NumeroSerie::Quadro("AB34567890123456"), "NSAB.34.567890123456");
}

TEST(ReceitaMedidas, OsNomesDoRelatorioDeStatus) {
  // ST2: F1 600, V1 2201, F2 599, V2 2190; ST3: Vs 2201, Is 31, P 500.
  const Medicoes m("1,2,600,2201,5,6,599,2190", "1,2,3,2201,31,500", "0,0,0,0,0,0,0");
  struct Caso {
    const char* nome;
    double valor;
  };
  // Voltages, frequencies and current arrive in tenths (2201 is 220.1, 31 is 3.1), while power is
  // taken as it stands (500).
  const Caso casos[] = {{"rede1-tensao", 220.1},   {"rede1-frequencia", 60.0},
                        {"rede2-tensao", 219.0},   {"rede2-frequencia", 59.9},
                        {"saida-tensao", 220.1},   {"saida-corrente", 3.1},
                        {"saida-potencia", 500.0}};
  for (const Caso& c : casos) {
    // Starts at a value no case expects, so a Medida that returned true without writing the result
    // would be caught.
    double valor = -1;
    ASSERT_TRUE(R::Medida(c.nome, m, &valor)) << c.nome;
    EXPECT_NEAR(valor, c.valor, 1e-9) << c.nome;
  }
  double valor = 0;
  // An unknown name returns false; the refusal table below expects a recipe naming this same
  // measurement to be turned down when read.
  EXPECT_FALSE(R::Medida("rede3-tensao", m, &valor));
}

TEST_F(Receitas, RecusasNomeiamOArquivoEALinha) {
  struct Caso {
    std::string receita;
    const char* trecho;
  };
  const Caso casos[] = {
      {"<zqxperfil versao=\"1\"/>", "não é uma receita"},
      {"<zqxreceita versao=\"2\" nome=\"x\"/>", "versão \"2\""},
      {"<zqxreceita versao=\"1\"/>", "não tem nome"},
      {"<zqxreceita versao=\"1\" nome=\"x\">", "não pôde ser lida ou não é XML"},
      {Receita(" <etapa/>\n"), "linha 3: elemento <etapa> desconhecido"},
      {Receita(" <pacote/>\n"), "linha 3: <pacote> sem o atributo arquivo"},
      {Receita(" <pacote arquivo=\"nenhum.zqx\"/>\n"), "linha 3: o arquivo"},
      {Receita(" <pacote arquivo=\"firmware-15.zqx\" sempre=\"talvez\"/>\n"),
       "linha 3: sempre=\"talvez\""},
      {Receita(" <pacote arquivo=\"linha3.zqxperfil\"/>\n"), "linha 3: "},
      {Receita(" <perfil arquivo=\"linha3.zqxperfil\"/>\n <perfil arquivo=\"linha3.zqxperfil\"/>\n"),
       "linha 4: <perfil> aparece mais de uma vez"},
      {Receita(" <perfil arquivo=\"firmware-15.zqx\"/>\n"), "linha 3: o perfil"},
      {Receita(" <numeroSerie prefixo=\"L3A\" digitos=\"12\"/>\n"), "somam 15 caracteres"},
      {Receita(" <numeroSerie prefixo=\"L3A\" digitos=\"-11\"/>\n"), "digitos=\"-11\""},
      {Receita(" <numeroSerie prefixo=\"L3A\" digitos=\"11\" reserva=\"x\"/>\n"),
       "reserva=\"x\""},
      {Receita(" <aceite medida=\"rede3-tensao\" min=\"1\" max=\"2\"/>\n"),
       "linha 3: medida desconhecida \"rede3-tensao\""},
      {Receita(" <aceite medida=\"rede1-tensao\" min=\"2,5\" max=\"3\"/>\n"), "min=\"2,5\""},
      {Receita(" <aceite medida=\"rede1-tensao\" min=\"1\"/>\n"), "max=\"\""},
      {Receita(" <aceite medida=\"rede1-tensao\" min=\"3\" max=\"2\"/>\n"), "min acima de max"},
  };
  for (const Caso& c : casos) {
    // A new recipe and refusal for each row, so text left by an earlier case can't satisfy the
    // searches below.
    R receita;
    wxString recusa;
    EXPECT_FALSE(Le(c.receita, &receita, &recusa)) << c.receita;
    EXPECT_NE(Utf8(recusa).find(c.trecho), std::string::npos) << Utf8(recusa);
    // Besides the fault itself, each refusal must name the recipe file, including those where the
    // trouble lies in the package or profile it points to.
    EXPECT_NE(Utf8(recusa).find("r.zqxreceita"), std::string::npos) << Utf8(recusa);
  }
}

}  // namespace
