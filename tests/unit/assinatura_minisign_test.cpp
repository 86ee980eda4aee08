// minisign's key and signature files as Debian's minisign 0.11 wrote them
// (the vectors below: `minisign -G -W`, `minisign -S`, `minisign -S -l` of
// kMensagem): every reading fault named, the checks of a signature, zqx's
// own signatures read back and checked, and the verdict on a file against
// a folder of trusted keys.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <wx/string.h>

#include "AssinaturaMinisign.h"
#include "ChavePublicaMinisign.h"
#include "ChaveSecretaMinisign.h"
#include "ChavesConfiaveis.h"
#include "VerificacaoAssinatura.h"
#include "chaves_minisign.h"
#include "pasta_temporaria.h"

namespace {

using L = LeituraMinisign;
using zqxtest::kIdPublica;
using zqxtest::kOutraPublica;
using zqxtest::kPublica;
using zqxtest::kSecreta;

// The message is 26 bytes, 11 for the first record with its LF and 15 for the second. Both
// signatures below cover exactly these bytes, so losing even the last LF turns the OK cases into
// ARQUIVO_ALTERADO.
const std::string kMensagem = "S0030000FC\nS70500000000FA\n";
const std::string kLinha0 = "untrusted comment: signature from minisign secret key";
// 2 bytes of algorithm, 8 of key number and 64 of signature make 74, which is 25 base64 groups:
// 100 characters ending in one '='. The cuts in the tests count on this: 96 characters are 72
// bytes, and 8 more characters after them make 78.
const std::string kLinha1 =
    "RURHLlqbDi6Yyd64V/5KrBOWWnWnQw9/82nGlbs57hr4qD9ZHM0B+2CiOC8XCQGI4UYVAOzln6To1BUQOi+ymhP/pLzR6DpN"
    "cAk=";
const std::string kLinha2 = "trusted comment: firmware 15 da linha 3";
// The global signature is 64 bytes, so 88 characters ending in "==". It covers the signature bytes
// of the second line together with the trusted comment, which is how a change to kLinha2 alone is
// noticed. Cut to 84 characters it is 63 bytes; with 8 added to that, 69.
const std::string kLinha3 =
    "FrBwicaVgKKEI0hXBfYDGHvpZPinJpcAfH55ZasQEoqXd9gZUlkc42g/w15nqgD5gRexYYFRkNdfFuAvMAXrCw==";
// Strings at namespace scope are built in the order they are defined, so this one must stay after
// the four lines it joins.
const std::string kAssinatura = kLinha0 + "\n" + kLinha1 + "\n" + kLinha2 + "\n" + kLinha3 + "\n";
// `minisign -S -l`: "Ed", the file itself signed.
const std::string kLegado =
    "untrusted comment: signature from minisign secret key\n"
    "RWRHLlqbDi6YyX4Vv4VfM+uLxxk6geHndGvlmrSg8wRj4HBEcxNRCZCM1fyV/zO53mSinecW+GB5JPV/gvz0L2BSDUJPO/tX"
    "mQA=\n"
    "trusted comment: legado\n"
    "G7CJ6gz4C+PXF8UcIDxzM3J48+Q2z0XEpFMUFvk8oMRZydhpndULE/eNk01I9WYfnlmiDcemf/aKHwWQDQ50Aw==\n";

// Joins the lines as given, each closed by one LF, so a case can spoil one line and keep the other
// three as minisign wrote them.
std::string Assinatura(const std::string& l0, const std::string& l1, const std::string& l2,
                       const std::string& l3) {
  return l0 + "\n" + l1 + "\n" + l2 + "\n" + l3 + "\n";
}

// Each spoiled case has one fault, so the answer has one cause. Cuts fall on multiples of four
// characters to stay valid base64 and give TAMANHO, while a bad first character replaces the old
// one to keep the length right and give BASE64. One CR before the LF belongs to the line end, so
// the CR case adds two and leaves one inside the comment.
TEST(LeituraAssinatura, CadaFalhaNomeada) {
  const struct {
    const char* caso;
    std::string texto;
    L esperada;
  } casos[] = {
      {"as minisign wrote it", kAssinatura, L::OK},
      {"CR LF line ends", kLinha0 + "\r\n" + kLinha1 + "\r\n" + kLinha2 + "\r\n" + kLinha3 + "\r\n",
       L::OK},
      {"no LF after the last line", kAssinatura.substr(0, kAssinatura.size() - 1), L::OK},
      {"older minisign's Ed", kLegado, L::OK},
      {"empty", "", L::LINHAS},
      {"three lines", kLinha0 + "\n" + kLinha1 + "\n" + kLinha2 + "\n", L::LINHAS},
      {"five lines", kAssinatura + "mais\n", L::LINHAS},
      {"an empty fifth line", kAssinatura + "\n", L::LINHAS},
      {"no untrusted comment start", Assinatura("comment: x", kLinha1, kLinha2, kLinha3), L::LINHAS},
      {"no trusted comment start", Assinatura(kLinha0, kLinha1, "trusted: x", kLinha3), L::LINHAS},
      {"a CR inside the trusted comment", Assinatura(kLinha0, kLinha1, kLinha2 + "\r\r", kLinha3),
       L::LINHAS},
      {"trusted comment past 8192 bytes",
       Assinatura(kLinha0, kLinha1, "trusted comment: " + std::string(8193, 'x'), kLinha3),
       L::LINHAS},
      {"untrusted comment past 1024 bytes",
       Assinatura("untrusted comment: " + std::string(1025, 'x'), kLinha1, kLinha2, kLinha3),
       L::LINHAS},
      {"signature short", Assinatura(kLinha0, kLinha1.substr(0, 96), kLinha2, kLinha3), L::TAMANHO},
      {"signature long", Assinatura(kLinha0, kLinha1.substr(0, 96) + "AAAAAAAA", kLinha2, kLinha3),
       L::TAMANHO},
      {"global signature short", Assinatura(kLinha0, kLinha1, kLinha2, kLinha3.substr(0, 84)),
       L::TAMANHO},
      {"global signature long",
       Assinatura(kLinha0, kLinha1, kLinha2, kLinha3.substr(0, 84) + "AAAAAAAA"), L::TAMANHO},
      {"not base64", Assinatura(kLinha0, "#" + kLinha1.substr(1), kLinha2, kLinha3), L::BASE64},
      {"a blank in the base64", Assinatura(kLinha0, kLinha1 + " ", kLinha2, kLinha3), L::BASE64},
      {"global not base64", Assinatura(kLinha0, kLinha1, kLinha2, "*" + kLinha3.substr(1)),
       L::BASE64},
      {"padding missing", Assinatura(kLinha0, kLinha1.substr(0, 99), kLinha2, kLinha3), L::BASE64},
      // "RU" starts "E" then a byte whose first bits are "D"'s; "RX" makes
      // it "e".
      {"another algorithm", Assinatura(kLinha0, "RX" + kLinha1.substr(2), kLinha2, kLinha3),
       L::ALGORITMO},
  };
  for (const auto& c : casos) {
    AssinaturaMinisign assinatura;
    EXPECT_EQ(AssinaturaMinisign::Le(c.texto, &assinatura), c.esperada) << c.caso;
  }
}

TEST(LeituraAssinatura, ChavesCadaFalhaNomeada) {
  // A public key is 2 bytes of algorithm, 8 of key number and 32 of key: 42 bytes, 14 whole base64
  // groups, 56 characters without padding. The cases cut it to 52 characters, 39 bytes, or add
  // four, 45 bytes.
  const std::string dados = kPublica.substr(kPublica.find('\n') + 1, 56);
  const struct {
    const char* caso;
    std::string texto;
    L esperada;
  } casos[] = {
      {"as minisign wrote it", kPublica, L::OK},
      {"one line", dados + "\n", L::LINHAS},
      {"no comment start", "minisign public key\n" + dados + "\n", L::LINHAS},
      {"short", "untrusted comment: x\n" + dados.substr(0, 52) + "\n", L::TAMANHO},
      {"long", "untrusted comment: x\n" + dados + "AAAA\n", L::TAMANHO},
      {"not base64", "untrusted comment: x\n!" + dados.substr(1) + "\n", L::BASE64},
      {"another algorithm", "untrusted comment: x\nRX" + dados.substr(2) + "\n", L::ALGORITMO},
      {"a secret key", kSecreta, L::TAMANHO},
  };
  for (const auto& c : casos) {
    ChavePublicaMinisign chave;
    EXPECT_EQ(ChavePublicaMinisign::Le(c.texto, &chave), c.esperada) << c.caso;
  }
  ChavePublicaMinisign chave;
  ASSERT_EQ(ChavePublicaMinisign::Le(kPublica, &chave), L::OK);
  EXPECT_EQ(TextoMinisign::TextoId(chave.Id()), kIdPublica) << "the number minisign prints";
  ChaveSecretaMinisign secreta;
  // The two kinds of key are told apart by length, 158 bytes for a secret key against 42 for a
  // public one, so either reader answers TAMANHO to the other's file.
  EXPECT_EQ(ChaveSecretaMinisign::Le(kPublica, &secreta), L::TAMANHO) << "a public key";
  std::string outroAlgoritmo = kSecreta;
  // Four base64 characters hold three bytes, and the fourth holds the low six bits of the third.
  // The first two bytes, the signature algorithm, therefore stay as they were, and only the key
  // derivation field after them changes.
  outroAlgoritmo[outroAlgoritmo.find("RWQAAEIy") + 3] = 'B';  // "Sc"/none becomes something else
  EXPECT_EQ(ChaveSecretaMinisign::Le(outroAlgoritmo, &secreta), L::ALGORITMO);
}

TEST(VerificaAssinatura, ArquivoComentarioEChave) {
  ChavePublicaMinisign chave, outra;
  ASSERT_EQ(ChavePublicaMinisign::Le(kPublica, &chave), L::OK);
  ASSERT_EQ(ChavePublicaMinisign::Le(kOutraPublica, &outra), L::OK);
  using V = AssinaturaMinisign::Verificacao;
  // The table keeps pointers to the two keys, so both must be read before it and outlive it.
  // Putting "S1" in place of the first two characters changes one byte and keeps the length, so
  // the content alone gives the change away.
  const struct {
    const char* caso;
    std::string assinatura;
    std::string arquivo;
    const ChavePublicaMinisign* chave;
    V esperada;
  } casos[] = {
      {"as signed", kAssinatura, kMensagem, &chave, V::OK},
      {"older minisign's Ed", kLegado, kMensagem, &chave, V::OK},
      {"a byte changed", kAssinatura, "S1" + kMensagem.substr(2), &chave, V::ARQUIVO_ALTERADO},
      {"a byte added", kAssinatura, kMensagem + "\n", &chave, V::ARQUIVO_ALTERADO},
      {"Ed, a byte changed", kLegado, "S1" + kMensagem.substr(2), &chave, V::ARQUIVO_ALTERADO},
      {"trusted comment changed",
       Assinatura(kLinha0, kLinha1, "trusted comment: firmware 16 da linha 3", kLinha3), kMensagem,
       &chave, V::COMENTARIO_ALTERADO},
      {"untrusted comment changed: nobody vouches for it",
       Assinatura("untrusted comment: outro", kLinha1, kLinha2, kLinha3), kMensagem, &chave, V::OK},
      {"another key", kAssinatura, kMensagem, &outra, V::OUTRA_CHAVE},
  };
  for (const auto& c : casos) {
    AssinaturaMinisign assinatura;
    // Every signature here must read without fault, the changed ones too: a changed comment is
    // still well formed, and only Verifica can notice it.
    ASSERT_EQ(AssinaturaMinisign::Le(c.assinatura, &assinatura), L::OK) << c.caso;
    EXPECT_EQ(assinatura.Verifica(c.arquivo, *c.chave), c.esperada) << c.caso;
  }
}

// What zqx signs reads back as it was written, and checks with the public
// key; the files minisign writes are written back the same by Texto.
TEST(AssinaComChaveSecreta, AssinaturaDoZqxConfere) {
  ChaveSecretaMinisign secreta;
  ASSERT_EQ(ChaveSecretaMinisign::Le(kSecreta, &secreta), L::OK);
  EXPECT_FALSE(secreta.Protegida());
  // The key was written without a password, so the empty one opens it. It is opened before Assina
  // is asked to sign with it.
  ASSERT_EQ(secreta.Abre(""), ChaveSecretaMinisign::Abertura::OK);
  EXPECT_EQ(TextoMinisign::TextoId(secreta.Id()), kIdPublica);
  AssinaturaMinisign assinatura;
  ASSERT_TRUE(AssinaturaMinisign::Assina(kMensagem, secreta, "lote 42", "zqx", &assinatura));
  // The checks below run on the copy read back from the text, so they cover what a saved signature
  // file would hold and not just the object Assina filled.
  AssinaturaMinisign relida;
  ASSERT_EQ(AssinaturaMinisign::Le(assinatura.Texto(), &relida), L::OK) << assinatura.Texto();
  EXPECT_EQ(relida.Texto(), assinatura.Texto());
  EXPECT_EQ(relida.ComentarioConfiavel(), "lote 42");
  const std::string primeira = "untrusted comment: zqx\n";
  // Two algorithm bytes fill two base64 characters and four bits of the third. "ED" gives "RU" and
  // then one of Q, R, S or T, by the top two bits of the key number; this key gives R. The older
  // "Ed" would start with "RW".
  EXPECT_EQ(assinatura.Texto().substr(0, primeira.size() + 3), primeira + "RUR")
      << "prehashed: \"ED\"";
  ChavePublicaMinisign chave;
  ASSERT_EQ(ChavePublicaMinisign::Le(kPublica, &chave), L::OK);
  EXPECT_EQ(relida.Verifica(kMensagem, chave), AssinaturaMinisign::Verificacao::OK);
  EXPECT_EQ(relida.Verifica(kMensagem + " ", chave),
            AssinaturaMinisign::Verificacao::ARQUIVO_ALTERADO);
  // Reading minisign's own file and writing it out must give the same bytes, both comments and the
  // last LF included.
  AssinaturaMinisign minisign;
  ASSERT_EQ(AssinaturaMinisign::Le(kAssinatura, &minisign), L::OK);
  EXPECT_EQ(minisign.Texto(), kAssinatura);

  // A line break in the trusted comment would make a fifth line, which Le refuses, and 8193 bytes
  // is one past what Le accepts. Assina refuses both, so it does not write a signature that could
  // not be read back.
  EXPECT_FALSE(AssinaturaMinisign::Assina(kMensagem, secreta, "duas\nlinhas", "", &assinatura));
  EXPECT_FALSE(
      AssinaturaMinisign::Assina(kMensagem, secreta, std::string(8193, 'x'), "", &assinatura));
}

TEST(AssinaComChaveSecreta, ChaveDanificadaNaoAbre) {
  // One byte of the seed, one of the public half, each flipped: the key no
  // longer matches itself.
  for (size_t posicao : {100u, 150u}) {
    std::string texto = kSecreta;
    // Positions count base64 characters of the second line. Character 100 starts byte 75 and
    // character 150 touches bytes 112 and 113. In a secret key the seed is bytes 62 to 93 and the
    // public half bytes 94 to 125, so each position hits the part meant.
    const size_t inicio = texto.find('\n') + 1;
    // Choosing between 'A' and 'B' by what is there makes sure the character really changes and
    // stays valid base64. Le therefore still answers OK, and the damage shows only in Abre.
    texto[inicio + posicao] = texto[inicio + posicao] == 'A' ? 'B' : 'A';
    ChaveSecretaMinisign secreta;
    ASSERT_EQ(ChaveSecretaMinisign::Le(texto, &secreta), L::OK) << posicao;
    EXPECT_EQ(secreta.Abre(""), ChaveSecretaMinisign::Abertura::DANIFICADA) << posicao;
    EXPECT_FALSE(secreta.Aberta());
  }
}

// The verdict on a file beside its signature, against a folder of keys.
TEST(VerificacaoArquivo, VereditoPorChavesConfiaveis) {
  zqxtest::PastaTemporaria pasta;
  // An empty path would make the names below relative and put the files in the working directory.
  ASSERT_FALSE(pasta.Pasta().empty());
  const std::string arquivo = (pasta.Pasta() / "firmware.zqx").string();
  const std::string chaves = (pasta.Pasta() / "chaves").string();
  // This folder is never created. It is listed first in Carrega, so each case also shows that a
  // missing folder does not stop the next one from being read.
  const std::string vazia = (pasta.Pasta() / "nenhuma").string();
  std::filesystem::create_directory(chaves);
  // Binary, so that the LFs reach the disk unchanged: the signature covers the bytes of the file.
  std::ofstream(arquivo, std::ios::binary) << kMensagem;
  using R = VerificacaoAssinatura::Resultado;
  // With no *.pub at all, an unsigned file passes and a signed one passes unchecked. Once the
  // folder holds one, even an unreadable one, a missing signature closes the way. A signature that
  // cannot be read is refused even without keys.
  const struct {
    const char* caso;
    const char* assinatura;  // null: none
    std::string chaveNaPasta;  // the *.pub in the folder; empty: none
    R esperado;
    const char* trecho;
  } casos[] = {
      {"signed, key trusted", kAssinatura.c_str(), kPublica, R::ASSINADO,
       "foi assinado pela chave C9982E0E9B5A2E47"},
      {"not signed, no key", nullptr, "", R::NAO_ASSINADO, "não está assinado (nenhuma chave"},
      {"signed, no key", kAssinatura.c_str(), "", R::NAO_CONFERIDO, "não foi conferida"},
      {"not signed, a key", nullptr, kPublica, R::SEM_ASSINATURA, "falta "},
      {"another key trusted", kAssinatura.c_str(), kOutraPublica, R::CHAVE_NAO_CONFIAVEL,
       "C9982E0E9B5A2E47, que não está entre as confiáveis"},
      {"only a damaged key: still closed", nullptr, "lixo\n", R::SEM_ASSINATURA,
       "Chave ilegível: "},
      {"damaged signature, no key", "lixo\n", "", R::ASSINATURA_ILEGIVEL, "está danificada"},
  };
  for (const auto& c : casos) {
    // Both files may remain from the case before, and a case that wants none writes none. Removing
    // a file that is not there is no error, as in the first round.
    std::filesystem::remove(chaves + "/chave.pub");
    std::filesystem::remove(arquivo + ".minisig");
    if (!c.chaveNaPasta.empty()) std::ofstream(chaves + "/chave.pub") << c.chaveNaPasta;
    // The temporary stream closes at the end of its statement, so the file is complete before
    // Carrega and Verifica read it.
    if (c.assinatura) std::ofstream(arquivo + ".minisig", std::ios::binary) << c.assinatura;
    ChavesConfiaveis confiaveis;
    confiaveis.Carrega({wxString::FromUTF8(vazia.c_str()), wxString::FromUTF8(chaves.c_str())});
    const VerificacaoAssinatura v =
        VerificacaoAssinatura::Verifica(wxString::FromUTF8(arquivo.c_str()), confiaveis);
    EXPECT_EQ(v.Qual(), c.esperado) << c.caso;
    EXPECT_EQ(v.Permite(), c.esperado == R::ASSINADO || c.esperado == R::NAO_ASSINADO ||
                               c.esperado == R::NAO_CONFERIDO)
        << c.caso;
    EXPECT_NE(v.Mensagem().utf8_string().find(c.trecho), std::string::npos)
        << c.caso << ": " << v.Mensagem().utf8_string();
    // The key number is given only after a full check. With another key trusted the message still
    // names the signing key, but ChaveConfirmada stays empty.
    EXPECT_EQ(v.ChaveConfirmada(), c.esperado == R::ASSINADO ? kIdPublica : "") << c.caso;
  }
}

}  // namespace
