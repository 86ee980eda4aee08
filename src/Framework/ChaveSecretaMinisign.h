// The firmware team's secret key in minisign's format, as `minisign -G`
// writes it: "untrusted comment: " and free text, then base64 of "Ed", the
// key derivation ("Sc" for scrypt, two zero bytes for a key kept without
// password), the checksum's algorithm "B2", the scrypt salt (32 bytes), its
// operations and memory limits (8 bytes each, little-endian), and 104 bytes:
// the key's number, the Ed25519 secret key (64 bytes) and a checksum
// (BLAKE2b-256 of "Ed", number and secret key; all zeros in a key that
// minisign 0.11 kept without password). With a password those 104
// bytes are XORed with as many bytes scrypt derives from the password and
// the salt; the checksum is how a wrong password is told.
//
// The secret key lives in memory only between Abre and the object's end,
// and is wiped then.
#ifndef ZQX_CHAVESECRETAMINISIGN_H
#define ZQX_CHAVESECRETAMINISIGN_H

#include <array>
#include <cstdint>
#include <string>

#include "TextoMinisign.h"

class ChaveSecretaMinisign {
 public:
  static constexpr std::size_t TAMANHO_SALT = 32;
  static constexpr std::size_t TAMANHO_SECRETA = 64;
  static constexpr std::size_t TAMANHO_CHECKSUM = 32;
  // The part a password protects: number, secret key, checksum.
  static constexpr std::size_t TAMANHO_PROTEGIDO =
      TextoMinisign::TAMANHO_ID + TAMANHO_SECRETA + TAMANHO_CHECKSUM;
  static constexpr std::size_t TAMANHO_DADOS = 2 + 2 + 2 + TAMANHO_SALT + 8 + 8 + TAMANHO_PROTEGIDO;
  static constexpr std::size_t TAMANHO_ASSINATURA = 64;

  // Results of Abre.
  enum class Abertura {
    OK,
    SENHA_ERRADA,  // a key with password: the checksum does not match what
                   // the password opened (a wrong password, or a damaged file)
    DANIFICADA,    // a key without password whose checksum or halves do not match
    CUSTO,         // scrypt refused the key's limits, or the PC has not the
                   // memory they ask for (minisign's keys ask for 1 GiB)
  };

  ChaveSecretaMinisign() = default;
  ~ChaveSecretaMinisign();
  // The secret key must not be copied around memory.
  ChaveSecretaMinisign(const ChaveSecretaMinisign&) = delete;
  ChaveSecretaMinisign& operator=(const ChaveSecretaMinisign&) = delete;

  // Reads the file's text `texto` (two lines) into `*chave` (never null; left
  // as it was unless OK). Nothing is decrypted yet: a reader that only
  // parses, so that a hostile file costs no scrypt. Returns OK; LINHAS (not
  // two lines, the first without its "untrusted comment: " or too long);
  // BASE64; TAMANHO; ALGORITMO (not "Ed", a derivation other than "Sc" or
  // none, a checksum other than "B2").
  static LeituraMinisign Le(const std::string& texto, ChaveSecretaMinisign* chave);

  // True when the key was saved with a password (its derivation is "Sc").
  bool Protegida() const { return protegida; }
  // Opens the key with `senha` (ignored for a key without password): undoes
  // the password's XOR and checks the checksum, and that the secret key's
  // second half is the public key its first half gives. Returns OK, after which
  // Assina may be called; SENHA_ERRADA; DANIFICADA; or CUSTO. A failed
  // opening leaves the key closed and may be tried again.
  Abertura Abre(const std::string& senha);
  bool Aberta() const { return aberta; }

  // The key's number, once Abre has passed (a password hides it too).
  const TextoMinisign::Id& Id() const { return id; }
  // Ed25519 signature of the `n` bytes at `mensagem` into `assinatura`
  // (TAMANHO_ASSINATURA bytes). Only for an open key.
  void Assina(const unsigned char* mensagem, std::size_t n, unsigned char* assinatura) const;

 private:
  // The 104 bytes as read; after Abre, in the clear.
  std::array<unsigned char, TAMANHO_PROTEGIDO> protegido{};
  // The key's number; zeros until opened.
  TextoMinisign::Id id{};
  std::array<unsigned char, TAMANHO_SALT> salt{};
  uint64_t limiteOperacoes = 0;
  uint64_t limiteMemoria = 0;
  bool protegida = false;
  bool aberta = false;
};

#endif
