#include "ChavePublicaMinisign.h"

#include <algorithm>
#include <vector>

LeituraMinisign ChavePublicaMinisign::Le(const std::string& texto, ChavePublicaMinisign* destino) {
  std::vector<std::string> linhas;
  std::string comentario;
  if (!TextoMinisign::Linhas(texto, 2, &linhas) ||
      !TextoMinisign::Comentario(linhas[0], TextoMinisign::PREFIXO_COMENTARIO,
                                 TextoMinisign::MAXIMO_COMENTARIO, &comentario)) {
    return LeituraMinisign::LINHAS;
  }
  std::vector<unsigned char> dados;
  const LeituraMinisign leitura = TextoMinisign::Base64(linhas[1], TAMANHO_DADOS, &dados);
  if (leitura != LeituraMinisign::OK) return leitura;
  if (dados[0] != 'E' || dados[1] != 'd') return LeituraMinisign::ALGORITMO;
  auto cursor = dados.begin() + 2;
  std::copy(cursor, cursor + TextoMinisign::TAMANHO_ID, destino->id.begin());
  cursor += TextoMinisign::TAMANHO_ID;
  std::copy(cursor, cursor + TAMANHO_CHAVE, destino->chave.begin());
  return LeituraMinisign::OK;
}
