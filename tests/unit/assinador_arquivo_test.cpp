// The signer signs the bytes it is given: what the package builder wrote,
// never what the file holds by the time of signing. A file changed on disk
// after it was written gets no signature that matches it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "AssinadorArquivo.h"
#include "ChavesConfiaveis.h"
#include "VerificacaoAssinatura.h"
#include "arquivos_receita.h"
#include "chaves_minisign.h"
#include "pasta_temporaria.h"

namespace {

using V = VerificacaoAssinatura::Resultado;

wxString Wx(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

class Assinador : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pasta.Pasta().empty());
    std::filesystem::create_directory(pasta.Pasta() / "chaves");
    zqxtest::Escreve(pasta.Caminho("chaves/linha.pub"), zqxtest::kPublica);
    zqxtest::Escreve(pasta.Caminho("linha.key"), zqxtest::kSecreta);
    chaves.Carrega({Wx(pasta.Caminho("chaves"))});
  }

  // Signs `conteudo` as the bytes of `arquivo` with the key that has no
  // password: the password question must never come.
  AssinadorArquivo::Resultado Assina(const std::string& arquivo, const std::string& conteudo) {
    auto semSenha = [](std::string*) {
      ADD_FAILURE() << "a key without password asked for one";
      return false;
    };
    std::string id;
    wxString mensagem;
    const AssinadorArquivo::Resultado r = AssinadorArquivo::AssinaConteudo(
        Wx(arquivo), conteudo, Wx(pasta.Caminho("linha.key")), "firmware 15", semSenha, &id,
        &mensagem);
    EXPECT_EQ(r, AssinadorArquivo::Resultado::OK) << mensagem.utf8_string();
    EXPECT_EQ(id, zqxtest::kIdPublica);
    return r;
  }

  zqxtest::PastaTemporaria pasta;
  ChavesConfiaveis chaves;
};

TEST_F(Assinador, AssinaOsBytesDadosNaoOArquivoNoDisco) {
  const std::string arquivo = pasta.Caminho("pacote.zqx");
  const std::string escrito = "<BootloaderZQX Linhas=\"1\"/>\n";
  // Changed on disk between the writing and the signing.
  zqxtest::Escreve(arquivo, "<BootloaderZQX Linhas=\"2\"/>\n");
  ASSERT_EQ(Assina(arquivo, escrito), AssinadorArquivo::Resultado::OK);

  EXPECT_EQ(VerificacaoAssinatura::Verifica(Wx(arquivo), escrito, chaves).Qual(), V::ASSINADO)
      << "the signature is of the bytes written";
  EXPECT_EQ(VerificacaoAssinatura::Verifica(Wx(arquivo), chaves).Qual(), V::ARQUIVO_ALTERADO)
      << "the file changed on disk matches no signature";
}

TEST_F(Assinador, SemArquivoNoDiscoAssinaMesmoAssim) {
  // The bytes are all it needs: the file may even be gone already.
  const std::string arquivo = pasta.Caminho("sumiu.zqx");
  ASSERT_EQ(Assina(arquivo, "conteudo"), AssinadorArquivo::Resultado::OK);
  EXPECT_EQ(VerificacaoAssinatura::Verifica(Wx(arquivo), "conteudo", chaves).Qual(), V::ASSINADO);
  EXPECT_EQ(VerificacaoAssinatura::Verifica(Wx(arquivo), chaves).Qual(), V::ARQUIVO_ILEGIVEL);
}

}  // namespace
