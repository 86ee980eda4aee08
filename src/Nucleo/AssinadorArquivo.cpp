/*
 * Signs bytes with a minisign secret key and writes the signature to a second file beside the
 * first, giving a result code and a sentence for the user at every exit. Assina only reads the
 * file whole and hands its bytes to AssinaConteudo, which does the signing. There the key is
 * opened first through AbreChave, the signature is then built in memory, and the disk is written
 * last, so a refusal on the way leaves no new signature. The key lives in a local object, so it is
 * read and opened again for each signature.
 */
#include "AssinadorArquivo.h"

#include <algorithm>

#include <wx/filename.h>

#include "AssinaturaMinisign.h"
#include "ChaveSecretaMinisign.h"
#include "ConteudoArquivo.h"
#include "VerificacaoAssinatura.h"

namespace {

using R = AssinadorArquivo::Resultado;

// The literals hold accented letters as UTF-8, and the explicit conversion keeps them right
// whatever the current locale is.
wxString U(const char* texto) { return wxString::FromUTF8(texto); }

// Opens the key `chave` into `*secreta`, asking for its password.
R AbreChave(const wxString& chave, const AssinadorArquivo::PedeSenha& pedeSenha,
            ChaveSecretaMinisign* secreta, wxString* mensagem) {
  std::string texto;
  // Any value but OK would do here: it sends a file that was not read into the same refusal as a
  // malformed key. The message then looks at `lida`, not at this value, to tell the two apart.
  LeituraMinisign leitura = LeituraMinisign::TAMANHO;
  const Leitura lida = LeArquivo(chave, &texto, TextoMinisign::MAXIMO_ARQUIVO);
  if (lida == Leitura::LIDO) leitura = ChaveSecretaMinisign::Le(texto, secreta);
  if (leitura != LeituraMinisign::OK) {
    *mensagem = U("A chave secreta ") + chave +
                (lida == Leitura::LIDO
                     ? U(" não é uma chave do minisign: ") + U(TextoMinisign::Mensagem(leitura).c_str())
                     : U(" não pôde ser lida")) +
                wxT(".");
    return R::CHAVE_ILEGIVEL;
  }
  std::string senha;
  // A key without a password skips the question and is opened with the empty string.
  if (secreta->Protegida() && !pedeSenha(&senha)) {
    *mensagem = U("A chave secreta ") + chave + U(" tem senha, e nenhuma foi dada.");
    return R::SEM_SENHA;
  }
  const ChaveSecretaMinisign::Abertura abertura = secreta->Abre(senha);
  // The overwrite comes before the switch because its cases return.
  std::fill(senha.begin(), senha.end(), '\0');
  switch (abertura) {
    case ChaveSecretaMinisign::Abertura::OK: return R::OK;
    case ChaveSecretaMinisign::Abertura::SENHA_ERRADA:
      *mensagem = U("A senha não abre a chave secreta ") + chave + wxT(".");
      return R::SENHA_ERRADA;
    case ChaveSecretaMinisign::Abertura::DANIFICADA:
      *mensagem = U("A chave secreta ") + chave + U(" está danificada (sua soma não confere).");
      return R::CHAVE_DANIFICADA;
    // Leaves the switch for the message below, which would also serve an Abertura value with no
    // case here.
    case ChaveSecretaMinisign::Abertura::CUSTO: break;
  }
  *mensagem = U("Este PC não conseguiu derivar a chave secreta ") + chave +
              U(" (memória insuficiente ou limites do scrypt inválidos).");
  return R::CHAVE_CUSTO;
}

}  // namespace

AssinadorArquivo::Resultado AssinadorArquivo::Assina(const wxString& arquivo,
                                                     const wxString& chave,
                                                     const std::string& comentario,
                                                     const PedeSenha& pedeSenha, std::string* id,
                                                     wxString* mensagem) {
  std::string conteudo;
  // A signature over part of the bytes would not match the file, so anything short of a full read
  // ends here.
  if (LeArquivo(arquivo, &conteudo, VerificacaoAssinatura::MAXIMO_ARQUIVO) != Leitura::LIDO) {
    *mensagem = U("O arquivo ") + arquivo + U(" não pôde ser lido inteiro; nada foi assinado.");
    return R::ARQUIVO_ILEGIVEL;
  }
  return AssinaConteudo(arquivo, conteudo, chave, comentario, pedeSenha, id, mensagem);
}

AssinadorArquivo::Resultado AssinadorArquivo::AssinaConteudo(const wxString& arquivo,
                                                             const std::string& conteudo,
                                                             const wxString& chave,
                                                             const std::string& comentario,
                                                             const PedeSenha& pedeSenha,
                                                             std::string* id, wxString* mensagem) {
  ChaveSecretaMinisign secreta;
  const R aberta = AbreChave(chave, pedeSenha, &secreta, mensagem);
  if (aberta != R::OK) {
    *mensagem += U(" Nada foi assinado.");
    return aberta;
  }
  *id = TextoMinisign::TextoId(secreta.Id());
  // `*id` is filled by now because the text given to the signature quotes it; the two refusals
  // below leave it set.
  AssinaturaMinisign assinatura;
  if (!AssinaturaMinisign::Assina(conteudo, secreta, comentario, "assinatura do zqx, chave " + *id,
                                  &assinatura)) {
    *mensagem = U("O comentário confiável tem uma quebra de linha ou passa de 8192 bytes; nada "
                  "foi assinado.");
    return R::COMENTARIO_INVALIDO;
  }
  // The suffix goes after the whole name, extension included: pacote.xml gives pacote.xml.minisig.
  const wxString destino = arquivo + AssinaturaMinisign::SUFIXO;
  if (!EscreveArquivo(destino, assinatura.Texto())) {
    *mensagem = U("Não foi possível escrever a assinatura ") + destino + wxT(".");
    return R::NAO_ESCRITO;
  }
  *mensagem = U("Assinatura escrita em ") + destino + U(", chave ") + U(id->c_str()) +
              U("; comentário confiável: ") + U(comentario.c_str());
  return R::OK;
}

// Only the file's name goes in, never its folders: /tmp/a.xml at second 1000 gives
// "timestamp:1000", "file:a.xml" and "hashed", separated by tabs. The cast gives to_string a fixed
// type, as time_t differs between platforms.
std::string AssinadorArquivo::ComentarioPadrao(const wxString& arquivo, std::time_t agora) {
  return "timestamp:" + std::to_string(static_cast<long long>(agora)) +
         "\tfile:" + wxFileName(arquivo).GetFullName().utf8_string() + "\thashed";
}
