// Whether a file may be used on this PC, by its signature: the file
// ARQUIVO.minisig beside it (AssinaturaMinisign) against the keys the PC
// trusts (ChavesConfiaveis). One verdict for every file a bench must not
// take altered or from outside the firmware team: the firmware package
// before its first byte is sent, and whatever other file reaches a device
// the same way (a production line's recipe) through the same call.
//
//   - a PC that trusts no key uses files as it always did, and says that
//     they are not signed (a signature there cannot be checked and is said
//     to be so);
//   - a PC that trusts a key uses a file only when one of its keys signed it
//     and neither the file nor the trusted comment changed since;
//   - a signature file that is present but damaged is refused on every PC.
#ifndef ZQX_VERIFICACAOASSINATURA_H
#define ZQX_VERIFICACAOASSINATURA_H

#include <string>

#include <wx/string.h>

class ChavesConfiaveis;

class VerificacaoAssinatura {
 public:
  // Longest file checked: far beyond any firmware package.
  static constexpr std::size_t MAXIMO_ARQUIVO = 256u * 1024u * 1024u;

  enum class Resultado {
    ASSINADO,             // signed by a trusted key, unchanged: use it
    NAO_ASSINADO,         // no signature, no key trusted: use it, say it is not signed
    NAO_CONFERIDO,        // a signature, but no key trusted to check it: use it as
                          // unsigned, say so
    // Refusals: the file must not be used.
    SEM_ASSINATURA,       // no signature, and the PC trusts keys
    ASSINATURA_ILEGIVEL,  // the signature file cannot be read, or is not one
    CHAVE_NAO_CONFIAVEL,  // signed by a key the PC does not trust
    ARQUIVO_ALTERADO,     // the file changed since the key signed it
    COMENTARIO_ALTERADO,  // the trusted comment changed since it was signed
    ARQUIVO_ILEGIVEL,     // the signed file itself cannot be read whole
  };

  // Checks `arquivo` (its signature is `arquivo` + ".minisig") against
  // `chaves`. Reads the file only when a key is trusted.
  static VerificacaoAssinatura Verifica(const wxString& arquivo, const ChavesConfiaveis& chaves);
  // Checks `conteudo`, the bytes of `arquivo` read whole by the caller, who
  // then uses those same bytes: the file is not read again, so one replaced
  // after this check is never what is used. Only the signature file is read.
  static VerificacaoAssinatura Verifica(const wxString& arquivo, const std::string& conteudo,
                                        const ChavesConfiaveis& chaves);

  // The verdict.
  Resultado Qual() const { return resultado; }
  // True when the file may be used (ASSINADO, NAO_ASSINADO, NAO_CONFERIDO).
  bool Permite() const;
  // The signing key's number as minisign prints it, when the signature could
  // be read (also in most refusals); empty otherwise.
  const std::string& Chave() const { return chave; }
  // The key's number, for the history: only when a trusted key signed the
  // file (ASSINADO); empty otherwise.
  std::string ChaveConfirmada() const;
  // The trusted comment, when ASSINADO.
  const std::string& Comentario() const { return comentario; }
  // The sentence for the technician: who signed it and what it says, why it
  // is not signed, or exactly why it is refused (naming the file, the key and
  // the folders looked in).
  const wxString& Mensagem() const { return mensagem; }

 private:
  VerificacaoAssinatura(Resultado r, std::string c, std::string comentario, wxString m);
  // Both Verifica: `conteudo` (not owned) is the file's bytes; null to read
  // them here, only when a key is trusted and a signature found.
  static VerificacaoAssinatura Confere(const wxString& arquivo, const std::string* conteudo,
                                       const ChavesConfiaveis& chaves);

  Resultado resultado;
  std::string chave;
  std::string comentario;
  wxString mensagem;
};

#endif
