#include "AssinaturaMinisign.h"

#include <algorithm>
#include <vector>

#include <sodium.h>

#include "ChavePublicaMinisign.h"
#include "ChaveSecretaMinisign.h"

namespace {

using T = TextoMinisign;

// The bytes the signature covers: the file's BLAKE2b-512 hash, or the file.
std::string Coberto(const std::string& conteudo, bool preHash) {
  if (!preHash) return conteudo;
  std::string hash(crypto_generichash_BYTES_MAX, '\0');
  crypto_generichash(reinterpret_cast<unsigned char*>(&hash[0]), hash.size(),
                     reinterpret_cast<const unsigned char*>(conteudo.data()), conteudo.size(),
                     nullptr, 0);
  return hash;
}

bool UmaLinha(const std::string& texto, std::size_t maximo) {
  return texto.size() <= maximo && texto.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

LeituraMinisign AssinaturaMinisign::Le(const std::string& texto, AssinaturaMinisign* destino) {
  std::vector<std::string> linhas;
  std::string comentario, comentarioConfiavel;
  if (!T::Linhas(texto, 4, &linhas) ||
      !T::Comentario(linhas[0], T::PREFIXO_COMENTARIO, T::MAXIMO_COMENTARIO, &comentario) ||
      !T::Comentario(linhas[2], T::PREFIXO_CONFIAVEL, T::MAXIMO_CONFIAVEL, &comentarioConfiavel)) {
    return LeituraMinisign::LINHAS;
  }
  std::vector<unsigned char> dados, dadosGlobal;
  LeituraMinisign leitura = T::Base64(linhas[1], TAMANHO_DADOS, &dados);
  if (leitura != LeituraMinisign::OK) return leitura;
  leitura = T::Base64(linhas[3], TAMANHO_ASSINATURA, &dadosGlobal);
  if (leitura != LeituraMinisign::OK) return leitura;
  if (dados[0] != 'E' || (dados[1] != 'D' && dados[1] != 'd')) return LeituraMinisign::ALGORITMO;
  destino->preHash = dados[1] == 'D';
  auto cursor = dados.begin() + 2;
  std::copy(cursor, cursor + T::TAMANHO_ID, destino->id.begin());
  std::copy(cursor + T::TAMANHO_ID, dados.end(), destino->assinatura.begin());
  std::copy(dadosGlobal.begin(), dadosGlobal.end(), destino->global.begin());
  destino->naoConfiavel = comentario;
  destino->confiavel = comentarioConfiavel;
  return LeituraMinisign::OK;
}

bool AssinaturaMinisign::Assina(const std::string& conteudo, const ChaveSecretaMinisign& chave,
                                const std::string& confiavel, const std::string& naoConfiavel,
                                AssinaturaMinisign* destino) {
  if (!UmaLinha(confiavel, T::MAXIMO_CONFIAVEL) || !UmaLinha(naoConfiavel, T::MAXIMO_COMENTARIO)) {
    return false;
  }
  AssinaturaMinisign nova;
  nova.preHash = true;
  nova.id = chave.Id();
  const std::string coberto = Coberto(conteudo, true);
  chave.Assina(reinterpret_cast<const unsigned char*>(coberto.data()), coberto.size(),
               nova.assinatura.data());
  std::string global(nova.assinatura.begin(), nova.assinatura.end());
  global += confiavel;
  chave.Assina(reinterpret_cast<const unsigned char*>(global.data()), global.size(),
               nova.global.data());
  nova.confiavel = confiavel;
  nova.naoConfiavel = naoConfiavel;
  *destino = nova;
  return true;
}

std::string AssinaturaMinisign::Texto() const {
  std::vector<unsigned char> dados = {'E', static_cast<unsigned char>(preHash ? 'D' : 'd')};
  dados.insert(dados.end(), id.begin(), id.end());
  dados.insert(dados.end(), assinatura.begin(), assinatura.end());
  return std::string(T::PREFIXO_COMENTARIO) + naoConfiavel + "\n" + T::ParaBase64(dados) + "\n" +
         T::PREFIXO_CONFIAVEL + confiavel + "\n" +
         T::ParaBase64(std::vector<unsigned char>(global.begin(), global.end())) + "\n";
}

AssinaturaMinisign::Verificacao AssinaturaMinisign::Verifica(
    const std::string& conteudo, const ChavePublicaMinisign& chave) const {
  if (id != chave.Id()) return Verificacao::OUTRA_CHAVE;
  if (!T::IniciaSodium()) return Verificacao::ARQUIVO_ALTERADO;
  const std::string coberto = Coberto(conteudo, preHash);
  if (crypto_sign_verify_detached(assinatura.data(),
                                  reinterpret_cast<const unsigned char*>(coberto.data()),
                                  coberto.size(), chave.Bytes()) != 0) {
    return Verificacao::ARQUIVO_ALTERADO;
  }
  std::string global(assinatura.begin(), assinatura.end());
  global += confiavel;
  if (crypto_sign_verify_detached(this->global.data(),
                                  reinterpret_cast<const unsigned char*>(global.data()),
                                  global.size(), chave.Bytes()) != 0) {
    return Verificacao::COMENTARIO_ALTERADO;
  }
  return Verificacao::OK;
}
