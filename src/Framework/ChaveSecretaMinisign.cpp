/*
 * Parses a minisign secret key, opens it with its password and signs with it. Le only copies the
 * decoded fields into the object, so Abre must return OK before Assina is called. Both stages
 * share one buffer, protegido: it holds the bytes as read until Abre replaces them with the
 * checked plain ones, which Assina then reads. Temporary copies of plain key bytes are wiped along
 * the way.
 */
#include "ChaveSecretaMinisign.h"

#include <algorithm>
#include <vector>

#include <sodium.h>

namespace {


uint64_t LeLittleEndian(const unsigned char* p) {
  uint64_t valor = 0;
  // Starts from the last byte, so p[0] ends up lowest: bytes 0, 2 and six zeros give 512.
  for (int i = 7; i >= 0; --i) valor = (valor << 8) | p[i];
  return valor;
}

// An Ed25519 secret key is its 32-byte seed followed by the public key that
// seed gives: a damaged byte in either half shows as a mismatch.
bool MetadesConferem(const unsigned char* secreta) {
  unsigned char publica[crypto_sign_PUBLICKEYBYTES];
  unsigned char refeita[crypto_sign_SECRETKEYBYTES];
  crypto_sign_seed_keypair(publica, refeita, secreta);
  // Rebuilding from the seed makes the first halves equal by construction; the public half is what
  // can differ.
  const bool iguais = sodium_memcmp(refeita, secreta, sizeof refeita) == 0;
  sodium_memzero(refeita, sizeof refeita);
  return iguais;
}

}  // namespace

ChaveSecretaMinisign::~ChaveSecretaMinisign() { sodium_memzero(protegido.data(), protegido.size()); }

LeituraMinisign ChaveSecretaMinisign::Le(const std::string& texto, ChaveSecretaMinisign* destino) {
  std::vector<unsigned char> dados;
  const LeituraMinisign leitura = TextoMinisign::LeChave(texto, TAMANHO_DADOS, &dados);
  if (leitura != LeituraMinisign::OK) return leitura;
  const bool comScrypt = dados[2] == 'S' && dados[3] == 'c';
  const bool semSenha = dados[2] == 0 && dados[3] == 0;
  if (dados[0] != 'E' || dados[1] != 'd' || !(comScrypt || semSenha) || dados[4] != 'B' ||
      dados[5] != '2') {
    sodium_memzero(dados.data(), dados.size());
    return LeituraMinisign::ALGORITMO;
  }
  // Skips the three two-byte tags checked above; salt, the two limits and the protected block
  // follow in that order.
  const unsigned char* cursor = dados.data() + 6;
  std::copy(cursor, cursor + TAMANHO_SALT, destino->salt.begin());
  cursor += TAMANHO_SALT;
  destino->limiteOperacoes = LeLittleEndian(cursor);
  destino->limiteMemoria = LeLittleEndian(cursor + 8);
  cursor += 16;
  std::copy(cursor, cursor + TAMANHO_PROTEGIDO, destino->protegido.begin());
  // The number is still under the password's mask here, so it stays zero until Abre.
  destino->id = TextoMinisign::Id{};
  destino->protegida = comScrypt;
  destino->aberta = false;
  sodium_memzero(dados.data(), dados.size());
  return LeituraMinisign::OK;
}

ChaveSecretaMinisign::Abertura ChaveSecretaMinisign::Abre(const std::string& senha) {
  // protegido is already plain once open; a second XOR would scramble it.
  if (aberta) return Abertura::OK;
  if (!TextoMinisign::IniciaSodium()) return Abertura::CUSTO;
  // Works on a copy, so a wrong password leaves protegido intact for another try.
  std::array<unsigned char, TAMANHO_PROTEGIDO> claro = protegido;
  if (protegida) {
    std::array<unsigned char, TAMANHO_PROTEGIDO> mascara{};
    if (crypto_pwhash_scryptsalsa208sha256(mascara.data(), mascara.size(), senha.data(),
                                           senha.size(), salt.data(), limiteOperacoes,
                                           static_cast<size_t>(limiteMemoria)) != 0) {
      return Abertura::CUSTO;
    }
    for (std::size_t i = 0; i < claro.size(); ++i) claro[i] ^= mascara[i];
    sodium_memzero(mascara.data(), mascara.size());
  }
  // The checksum covers the algorithm, the number and the secret key.
  unsigned char coberto[2 + TextoMinisign::TAMANHO_ID + TAMANHO_SECRETA] = {'E', 'd'};
  std::copy(claro.begin(), claro.begin() + TextoMinisign::TAMANHO_ID + TAMANHO_SECRETA,
            coberto + 2);
  unsigned char soma[TAMANHO_CHECKSUM];
  crypto_generichash(soma, sizeof soma, coberto, sizeof coberto, nullptr, 0);
  sodium_memzero(coberto, sizeof coberto);
  const unsigned char* checksum = claro.data() + TextoMinisign::TAMANHO_ID + TAMANHO_SECRETA;
  // minisign 0.11 leaves the checksum of a key kept without password all
  // zeros; such a key is told sound by its own halves instead.
  const bool semChecksum = !protegida && sodium_is_zero(checksum, TAMANHO_CHECKSUM);
  const bool confere = (semChecksum || sodium_memcmp(soma, checksum, TAMANHO_CHECKSUM) == 0) &&
                       MetadesConferem(claro.data() + TextoMinisign::TAMANHO_ID);
  if (!confere) {
    sodium_memzero(claro.data(), claro.size());
    return protegida ? Abertura::SENHA_ERRADA : Abertura::DANIFICADA;
  }
  // Only now, with both checks passed, does the plain text replace the stored bytes.
  protegido = claro;
  std::copy(claro.begin(), claro.begin() + TextoMinisign::TAMANHO_ID, id.begin());
  sodium_memzero(claro.data(), claro.size());
  aberta = true;
  return Abertura::OK;
}

void ChaveSecretaMinisign::Assina(const unsigned char* mensagem, std::size_t n,
                                  unsigned char* assinatura) const {
  // The secret key sits right after the number. The state is not checked here: before Abre, a
  // protected key's bytes would still be masked.
  crypto_sign_detached(assinatura, nullptr, mensagem, n,
                       protegido.data() + TextoMinisign::TAMANHO_ID);
}
