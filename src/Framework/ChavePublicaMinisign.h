// A public key in minisign's format, as `minisign -G` writes it beside the
// secret one: the line "untrusted comment: " and free text, then base64 of
// "Ed", the key's number (TextoMinisign::Id) and the 32 bytes of the Ed25519
// public key. A PC trusts a key by holding its file (ChavesConfiaveis).
#ifndef ZQX_CHAVEPUBLICAMINISIGN_H
#define ZQX_CHAVEPUBLICAMINISIGN_H

#include <array>
#include <string>

#include "TextoMinisign.h"

class ChavePublicaMinisign {
 public:
  static constexpr std::size_t TAMANHO_CHAVE = 32;
  // Bytes behind the base64 line: algorithm, number, key.
  static constexpr std::size_t TAMANHO_DADOS = 2 + TextoMinisign::TAMANHO_ID + TAMANHO_CHAVE;

  // Reads the file's text `texto` (two lines) into `*chave` (never null; left
  // as it was unless OK). Returns OK; LINHAS (not two lines, or the first
  // without its "untrusted comment: " or longer than minisign's limit);
  // BASE64; TAMANHO; ALGORITMO (not "Ed").
  static LeituraMinisign Le(const std::string& texto, ChavePublicaMinisign* chave);

  const TextoMinisign::Id& Id() const { return id; }
  // The public key's 32 bytes.
  const unsigned char* Bytes() const { return chave.data(); }

 private:
  TextoMinisign::Id id{};
  std::array<unsigned char, TAMANHO_CHAVE> chave{};
};

#endif
