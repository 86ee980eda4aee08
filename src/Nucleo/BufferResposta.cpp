#include "BufferResposta.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "RespostaUPS.h"

BufferResposta::BufferResposta(const RespostaUPS* resposta) : dados{}, tamanho(0) {
  if (resposta == nullptr || resposta->PegaTamanho() <= 0) return;
  // PegaPacote writes the whole reply: take it whole, then keep what fits.
  std::vector<unsigned char> copia(resposta->PegaTamanho());
  const int n = resposta->PegaPacote(copia.data());
  if (n > 0) Copia(copia.data(), n);
}

BufferResposta::BufferResposta(const unsigned char* dados_, int n) : dados{}, tamanho(0) {
  if (dados_ != nullptr && n > 0) Copia(dados_, n);
}

void BufferResposta::Copia(const unsigned char* origem, int n) {
  tamanho = std::min(n, TAMANHO - 1);
  std::memcpy(dados, origem, tamanho);
}

unsigned char BufferResposta::operator[](int posicao) const {
  if (posicao < 0 || posicao >= TAMANHO) return 0;
  return dados[posicao];
}

std::string BufferResposta::Texto(int inicio) const {
  if (inicio < 0 || inicio >= TAMANHO) return std::string();
  // The last byte of the buffer is never written, so the scan always ends.
  return std::string(reinterpret_cast<const char*>(dados + inicio));
}

void BufferResposta::Termina(int posicao) {
  if (posicao >= 0 && posicao < TAMANHO) dados[posicao] = 0;
}
