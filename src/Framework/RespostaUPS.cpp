/*
 * Holds one received frame as a heap copy and as a link in an owned chain, whose walking is left
 * to Encadeamento. Deleting a reply also deletes what is still linked behind it.
 */
#include "RespostaUPS.h"
#include "Encadeamento.h"

#include <cstring>

RespostaUPS::RespostaUPS(int reposta, const unsigned char* dados, int tamanho)
    : ProximaResposta(nullptr),
      TipoResposta(reposta),
      Tamanho(dados != nullptr && tamanho > 0 ? tamanho : 0),
      Dados(nullptr) {
  if (Tamanho > 0) {
    Dados = new unsigned char[Tamanho];
    memcpy(Dados, dados, Tamanho);
  }
}

RespostaUPS::~RespostaUPS() {
  delete[] Dados;
  Encadeamento::ApagaResto(this, &RespostaUPS::ProximaResposta);
}

int RespostaUPS::AddItem(RespostaUPS* resposta) {
  Encadeamento::AnexaNoFim(this, &RespostaUPS::ProximaResposta, resposta);
  return 0;
}

int RespostaUPS::PegaPacote(unsigned char* pacote) const {
  if (Dados == nullptr) return -1;
  memcpy(pacote, Dados, Tamanho);
  return Tamanho;
}

RespostaUPS* RespostaUPS::Remove() {
  RespostaUPS* resto = ProximaResposta;
  // Without this, deleting the detached reply would also delete the chain just returned.
  ProximaResposta = nullptr;
  return resto;
}
