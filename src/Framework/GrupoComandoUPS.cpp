#include "GrupoComandoUPS.h"

#include <climits>
#include <memory>
#include <vector>

#include <wx/listimpl.cpp>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

#include "ArquivoXML.h"
#include "ProtocoloUPS.h"
#include "TextoNumerico.h"
#include "ComandoUPS.h"
#include "CondicaoUPS.h"

WX_DEFINE_LIST(GrupoComandoUPSList);

namespace {

int LeAtributo(const wxXmlNode* elemento, const char* nome) {
  return TextoNumerico::LeInteiro(elemento->GetAttribute(nome, wxEmptyString));
}

// A slot number that names no slot reads as SLOT_DUT, as when it is absent.
tagTestSlot LeSlot(const wxXmlNode* grupo) {
  const int slot = LeAtributo(grupo, "TestSlot");
  return slot == SLOT_JIGA_FONTE || slot == SLOT_JIGA_CARGA ? static_cast<tagTestSlot>(slot)
                                                            : SLOT_DUT;
}

// Where and why the reading of a script stopped: "linha 7: ...".
wxString Recusa(const wxXmlNode* elemento, const wxString& motivo) {
  return wxString::Format("linha %d: ", elemento->GetLineNumber()) + motivo;
}

// A number of `atributo` that must fit a byte, in `*byte`; false with `*recusa`
// saying so when it does not.
bool LeByte(const wxXmlNode* elemento, const char* atributo, const wxString& texto,
            unsigned char* byte, wxString* recusa) {
  const int n = TextoNumerico::LeInteiro(texto);
  if (n < 0 || n > UCHAR_MAX) {
    const wxString formato = wxString::FromUTF8("o número %d de %s não cabe em um byte (0 a 255)");
    *recusa = Recusa(elemento, wxString::Format(formato, n, atributo));
    return false;
  }
  *byte = static_cast<unsigned char>(n);
  return true;
}

// The first `tamanho` numbers of "Pacote" in `*pacote`; runs of spaces are one
// separator and missing numbers read as 0. False, with `*recusa`, at a number
// that does not fit a byte.
bool LePacote(const wxXmlNode* comando, int tamanho, std::vector<unsigned char>* pacote,
              wxString* recusa) {
  pacote->assign(tamanho > 0 ? tamanho : 0, 0);
  wxStringTokenizer numeros(comando->GetAttribute("Pacote", wxEmptyString), " ", wxTOKEN_STRTOK);
  for (unsigned char& byte : *pacote) {
    if (!numeros.HasMoreTokens()) break;
    if (!LeByte(comando, "Pacote", numeros.GetNextToken(), &byte, recusa)) return false;
  }
  return true;
}

// A "Condicao" element as a condition of `cmd`; types other than a ZQX reply or
// a SEC data reply make none. False, with `*recusa`, for a "ValorZQX" that does
// not fit a byte.
bool LeCondicao(const wxXmlNode* condicao, ComandoUPS* cmd, wxString* recusa) {
  const int tipo = LeAtributo(condicao, "TipoPacote");
  const int posicao = LeAtributo(condicao, "Posicao");
  const wxString comentario = LeTexto(condicao, "Comentario");
  if (tipo == EST_SECDATA_OK) {
    cmd->AddCondicao(
        new CondicaoUPS(posicao, LeTexto(condicao, "ValorSEC"), comentario, EST_SECDATA_OK));
  } else if (tipo == EST_ZQXRESP_OK || tipo == EST_ZQXDATA_OK) {
    unsigned char valor = 0;
    if (!LeByte(condicao, "ValorZQX", condicao->GetAttribute("ValorZQX", wxEmptyString), &valor,
                recusa)) {
      return false;
    }
    cmd->AddCondicao(
        new CondicaoUPS(posicao, valor, comentario, static_cast<tagEstadoProtocoloUPS>(tipo)));
  }
  return true;
}

// A "Comando" element as a new command (owned by the caller), or null, with
// `*recusa`, when its size is one no command can have (below -1, -1 being a
// reconnect, or beyond the 128-byte frame the device and our receiver take),
// its Timeout or Retries is negative or beyond its bound, or a number of its
// frame or its conditions does not fit a byte.
ComandoUPS* LeComando(const wxXmlNode* comando, wxString* recusa) {
  const int tamanho = LeAtributo(comando, "Tamanho");
  if (tamanho < -1 || tamanho > ProtocoloUPS::TAMANHO_BUFFER) {
    *recusa = Recusa(comando, wxString::Format("Tamanho %d fora de -1 a %d", tamanho,
                                               ProtocoloUPS::TAMANHO_BUFFER));
    return nullptr;
  }
  const int timeout = LeAtributo(comando, "Timeout");
  const int retries = LeAtributo(comando, "Retries");
  // A reconnect's Timeout is its baud rate.
  const int maiorTimeout = tamanho == -1 ? GrupoComandoUPS::MAIOR_VELOCIDADE_SCRIPT
                                         : GrupoComandoUPS::MAIOR_TIMEOUT_SCRIPT;
  if (timeout < 0 || timeout > maiorTimeout) {
    *recusa = Recusa(comando, wxString::Format("Timeout %d fora de 0 a %d", timeout, maiorTimeout));
    return nullptr;
  }
  if (retries < 0 || retries > GrupoComandoUPS::MAIOR_RETRIES_SCRIPT) {
    *recusa = Recusa(comando,
                     wxString::Format("Retries %d fora de 0 a %d", retries,
                                      GrupoComandoUPS::MAIOR_RETRIES_SCRIPT));
    return nullptr;
  }
  std::vector<unsigned char> pacote;
  if (!LePacote(comando, tamanho, &pacote, recusa)) return nullptr;
  std::unique_ptr<ComandoUPS> cmd(new ComandoUPS(pacote.data(), tamanho,
                                                 LeAtributo(comando, "RespostaEsperada"), timeout,
                                                 retries, LeTexto(comando, "Comentario")));
  for (const wxXmlNode* no = comando->GetChildren(); no != nullptr; no = no->GetNext()) {
    if (EhElemento(no, "Condicao") && !LeCondicao(no, cmd.get(), recusa)) return nullptr;
  }
  return cmd.release();
}

// A "Grupo" element as a new group (owned by the caller), or null, with
// `*recusa`, when it holds no command or a command that cannot be built: the
// reading stops there.
GrupoComandoUPS* LeGrupo(const wxXmlNode* grupo, wxString* recusa) {
  std::unique_ptr<GrupoComandoUPS> novo(
      new GrupoComandoUPS(LeSlot(grupo), LeTexto(grupo, "Comentario")));
  for (const wxXmlNode* no = grupo->GetChildren(); no != nullptr; no = no->GetNext()) {
    if (!EhElemento(no, "Comando")) continue;
    ComandoUPS* cmd = LeComando(no, recusa);
    if (cmd == nullptr) return nullptr;
    novo->AddComando(cmd);
  }
  if (novo->PegaRaiz() == nullptr) {
    *recusa = Recusa(grupo, "grupo sem comandos");
    return nullptr;
  }
  return novo.release();
}

}  // namespace

GrupoComandoUPS::GrupoComandoUPS(tagTestSlot testslot, const wxString& coment)
    : RaizComando(nullptr), TestSlot(testslot), Comentario(coment) {}

GrupoComandoUPS::~GrupoComandoUPS() { delete RaizComando; }

int GrupoComandoUPS::AddComando(ComandoUPS* comando) {
  if (RaizComando == nullptr) {
    RaizComando = comando;
  } else {
    RaizComando->AddItem(comando);
  }
  return 0;
}

int GrupoComandoUPS::AddComando(const unsigned char* pacote, int tamanho, int resposta,
                                int timeout, int retries, const wxString& coment) {
  return AddComando(new ComandoUPS(pacote, tamanho, resposta, timeout, retries, coment));
}

int GrupoComandoUPS::Exec(Serial* s, int ch) {
  return RaizComando != nullptr ? RaizComando->Exec(s, ch) : -1;
}

int GrupoComandoUPS::Estado() const {
  return RaizComando != nullptr ? RaizComando->Estado() : -1;
}

void GrupoComandoUPS::Falha() {
  if (RaizComando != nullptr) RaizComando->Falha();
}

wxString GrupoComandoUPS::TituloEtapa() const {
  return RaizComando != nullptr ? RaizComando->TituloEtapa() : Comentario;
}

int GrupoComandoUPS::EtapaAtual(int n) const {
  return RaizComando != nullptr ? RaizComando->EtapaAtual(n) : n;
}

int GrupoComandoUPS::TotalEtapas(int n) const {
  return RaizComando != nullptr ? RaizComando->TotalEtapas(n) : n;
}

RespostaUPS* GrupoComandoUPS::PegaResposta(int posicao) const {
  return RaizComando != nullptr ? RaizComando->PegaResposta(posicao) : nullptr;
}

int GrupoComandoUPS::PegaPosicaoFalha() const {
  return RaizComando != nullptr ? RaizComando->PegaPosicaoFalha(0) : -1;
}

wxString GrupoComandoUPS::MotivoFalha() const {
  return RaizComando != nullptr ? RaizComando->MotivoFalha() : wxString();
}

GrupoComandoUPSList* GrupoComandoUPS::Load(const wxString& filename, wxString* recusa) {
  GrupoComandoUPSList* lista = new GrupoComandoUPSList();
  lista->DeleteContents(false);
  wxString motivo;
  if (recusa != nullptr) recusa->clear();
  // An unreadable script is reported by the empty list, not by a message box.
  wxLogNull semMensagens;
  wxString leitura;
  const std::unique_ptr<wxXmlNode> raiz(CarregaRaizXML(filename, LIMITE_SCRIPT, &leitura));
  if (recusa != nullptr) *recusa = leitura;
  if (raiz == nullptr || raiz->GetName() != "Teste") return lista;
  for (const wxXmlNode* no = raiz->GetChildren(); no != nullptr; no = no->GetNext()) {
    if (!EhElemento(no, "Grupo")) continue;
    GrupoComandoUPS* grupo = LeGrupo(no, &motivo);
    if (grupo == nullptr) {
      if (recusa != nullptr) *recusa = motivo;
      break;
    }
    lista->Append(grupo);
  }
  return lista;
}

wxXmlNode* GrupoComandoUPS::Salva() const {
  wxXmlNode* grupo = new wxXmlNode(wxXML_ELEMENT_NODE, "Grupo");
  grupo->AddAttribute("TestSlot", wxString::Format("%d", static_cast<int>(TestSlot)));
  EscreveTexto(grupo, "Comentario", Comentario);
  if (RaizComando != nullptr) RaizComando->Salva(grupo);
  return grupo;
}

std::ostream& GrupoComandoUPS::Salva(std::ostream& out, int n) const {
  out << "<Grupo id=" << n << ">\n";
  if (RaizComando != nullptr) RaizComando->Salva(out, 0);
  return out << "</Grupo>\n";
}
