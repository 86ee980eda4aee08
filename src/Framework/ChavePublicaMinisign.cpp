/*
 * Splits a decoded minisign public key into two algorithm letters, the key id and the key, in that
 * order.
 */
#include "ChavePublicaMinisign.h"

#include <algorithm>
#include <vector>

LeituraMinisign ChavePublicaMinisign::Le(const std::string& texto, ChavePublicaMinisign* destino) {
  std::vector<unsigned char> dados;
  const LeituraMinisign leitura = TextoMinisign::LeChave(texto, TAMANHO_DADOS, &dados);
  if (leitura != LeituraMinisign::OK) return leitura;
  // Both refusals come before the first copy, so `destino` changes only on OK.
  if (dados[0] != 'E' || dados[1] != 'd') return LeituraMinisign::ALGORITMO;
  auto cursor = dados.begin() + 2;
  std::copy(cursor, cursor + TextoMinisign::TAMANHO_ID, destino->id.begin());
  cursor += TextoMinisign::TAMANHO_ID;
  std::copy(cursor, cursor + TAMANHO_CHAVE, destino->chave.begin());
  return LeituraMinisign::OK;
}
