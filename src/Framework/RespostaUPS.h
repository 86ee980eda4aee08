// One complete reply received from the device, as a link of a singly linked
// chain (the receiver's queue).
#ifndef ZQX_FRAMEWORK_RESPOSTAUPS_H
#define ZQX_FRAMEWORK_RESPOSTAUPS_H

class RespostaUPS {
 public:
  // `reposta` is the tagEstadoProtocoloUPS final state that produced the reply.
  // Copies `tamanho` bytes of `dados` when `dados` is not null and `tamanho` > 0
  // (the caller keeps its buffer); otherwise holds no data.
  RespostaUPS(int reposta, const unsigned char* dados, int tamanho);
  // Frees the data and deletes the rest of the chain.
  ~RespostaUPS();

  RespostaUPS(const RespostaUPS&) = delete;
  RespostaUPS& operator=(const RespostaUPS&) = delete;

  // Appends `resposta` at the tail of this chain, which takes ownership. Returns 0.
  int AddItem(RespostaUPS* resposta);
  // Copies the reply's bytes into `pacote`, which must hold PegaTamanho() bytes
  // (128 suffice for every reply the receiver produces). Returns the count, or
  // -1 (nothing copied) when the reply holds no data.
  int PegaPacote(unsigned char* pacote) const;
  int PegaTipoResposta() const { return TipoResposta; }
  int PegaTamanho() const { return Tamanho; }
  // Detaches and returns the rest of the chain (owned by the caller from then
  // on); this reply stands alone afterwards.
  RespostaUPS* Remove();

 private:
  RespostaUPS* ProximaResposta;
  const int TipoResposta;
  // Number of bytes in Dados (0 when Dados is null).
  const int Tamanho;
  // Owned copy of the whole frame as received, start and end bytes included.
  unsigned char* Dados;
};

#endif
