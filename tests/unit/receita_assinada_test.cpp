// Signed recipes and files read once: on a PC that trusts a key a recipe is
// read only when a trusted key signed it unchanged and it gives the SHA-256
// of its package and profile, each matching the file found; without keys an
// old recipe (no sha256) is still read. And what was checked is what is
// used: a package swapped on disk after the check (for another one the same
// key signed, an older firmware) never reaches a unit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/utils.h>

#include "AssinaturaMinisign.h"
#include "AtualizacaoFirmware.h"
#include "Bootloader.h"
#include "ChaveSecretaMinisign.h"
#include "ChavesConfiaveis.h"
#include "ControladorEnlace.h"
#include "LinhaProducao.h"
#include "ReceitaProducao.h"
#include "Sha256.h"
#include "arquivos_receita.h"
#include "chaves_minisign.h"
#include "pasta_temporaria.h"

namespace {

using R = ReceitaProducao;

std::string Utf8(const wxString& s) { return s.utf8_string(); }
wxString Wx(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

using zqxtest::Escreve;

std::string Pacote(int firmware) { return zqxtest::PacoteReceita(firmware); }
const char* const kPerfil = zqxtest::kPerfilReceita;

// The signature (ARQUIVO.minisig's text) of `conteudo` by kSecreta.
std::string Assinatura(const std::string& conteudo) {
  ChaveSecretaMinisign secreta;
  AssinaturaMinisign assinatura;
  if (ChaveSecretaMinisign::Le(zqxtest::kSecreta, &secreta) != LeituraMinisign::OK ||
      secreta.Abre("") != ChaveSecretaMinisign::Abertura::OK ||
      !AssinaturaMinisign::Assina(conteudo, secreta, "linha 3", "", &assinatura)) {
    ADD_FAILURE() << "kSecreta did not sign";
    return std::string();
  }
  return assinatura.Texto();
}

std::string Receita(const std::string& pacote, const std::string& perfil) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<zqxreceita versao=\"1\" nome=\"Linha 3 - modelo 5\">\n"
         " <pacote arquivo=\"firmware-15.zqx\"" +
         pacote + "/>\n <perfil arquivo=\"linha3.zqxperfil\"" + perfil +
         "/>\n"
         "</zqxreceita>\n";
}

class ReceitaAssinada : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pasta.Pasta().empty());
    std::filesystem::create_directory(pasta.Pasta() / "chaves");
    Escreve(Caminho("firmware-15.zqx"), Pacote(15));
    Escreve(Caminho("firmware-15.zqx.minisig"), Assinatura(Pacote(15)));
    Escreve(Caminho("linha3.zqxperfil"), kPerfil);
  }
  void TearDown() override { wxUnsetEnv("ZQX_CHAVES"); }

  std::string Caminho(const std::string& nome) const { return pasta.Caminho(nome); }
  // The keys of a folder holding `publica` (none when empty).
  ChavesConfiaveis Chaves(const std::string& publica) const {
    std::filesystem::remove(pasta.Pasta() / "chaves" / "chave.pub");
    if (!publica.empty()) Escreve(Caminho("chaves/chave.pub"), publica);
    ChavesConfiaveis chaves;
    chaves.Carrega({Wx(Caminho("chaves"))});
    return chaves;
  }
  // The sha256 attribute of the file `nome` as it is now.
  std::string Sha(const std::string& nome) const {
    std::ifstream arquivo(Caminho(nome), std::ios::binary);
    const std::string conteudo((std::istreambuf_iterator<char>(arquivo)),
                               std::istreambuf_iterator<char>());
    return " sha256=\"" + Sha256::De(conteudo) + "\"";
  }
  // Writes `texto` as the recipe, signed when `assinada`.
  wxString EscreveReceita(const std::string& texto, bool assinada) const {
    Escreve(Caminho("r.zqxreceita"), texto);
    std::filesystem::remove(Caminho("r.zqxreceita.minisig"));
    if (assinada) Escreve(Caminho("r.zqxreceita.minisig"), Assinatura(texto));
    return Wx(Caminho("r.zqxreceita"));
  }

  zqxtest::PastaTemporaria pasta;
};

TEST_F(ReceitaAssinada, LidaSoQuandoAsChavesEOsSha256Permitem) {
  const std::string certa = Receita(Sha("firmware-15.zqx"), Sha("linha3.zqxperfil"));
  std::string maiusculas = certa;
  const std::string digest = Sha256::De(Pacote(15));
  std::string upper = digest;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  maiusculas.replace(maiusculas.find(digest), digest.size(), upper);
  const std::string outroPerfil = std::string(64, 'a');
  const struct {
    const char* caso;
    std::string chave;      // the key trusted; empty: none
    std::string receita;
    bool assinada;
    bool alterada;          // one byte changed after signing
    bool aceita;
    std::string trecho;     // in the refusal
  } casos[] = {
      {"signed, with its digests", zqxtest::kPublica, certa, true, false, true, ""},
      {"digests in capitals", zqxtest::kPublica, maiusculas, true, false, true, ""},
      {"an old recipe, no key trusted", "", Receita("", ""), false, false, true, ""},
      {"not signed", zqxtest::kPublica, certa, false, false, false,
       "a receita " + Caminho("r.zqxreceita") + " foi recusada: O arquivo " +
           Caminho("r.zqxreceita") + " não está assinado: falta " +
           Caminho("r.zqxreceita.minisig")},
      {"signed by a key not trusted", zqxtest::kOutraPublica, certa, true, false, false,
       "foi assinado pela chave C9982E0E9B5A2E47, que não está entre as confiáveis"},
      {"changed after signing", zqxtest::kPublica, certa, true, true, false,
       "foi alterado depois de assinado"},
      {"no digest on a PC that trusts a key", zqxtest::kPublica,
       Receita("", Sha("linha3.zqxperfil")), true, false, false,
       "linha 3: <pacote> não dá o SHA-256 de " + Caminho("firmware-15.zqx") +
           ", e este PC, que confia em chaves, só aceita receitas que o dão (o do arquivo "
           "encontrado é sha256=\"" + digest + "\")"},
      {"the profile's digest wrong", zqxtest::kPublica,
       Receita(Sha("firmware-15.zqx"), " sha256=\"" + outroPerfil + "\""), true, false, false,
       "linha 4: o arquivo " + Caminho("linha3.zqxperfil") + " não é o que a receita dá: seu "
           "SHA-256 é " + Sha256::De(kPerfil) + ", a receita dá " + outroPerfil},
      {"a wrong digest, even with no key trusted", "",
       Receita(" sha256=\"" + outroPerfil + "\"", ""), false, false, false,
       "o arquivo " + Caminho("firmware-15.zqx") + " não é o que a receita dá"},
      {"a digest that is none", "", Receita(" sha256=\"abc\"", ""), false, false, false,
       "linha 3: sha256=\"abc\" não é um SHA-256 (64 dígitos hexadecimais)"},
  };
  for (const auto& c : casos) {
    const wxString caminho = EscreveReceita(c.receita, c.assinada);
    if (c.alterada) Escreve(Caminho("r.zqxreceita"), c.receita + " ");
    R receita;
    wxString recusa;
    EXPECT_EQ(R::Le(caminho, Chaves(c.chave), &receita, &recusa), c.aceita)
        << c.caso << ": " << Utf8(recusa);
    if (c.aceita) {
      ASSERT_NE(receita.Assinatura(), nullptr) << c.caso;
      EXPECT_EQ(receita.Assinatura()->ChaveConfirmada(), c.chave.empty() ? "" : zqxtest::kIdPublica)
          << c.caso;
    } else {
      EXPECT_NE(Utf8(recusa).find(c.trecho), std::string::npos)
          << c.caso << ":\n  " << Utf8(recusa) << "\n  wanted: " << c.trecho;
    }
  }
}

// The digest was checked at the recipe's reading; the line loads the bytes
// then read, not the file found later, even one the same key signed (an
// older firmware): swapped alone, the recipe's package is flashed; swapped
// with its signature, the signature no longer fits the bytes held and the
// line refuses before any port opens.
TEST_F(ReceitaAssinada, PacoteTrocadoDepoisDaLeituraNaoChegaAUnidade) {
  wxSetEnv("ZQX_CHAVES", Wx(Caminho("chaves")));
  const ChavesConfiaveis confiaveis = Chaves(zqxtest::kPublica);
  const wxString caminho =
      EscreveReceita(Receita(Sha("firmware-15.zqx"), Sha("linha3.zqxperfil")), true);
  R receita;
  wxString recusa;
  ASSERT_TRUE(R::Le(caminho, confiaveis, &receita, &recusa)) << Utf8(recusa);

  Escreve(Caminho("firmware-15.zqx"), Pacote(14));
  LinhaProducao linha(receita, {"porta-1", "porta-2"}, false);
  std::string motivo;
  ASSERT_TRUE(linha.CarregaPacotes(&motivo)) << motivo;
  for (const auto& posto : linha.Postos()) {
    ASSERT_NE(posto->Enlace().Pacote(), nullptr);
    EXPECT_EQ(posto->Enlace().Pacote()->getFirmware(), 15) << "the package the recipe checked";
    EXPECT_EQ(posto->Enlace().AssinaturaPacote()->ChaveConfirmada(), zqxtest::kIdPublica);
  }

  Escreve(Caminho("firmware-15.zqx.minisig"), Assinatura(Pacote(14)));
  LinhaProducao outra(receita, {"porta-1"}, false);
  EXPECT_FALSE(outra.CarregaPacotes(&motivo));
  EXPECT_NE(motivo.find("foi alterado depois de assinado"), std::string::npos) << motivo;
  EXPECT_EQ(outra.Postos()[0]->Enlace().Pacote(), nullptr) << "nothing loaded";
}

// The package's signature is checked on the bytes that are then loaded, not
// on whatever the file holds when it is looked at again.
TEST_F(ReceitaAssinada, PacoteConferidoEhOPacoteCarregado) {
  wxSetEnv("ZQX_CHAVES", Wx(Caminho("chaves")));
  Chaves(zqxtest::kPublica);
  const wxString arquivo = Wx(Caminho("firmware-15.zqx"));
  ControladorEnlace enlace;
  wxString recusa;
  // Read now, replaced on disk by another package before the load.
  Escreve(Caminho("firmware-15.zqx"), Pacote(14));
  ASSERT_EQ(enlace.CarregaPacote(arquivo, Pacote(15), &recusa), AtualizacaoFirmware::PACOTE_OK)
      << Utf8(recusa);
  EXPECT_EQ(enlace.Pacote()->getFirmware(), 15);
  // The signed package on disk does not make other bytes pass.
  Escreve(Caminho("firmware-15.zqx"), Pacote(15));
  EXPECT_EQ(enlace.CarregaPacote(arquivo, Pacote(14), &recusa),
            ControladorEnlace::PACOTE_ASSINATURA_RECUSADA);
  EXPECT_NE(Utf8(recusa).find("foi alterado depois de assinado"), std::string::npos)
      << Utf8(recusa);
  EXPECT_EQ(enlace.Pacote()->getFirmware(), 15) << "the package loaded before is kept";
  // Read from the file: the same one read checked and loaded.
  ASSERT_EQ(enlace.CarregaPacote(arquivo, &recusa), AtualizacaoFirmware::PACOTE_OK)
      << Utf8(recusa);
}

}  // namespace
