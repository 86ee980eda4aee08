// An extra test on a command's reply: one byte of a ZQX reply, or the whole text
// of a SEC data reply. Conditions chain; all must hold.
#ifndef ZQX_FRAMEWORK_CONDICAOUPS_H
#define ZQX_FRAMEWORK_CONDICAOUPS_H

#include <vector>

#include <wx/string.h>

#include "ProtocoloUPS.h"

class RespostaUPS;
class wxXmlNode;

class CondicaoUPS {
 public:
  // A SEC condition: the reply's whole text ("^D003abc") must equal `valor`.
  CondicaoUPS(int posicao, const wxString& valor, const wxString& coment,
              tagEstadoProtocoloUPS tipopacote);
  // A ZQX condition: the reply's byte at `posicao` (0 is the start byte) must
  // equal `valor`. A position outside the reply (negative or past its last byte)
  // never holds.
  CondicaoUPS(int posicao, unsigned char valor, const wxString& coment,
              tagEstadoProtocoloUPS tipopacote);
  // Deletes the rest of the chain.
  ~CondicaoUPS();

  CondicaoUPS(const CondicaoUPS&) = delete;
  CondicaoUPS& operator=(const CondicaoUPS&) = delete;

  // Appends `item` at the tail; the chain owns it. Returns 0.
  int AddItem(CondicaoUPS* item);
  // True when this condition and every later one hold for `resposta` (not
  // owned; null never satisfies a condition). A condition whose type differs
  // from the reply's never holds, and only EST_ZQXRESP_OK and EST_SECDATA_OK
  // conditions can hold at all (an EST_ZQXDATA_OK condition never does).
  bool TestaCondicao(const RespostaUPS* resposta) const;
  // For a reply that failed TestaCondicao: which condition of the chain
  // failed first and why, as the log and `zqx run` say it ("a condição
  // \"Limiar\" não se cumpriu: o byte 8 é 90, não 77").
  wxString DescreveFalha(const RespostaUPS* resposta) const;
  // Appends one "Condicao" element for this condition and each later one to
  // `raiz` (which owns them). Returns `raiz`.
  wxXmlNode* Salva(wxXmlNode* raiz) const;

  int PegaPosicao() const { return Posicao; }
  const wxString& PegaValorSEC() const { return ValorSEC; }
  unsigned char PegaValorZQX() const { return ValorZQX; }
  tagEstadoProtocoloUPS PegaTipoPacote() const { return TipoPacote; }
  const wxString& PegaComentario() const { return Comentario; }
  const CondicaoUPS* PegaProxima() const { return ProximaCondicao; }

 private:
  // The first condition of the chain from this one that does not hold for
  // `resposta`, whose bytes are `dados`; null when all hold.
  const CondicaoUPS* PrimeiraQueFalha(const RespostaUPS& resposta,
                                      const std::vector<unsigned char>& dados) const;
  // This condition alone, on a reply of type `tipo` holding `dados`.
  bool Vale(int tipo, const std::vector<unsigned char>& dados) const;

  // Byte tested in a ZQX reply (0 is the start byte 0xFF, 3 the first payload
  // byte); not used by SEC conditions.
  const int Posicao;
  const wxString ValorSEC;
  const unsigned char ValorZQX;
  const tagEstadoProtocoloUPS TipoPacote;
  CondicaoUPS* ProximaCondicao;
  const wxString Comentario;
};

#endif
