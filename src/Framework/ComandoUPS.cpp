#include "ComandoUPS.h"

#include <cstring>

#include <wx/xml/xml.h>

#include "ArquivoXML.h"
#include "Encadeamento.h"
#include "ProtocoloUPS.h"
#include "CondicaoUPS.h"
#include "RespostaUPS.h"
#include "Serial.h"

namespace {

// A new copy of the frame, or null for the special forms with a negative size.
// A frame of 0 bytes still gets its own (empty) buffer, so Write always receives
// a valid pointer.
unsigned char* CopiaPacote(const unsigned char* pacote, int tamanho) {
  if (tamanho < 0) return nullptr;
  unsigned char* copia = new unsigned char[tamanho];
  if (tamanho > 0) std::memcpy(copia, pacote, tamanho);
  return copia;
}

// Why a command failed.
enum MotivoFalha {
  FALHA_NENHUMA = 0,
  FALHA_SEM_RESPOSTA,     // the time-out ran out with no resend left
  FALHA_RESPOSTA_ERRADA,  // the last reply was of another type, or malformed
  FALHA_CONDICAO,         // the reply expected came, and a condition did not hold
  FALHA_RECONEXAO,        // a reconnect whose port did not reopen
  FALHA_INVALIDO,         // a command that cannot run (a size below -1, a raw
                          // reception of no byte)
  FALHA_INTERROMPIDA,     // failed from outside (Falha)
};

}  // namespace

ComandoUPS::ComandoUPS(const unsigned char* pacote, int tamanho, int resposta, int timeout,
                       int retries, const wxString& coment)
    : ProximoComando(nullptr),
      Pacote(CopiaPacote(pacote, tamanho)),
      Tamanho(tamanho),
      RespostaEsperada(resposta),
      Timeout(timeout),
      Retries(retries),
      Comentario(coment),
      Concluido(false),
      Passou(false),
      EstadoComando(CMDUPS_IDLE),
      RespostaObtida(nullptr),
      RaizCondicao(nullptr),
      Protocolo(new ProtocoloUPS()),
      timeout_exec(0),
      retries_exec(0),
      RawData(nullptr),
      Motivo(FALHA_NENHUMA),
      RespostaRecebida(0) {}

ComandoUPS::~ComandoUPS() {
  delete Protocolo;
  delete[] Pacote;
  delete RespostaObtida;
  delete RaizCondicao;
  delete[] RawData;
  Encadeamento::ApagaResto(this, &ComandoUPS::ProximoComando);
}

int ComandoUPS::AddItem(ComandoUPS* cmd) {
  Encadeamento::AnexaNoFim(this, &ComandoUPS::ProximoComando, cmd);
  return 0;
}

int ComandoUPS::AddCondicao(CondicaoUPS* condicao) {
  if (RaizCondicao == nullptr) {
    RaizCondicao = condicao;
  } else {
    RaizCondicao->AddItem(condicao);
  }
  return 0;
}

const ComandoUPS* ComandoUPS::Atual(int* posicao) const {
  const ComandoUPS* atual = this;
  int n = 1;
  while (atual->Concluido && atual->Passou && atual->ProximoComando != nullptr) {
    atual = atual->ProximoComando;
    ++n;
  }
  if (posicao != nullptr) *posicao = n;
  return atual;
}

int ComandoUPS::Exec(Serial* s, int ch) {
  // Exec is not const, so the chain it walks is ours to change.
  ComandoUPS* atual = const_cast<ComandoUPS*>(Atual(nullptr));
  if (atual->Concluido) return atual->EstadoComando;
  return atual->Passo(s, ch);
}

int ComandoUPS::Passo(Serial* s, int ch) {
  if (Tamanho < 0) return Especial(s);
  if (EstadoComando == CMDUPS_IDLE) {
    Inicia(s);
    // A byte read before a frame went out is no reply to it. A command that
    // sends nothing has no such "before": the byte is already the device's
    // word to it, such as the XON that came in one USB packet with the XOFF
    // that ended the command before it.
    if (Tamanho > 0 || ch < 0 || Concluido) return EstadoComando;
  }
  if (RespostaEsperada == EST_RAWDATA_OK) return RecebeRaw(ch);
  if (ch < 0) return PassoQuieto(s);
  return RecebeByte(s, static_cast<unsigned char>(ch));
}

int ComandoUPS::Especial(Serial* s) {
  // Only -1 means something (reconnect). Any other negative size has no frame
  // and no meaning; it fails at once instead of holding its group, and with it
  // the executor's whole queue, for ever.
  if (Tamanho != -1) {
    Falhou(FALHA_INVALIDO);
  } else if (s->Reconecta(Timeout) == 0) {
    Conclui(true);
  } else {
    Falhou(FALHA_RECONEXAO);
  }
  return EstadoComando;
}

int ComandoUPS::Inicia(Serial* s) {
  timeout_exec = 0;
  retries_exec = 0;
  s->Write(Pacote, Tamanho);
  EstadoComando = CMDUPS_EXEC;
  if (RespostaEsperada == EST_RAWDATA_OK) {
    // A raw reception of fewer than one byte has nowhere to put the first byte
    // and nothing to wait for: the script is wrong, and failing says so.
    if (Retries < 1) {
      Falhou(FALHA_INVALIDO);
    } else {
      RawData = new unsigned char[Retries];
    }
  }
  return EstadoComando;
}

int ComandoUPS::RecebeRaw(int ch) {
  if (ch < 0) {
    if (++timeout_exec < Timeout) return EstadoComando;
    Falhou(FALHA_SEM_RESPOSTA);
    return EstadoComando;
  }
  RawData[retries_exec++] = static_cast<unsigned char>(ch);
  if (retries_exec >= Retries) {
    GuardaResposta(new RespostaUPS(EST_RAWDATA_OK, RawData, Retries));
    Conclui(true);
  }
  timeout_exec = 0;
  return EstadoComando;
}

int ComandoUPS::PassoQuieto(Serial* s) {
  if (++timeout_exec < Timeout) return EstadoComando;
  if (RespostaEsperada == EST_TIMEOUT) {
    Conclui(true);
  } else if (retries_exec >= Retries) {
    Falhou(FALHA_SEM_RESPOSTA);
  } else {
    // The receiver keeps whatever part of a frame it holds.
    Reenvia(s);
  }
  return EstadoComando;
}

int ComandoUPS::RecebeByte(Serial* s, unsigned char ch) {
  const int r = Protocolo->RecebeByte(ch);
  if (r == RespostaEsperada) {
    GuardaResposta(Protocolo->PegaResposta());
    if (RaizCondicao == nullptr || RaizCondicao->TestaCondicao(RespostaObtida)) Conclui(true);
  }
  // A wrong, malformed or condition-failing reply costs one resend; the replies
  // still queued belong to the frame sent before and are dropped.
  if (EstadoFinal(r) && !Passou) {
    if (retries_exec < Retries) {
      Reenvia(s);
      while (RespostaUPS* velha = Protocolo->PegaResposta()) delete velha;
    } else {
      RespostaRecebida = r;
      Falhou(r == RespostaEsperada ? FALHA_CONDICAO : FALHA_RESPOSTA_ERRADA);
    }
  }
  timeout_exec = 0;
  return EstadoComando;
}

void ComandoUPS::Reenvia(Serial* s) {
  s->Write(Pacote, Tamanho);
  ++retries_exec;
  timeout_exec = 0;
}

void ComandoUPS::GuardaResposta(RespostaUPS* resposta) {
  delete RespostaObtida;
  RespostaObtida = resposta;
}

void ComandoUPS::Conclui(bool passou) {
  Concluido = true;
  Passou = passou;
  EstadoComando = passou ? CMDUPS_PASSOU : CMDUPS_FALHOU;
  delete[] RawData;
  RawData = nullptr;
}

void ComandoUPS::Falhou(int motivo) {
  Motivo = motivo;
  Conclui(false);
}

void ComandoUPS::Falha() {
  ComandoUPS* atual = const_cast<ComandoUPS*>(Atual(nullptr));
  if (!atual->Concluido) atual->Falhou(FALHA_INTERROMPIDA);
}

wxString ComandoUPS::MotivoFalha() const {
  const ComandoUPS* c = Atual(nullptr);
  const wxString esperada = wxString::Format("esperava a resposta %d", c->RespostaEsperada);
  switch (c->Motivo) {
    case FALHA_SEM_RESPOSTA: return "sem resposta: " + esperada;
    case FALHA_RESPOSTA_ERRADA:
      return esperada + wxString::Format(", recebeu %d", c->RespostaRecebida);
    case FALHA_CONDICAO:
      return wxString::Format("a resposta %d chegou, mas ", c->RespostaEsperada) +
             c->RaizCondicao->DescreveFalha(c->RespostaObtida);
    case FALHA_RECONEXAO:
      return wxString::Format(wxString::FromUTF8("a porta não reabriu a %d baud"), c->Timeout);
    case FALHA_INVALIDO: return wxString::FromUTF8("comando inválido");
    case FALHA_INTERROMPIDA: return "interrompido";
    default: return wxString();
  }
}

int ComandoUPS::Estado() const { return Atual(nullptr)->EstadoComando; }

wxString ComandoUPS::TituloEtapa() const { return Atual(nullptr)->Comentario; }

int ComandoUPS::EtapaAtual(int n) const {
  int posicao = 0;
  Atual(&posicao);
  return n + posicao;
}

int ComandoUPS::TotalEtapas(int n) const {
  for (const ComandoUPS* c = this; c != nullptr; c = c->ProximoComando) ++n;
  return n;
}

RespostaUPS* ComandoUPS::PegaResposta(int n) const {
  if (n < 0) return nullptr;
  const ComandoUPS* c = this;
  for (; c != nullptr && n > 0; --n) c = c->ProximoComando;
  return c != nullptr ? c->RespostaObtida : nullptr;
}

int ComandoUPS::PegaPosicaoFalha(int n) const {
  int posicao = 0;
  const ComandoUPS* atual = Atual(&posicao);
  return atual->Concluido && !atual->Passou ? n + posicao - 1 : -1;
}

int ComandoUPS::ResetaEstado() { return 0; }

wxString ComandoUPS::TextoPacote() const {
  wxString texto;
  for (int i = 0; i < Tamanho; ++i) {
    if (i > 0) texto << ' ';
    texto << static_cast<int>(Pacote[i]);
  }
  return texto;
}

wxXmlNode* ComandoUPS::Salva(wxXmlNode* raiz) const {
  for (const ComandoUPS* c = this; c != nullptr; c = c->ProximoComando) {
    wxXmlNode* elemento = new wxXmlNode(wxXML_ELEMENT_NODE, "Comando");
    elemento->AddAttribute("Pacote", c->TextoPacote());
    elemento->AddAttribute("Tamanho", wxString::Format("%d", c->Tamanho));
    elemento->AddAttribute("RespostaEsperada", wxString::Format("%d", c->RespostaEsperada));
    elemento->AddAttribute("Timeout", wxString::Format("%d", c->Timeout));
    elemento->AddAttribute("Retries", wxString::Format("%d", c->Retries));
    EscreveTexto(elemento, "Comentario", c->Comentario);
    if (c->RaizCondicao != nullptr) c->RaizCondicao->Salva(elemento);
    raiz->AddChild(elemento);
  }
  return raiz;
}

std::ostream& ComandoUPS::Salva(std::ostream& out, int n) const {
  for (const ComandoUPS* c = this; c != nullptr; c = c->ProximoComando, ++n) {
    // The dump puts a space after every byte, the last one included.
    const wxString bytes = c->TextoPacote();
    out << "<Comando id=" << n << " Tamanho=" << c->Tamanho << " Resposta=" << c->RespostaEsperada
        << " Pacote=\"" << bytes.utf8_str() << (bytes.empty() ? "" : " ") << "\"></Comando>\n";
  }
  return out;
}
