// A detached signature in minisign's format, the file PACOTE.minisig beside
// the file it signs (which stays as it is). Four lines:
//   "untrusted comment: " and free text (says nothing anyone may rely on);
//   base64 of the algorithm, the signing key's number (TextoMinisign::Id) and
//     the Ed25519 signature (64 bytes): "ED" signs the BLAKE2b-512 hash of the
//     file (what minisign writes since 0.10, and what this class writes),
//     "Ed" signs the file itself (older minisign);
//   "trusted comment: " and text that the signer vouches for;
//   base64 of the global signature: Ed25519 over the signature's 64 bytes
//     followed by the trusted comment, so the comment cannot be changed
//     without the key.
#ifndef ZQX_ASSINATURAMINISIGN_H
#define ZQX_ASSINATURAMINISIGN_H

#include <array>
#include <string>

#include "TextoMinisign.h"

class ChavePublicaMinisign;
class ChaveSecretaMinisign;

class AssinaturaMinisign {
 public:
  static constexpr std::size_t TAMANHO_ASSINATURA = 64;
  static constexpr std::size_t TAMANHO_DADOS = 2 + TextoMinisign::TAMANHO_ID + TAMANHO_ASSINATURA;
  // What a signature file's name adds to the signed file's.
  static constexpr const char* SUFIXO = ".minisig";

  // Results of Verifica.
  enum class Verificacao {
    OK,
    OUTRA_CHAVE,          // the signature names another key's number
    ARQUIVO_ALTERADO,     // the file is not the one the key signed
    COMENTARIO_ALTERADO,  // the file is, but the trusted comment was changed
  };

  // Reads the signature file's text `texto` into `*assinatura` (never null;
  // left as it was unless OK). Returns OK; LINHAS (not four lines, a comment
  // line without its start, or a comment past minisign's limit); BASE64 (in
  // either data line); TAMANHO (either data line decodes short or long);
  // ALGORITMO (neither "ED" nor "Ed").
  static LeituraMinisign Le(const std::string& texto, AssinaturaMinisign* assinatura);

  // Signs `conteudo` (the whole file) with `chave`, which must be open
  // (ChaveSecretaMinisign::Abre), into `*assinatura` (never null), prehashed,
  // with `confiavel` as the trusted comment and `naoConfiavel` as the other.
  // False, with `*assinatura` untouched, when a comment holds a line break or
  // is past its limit.
  static bool Assina(const std::string& conteudo, const ChaveSecretaMinisign& chave,
                     const std::string& confiavel, const std::string& naoConfiavel,
                     AssinaturaMinisign* assinatura);

  // The file's text, four lines each ended by LF, as Le reads it.
  std::string Texto() const;

  // Checks that `chave` signed `conteudo` (the whole file) and the trusted
  // comment. Returns OK, OUTRA_CHAVE, ARQUIVO_ALTERADO or COMENTARIO_ALTERADO.
  Verificacao Verifica(const std::string& conteudo, const ChavePublicaMinisign& chave) const;

  const TextoMinisign::Id& Id() const { return id; }
  const std::string& ComentarioConfiavel() const { return confiavel; }

 private:
  // True for "ED": the file's BLAKE2b-512 hash is what was signed.
  bool preHash = true;
  TextoMinisign::Id id{};
  std::array<unsigned char, TAMANHO_ASSINATURA> assinatura{};
  std::array<unsigned char, TAMANHO_ASSINATURA> global{};
  std::string naoConfiavel;
  std::string confiavel;
};

#endif
