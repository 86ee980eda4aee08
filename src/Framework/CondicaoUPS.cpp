#include "CondicaoUPS.h"

#include <vector>

#include <wx/xml/xml.h>

#include "ArquivoXML.h"
#include "Encadeamento.h"
#include "RespostaUPS.h"

namespace {

// The bytes of `resposta`; empty for a reply with none or that cannot give them.
std::vector<unsigned char> Dados(const RespostaUPS& resposta) {
  std::vector<unsigned char> dados(resposta.PegaTamanho() > 0 ? resposta.PegaTamanho() : 0);
  if (dados.empty() || resposta.PegaPacote(dados.data()) < 0) dados.clear();
  return dados;
}

}  // namespace

CondicaoUPS::CondicaoUPS(int posicao, const wxString& valor, const wxString& coment,
                         tagEstadoProtocoloUPS tipopacote)
    : Posicao(posicao),
      ValorSEC(valor),
      ValorZQX(0),
      TipoPacote(tipopacote),
      ProximaCondicao(nullptr),
      Comentario(coment) {}

CondicaoUPS::CondicaoUPS(int posicao, unsigned char valor, const wxString& coment,
                         tagEstadoProtocoloUPS tipopacote)
    : Posicao(posicao),
      ValorSEC(),
      ValorZQX(valor),
      TipoPacote(tipopacote),
      ProximaCondicao(nullptr),
      Comentario(coment) {}

CondicaoUPS::~CondicaoUPS() {
  Encadeamento::ApagaResto(this, &CondicaoUPS::ProximaCondicao);
}

int CondicaoUPS::AddItem(CondicaoUPS* item) {
  Encadeamento::AnexaNoFim(this, &CondicaoUPS::ProximaCondicao, item);
  return 0;
}

bool CondicaoUPS::TestaCondicao(const RespostaUPS* resposta) const {
  return resposta != nullptr && PrimeiraQueFalha(*resposta, Dados(*resposta)) == nullptr;
}

const CondicaoUPS* CondicaoUPS::PrimeiraQueFalha(const RespostaUPS& resposta,
                                                 const std::vector<unsigned char>& dados) const {
  for (const CondicaoUPS* c = this; c != nullptr; c = c->ProximaCondicao) {
    if (!c->Vale(resposta.PegaTipoResposta(), dados)) return c;
  }
  return nullptr;
}

wxString CondicaoUPS::DescreveFalha(const RespostaUPS* resposta) const {
  if (resposta == nullptr) return wxString::FromUTF8("não há resposta para as condições");
  const std::vector<unsigned char> dados = Dados(*resposta);
  const CondicaoUPS* c = PrimeiraQueFalha(*resposta, dados);
  if (c == nullptr) return wxString::FromUTF8("as condições se cumprem");
  wxString texto = wxString::FromUTF8("a condição ");
  if (!c->Comentario.empty()) texto += "\"" + c->Comentario + "\" ";
  texto += wxString::FromUTF8("não se cumpriu: ");
  if (c->TipoPacote == EST_SECDATA_OK) {
    wxString lido;
    for (unsigned char b : dados) lido += wxUniChar(static_cast<unsigned>(b));
    return texto + wxString::FromUTF8("o texto é \"") + lido + wxString::FromUTF8("\", não \"") +
           c->ValorSEC + "\"";
  }
  if (c->TipoPacote != resposta->PegaTipoResposta() || c->TipoPacote != EST_ZQXRESP_OK) {
    return texto + wxString::Format(wxString::FromUTF8("pede a resposta %d, que não a cumpre"),
                                    static_cast<int>(c->TipoPacote));
  }
  if (c->Posicao < 0 || static_cast<size_t>(c->Posicao) >= dados.size()) {
    return texto +
           wxString::Format(wxString::FromUTF8("a resposta não tem o byte %d"), c->Posicao);
  }
  return texto + wxString::Format(wxString::FromUTF8("o byte %d é %d, não %d"), c->Posicao,
                                  dados[c->Posicao], c->ValorZQX);
}

bool CondicaoUPS::Vale(int tipo, const std::vector<unsigned char>& dados) const {
  if (tipo != TipoPacote) return false;
  switch (TipoPacote) {
    case EST_ZQXRESP_OK:
      // A position outside the reply (negative, or past its last byte) names no
      // byte, so the condition cannot hold.
      return Posicao >= 0 && static_cast<size_t>(Posicao) < dados.size() &&
             dados[Posicao] == ValorZQX;
    case EST_SECDATA_OK: {
      // SEC replies are ASCII; each byte is compared as one character, so the
      // lengths must match exactly as well.
      if (ValorSEC.length() != dados.size()) return false;
      for (size_t i = 0; i < dados.size(); ++i) {
        if (ValorSEC[i] != wxUniChar(static_cast<unsigned>(dados[i]))) return false;
      }
      return true;
    }
    default:
      return false;
  }
}

wxXmlNode* CondicaoUPS::Salva(wxXmlNode* raiz) const {
  for (const CondicaoUPS* c = this; c != nullptr; c = c->ProximaCondicao) {
    wxXmlNode* elemento = new wxXmlNode(wxXML_ELEMENT_NODE, "Condicao");
    elemento->AddAttribute("Posicao", wxString::Format("%d", c->Posicao));
    EscreveTexto(elemento, "ValorSEC", c->ValorSEC);
    elemento->AddAttribute("ValorZQX", wxString::Format("%d", c->ValorZQX));
    EscreveTexto(elemento, "Comentario", c->Comentario);
    elemento->AddAttribute("TipoPacote", wxString::Format("%d", static_cast<int>(c->TipoPacote)));
    raiz->AddChild(elemento);
  }
  return raiz;
}
