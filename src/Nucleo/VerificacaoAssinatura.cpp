/*
 * Tests run in a fixed order, and the first that settles the matter returns its verdict with the
 * sentence to show: the signature is read and parsed, its key is looked up, and only then are the
 * signed bytes obtained and verified. Both forms of Verifica lead to Confere, which tells them
 * apart by whether it receives a pointer to the bytes or null. ASSINADO is what remains when no
 * earlier return was taken.
 */
#include "VerificacaoAssinatura.h"

#include <utility>

#include "AssinaturaMinisign.h"
#include "ChavesConfiaveis.h"
#include "ConteudoArquivo.h"

namespace {

using R = VerificacaoAssinatura::Resultado;

wxString Utf8(const std::string& texto) { return wxString::FromUTF8(texto.c_str()); }

// Where the PC looks for keys, and the key files it could not read.
wxString OndeProcura(const ChavesConfiaveis& chaves) {
  // Starts with a space because the callers append it to a finished sentence. Unreadable keys are
  // listed as well, since one of them may be why a signature found no trusted key.
  wxString texto = wxString::FromUTF8(" Chaves confiáveis procuradas em:");
  for (const wxString& pasta : chaves.PastasLidas()) texto += wxT(" ") + pasta;
  texto += wxT(".");
  for (const wxString& ilegivel : chaves.Ilegiveis()) {
    texto += wxString::FromUTF8(" Chave ilegível: ") + ilegivel + wxT(".");
  }
  return texto;
}

}  // namespace

VerificacaoAssinatura::VerificacaoAssinatura(Resultado r, std::string c, std::string t, wxString m)
    : resultado(r), chave(std::move(c)), comentario(std::move(t)), mensagem(std::move(m)) {}

bool VerificacaoAssinatura::Permite() const {
  // Names the verdicts that allow use, so one added to Resultado refuses the file until it is
  // listed here.
  return resultado == R::ASSINADO || resultado == R::NAO_ASSINADO || resultado == R::NAO_CONFERIDO;
}

std::string VerificacaoAssinatura::ChaveConfirmada() const {
  // `chave` is also filled in for NAO_CONFERIDO and several refusals, where the number is only
  // what the signature file states. The test keeps such a number out of the history.
  return resultado == R::ASSINADO ? chave : std::string();
}

VerificacaoAssinatura VerificacaoAssinatura::Verifica(const wxString& arquivo,
                                                      const ChavesConfiaveis& chaves) {
  return Confere(arquivo, nullptr, chaves);
}

VerificacaoAssinatura VerificacaoAssinatura::Verifica(const wxString& arquivo,
                                                      const std::string& conteudo,
                                                      const ChavesConfiaveis& chaves) {
  // An empty `conteudo` still gives a non-null pointer, so it is verified as an empty file and not
  // read from disk.
  return Confere(arquivo, &conteudo, chaves);
}

VerificacaoAssinatura VerificacaoAssinatura::Confere(const wxString& arquivo,
                                                     const std::string* conteudo,
                                                     const ChavesConfiaveis& chaves) {
  const wxString nomeAssinatura = arquivo + AssinaturaMinisign::SUFIXO;
  std::string texto;
  const Leitura lida = LeArquivo(nomeAssinatura, &texto, TextoMinisign::MAXIMO_ARQUIVO);
  // Only a missing signature counts as unsigned. One that exists but cannot be read goes on to the
  // refusal below; treated as missing, it would let the file through on a PC without keys.
  if (lida == Leitura::AUSENTE) {
    if (!chaves.Exigidas()) {
      return {R::NAO_ASSINADO, "", "",
              wxString::FromUTF8("O arquivo ") + arquivo +
                  wxString::FromUTF8(" não está assinado (nenhuma chave confiável neste PC).")};
    }
    return {R::SEM_ASSINATURA, "", "",
            wxString::FromUTF8("O arquivo ") + arquivo + wxString::FromUTF8(" não está assinado: falta ") +
                nomeAssinatura +
                wxString::FromUTF8(", e este PC só aceita arquivos assinados por uma chave confiável.") +
                OndeProcura(chaves)};
  }
  AssinaturaMinisign assinatura;
  // One longer than any signature is told as a wrong length, as a short one.
  const bool ilegivel = lida != Leitura::LIDO && lida != Leitura::GRANDE_DEMAIS;
  // `texto` is parsed only when it was read whole. Otherwise TAMANHO stands in: it is the reason
  // told for a file too long, while for other read failures `ilegivel` chooses the message.
  const LeituraMinisign leitura = lida == Leitura::LIDO ? AssinaturaMinisign::Le(texto, &assinatura)
                                                        : LeituraMinisign::TAMANHO;
  if (ilegivel || leitura != LeituraMinisign::OK) {
    const std::string motivo = ilegivel ? "não pôde ser lida" : TextoMinisign::Mensagem(leitura);
    return {R::ASSINATURA_ILEGIVEL, "", "",
            wxString::FromUTF8("A assinatura ") + nomeAssinatura +
                wxString::FromUTF8(" está danificada: ") + Utf8(motivo) + wxT(".")};
  }
  const std::string id = TextoMinisign::TextoId(assinatura.Id());
  // Must stay after the parse, so that a damaged signature is refused even where no key is
  // trusted. The number is known by now and can be named in the sentence.
  if (!chaves.Exigidas()) {
    return {R::NAO_CONFERIDO, id, "",
            wxString::FromUTF8("A assinatura de ") + arquivo + wxString::FromUTF8(" (chave ") +
                Utf8(id) +
                wxString::FromUTF8(") não foi conferida: nenhuma chave confiável neste PC; o "
                                   "arquivo é tratado como não assinado.")};
  }
  wxString arquivoChave;
  // The match is by number alone, and that number comes from the signature file. It selects the
  // key to test with and proves nothing until assinatura.Verifica below.
  const ChavePublicaMinisign* publica = chaves.Procura(assinatura.Id(), &arquivoChave);
  if (publica == nullptr) {
    return {R::CHAVE_NAO_CONFIAVEL, id, "",
            wxString::FromUTF8("O arquivo ") + arquivo + wxString::FromUTF8(" foi assinado pela chave ") +
                Utf8(id) + wxString::FromUTF8(", que não está entre as confiáveis deste PC.") +
                OndeProcura(chaves)};
  }
  std::string lido;
  // When the caller supplied the bytes, the first test fails and the disk is not touched.
  // Otherwise any result but LIDO refuses the file, as a file read in part cannot be verified.
  if (conteudo == nullptr &&
      LeArquivo(arquivo, &lido, MAXIMO_ARQUIVO) != Leitura::LIDO) {
    return {R::ARQUIVO_ILEGIVEL, id, "",
            wxString::FromUTF8("O arquivo ") + arquivo +
                wxString::FromUTF8(" não pôde ser lido inteiro para conferir sua assinatura.")};
  }
  // Only OK leaves the switch, and what leaves it is reported as ASSINADO. A value added to
  // Verificacao therefore needs its own return here.
  switch (assinatura.Verifica(conteudo != nullptr ? *conteudo : lido, *publica)) {
    case AssinaturaMinisign::Verificacao::OK: break;
    case AssinaturaMinisign::Verificacao::OUTRA_CHAVE:  // Procura matched the number
    case AssinaturaMinisign::Verificacao::ARQUIVO_ALTERADO:
      return {R::ARQUIVO_ALTERADO, id, "",
              wxString::FromUTF8("O arquivo ") + arquivo +
                  wxString::FromUTF8(" foi alterado depois de assinado pela chave ") + Utf8(id) +
                  wxT(" (") + arquivoChave + wxT(").")};
    case AssinaturaMinisign::Verificacao::COMENTARIO_ALTERADO:
      return {R::COMENTARIO_ALTERADO, id, "",
              wxString::FromUTF8("O comentário confiável de ") + nomeAssinatura +
                  wxString::FromUTF8(" foi alterado depois de assinado pela chave ") + Utf8(id) +
                  wxT(".")};
  }
  // The one return that hands over the trusted comment: before the verification succeeded, its
  // text was unproven, so the other verdicts leave it empty.
  return {R::ASSINADO, id, assinatura.ComentarioConfiavel(),
          wxString::FromUTF8("O arquivo ") + arquivo + wxString::FromUTF8(" foi assinado pela chave ") +
              Utf8(id) + wxT(" (") + arquivoChave + wxString::FromUTF8("); comentário confiável: ") +
              Utf8(assinatura.ComentarioConfiavel())};
}
