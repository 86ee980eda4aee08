// The window's working copy of one device reply: the whole received frame in a
// zero-filled buffer one byte longer than the longest frame, so that a position
// the reply does not reach reads as 0 and the bytes always end in a NUL.
#ifndef ZQX_BUFFERRESPOSTA_H
#define ZQX_BUFFERRESPOSTA_H

#include <string>

#include "ProtocoloUPS.h"

class RespostaUPS;

class BufferResposta {
 public:
  // Bytes the buffer holds: the longest frame the receiver accepts plus a NUL.
  static const int TAMANHO = ProtocoloUPS::TAMANHO_BUFFER + 1;

  // Copies the frame of `resposta` (not owned, only read here). A null reply,
  // or one with no data, leaves every position 0. Bytes beyond TAMANHO - 1 are
  // dropped.
  explicit BufferResposta(const RespostaUPS* resposta);
  // Copies the first `tamanho` bytes of `dados` (at most TAMANHO - 1).
  BufferResposta(const unsigned char* dados, int tamanho);

  // The byte at `posicao`; 0 for a position outside the buffer.
  unsigned char operator[](int posicao) const;
  // Number of reply bytes copied (0 to TAMANHO - 1).
  int Tamanho() const { return tamanho; }
  // The bytes from `inicio` up to the first NUL at or after it, as text; empty
  // when `inicio` lies beyond the copied bytes.
  std::string Texto(int inicio) const;
  // Ends the buffer at `posicao` (writes a NUL there) so that Texto stops there.
  void Termina(int posicao);

 private:
  void Copia(const unsigned char* dados, int n);

  unsigned char dados[TAMANHO];
  int tamanho;
};

#endif
