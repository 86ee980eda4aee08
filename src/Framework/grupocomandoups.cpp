#include "grupocomandoups.h"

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
#include "comandoups.h"
#include "condicaoups.h"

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

// The first `tamanho` numbers of "Pacote", each kept to its low 8 bits; runs of
// spaces are one separator and missing numbers read as 0.
std::vector<unsigned char> LePacote(const wxXmlNode* comando, int tamanho) {
  std::vector<unsigned char> pacote(tamanho > 0 ? tamanho : 0, 0);
  wxStringTokenizer numeros(comando->GetAttribute("Pacote", wxEmptyString), " ", wxTOKEN_STRTOK);
  for (unsigned char& byte : pacote) {
    if (!numeros.HasMoreTokens()) break;
    byte = static_cast<unsigned char>(TextoNumerico::LeInteiro(numeros.GetNextToken()) & 0xFF);
  }
  return pacote;
}

// A "Condicao" element as a condition of `cmd`; types other than a ZQX reply or
// a SEC data reply make none.
void LeCondicao(const wxXmlNode* condicao, ComandoUPS* cmd) {
  const int tipo = LeAtributo(condicao, "TipoPacote");
  const int posicao = LeAtributo(condicao, "Posicao");
  const wxString comentario = LeTexto(condicao, "Comentario");
  if (tipo == EST_SECDATA_OK) {
    cmd->AddCondicao(
        new CondicaoUPS(posicao, LeTexto(condicao, "ValorSEC"), comentario, EST_SECDATA_OK));
  } else if (tipo == EST_ZQXRESP_OK || tipo == EST_ZQXDATA_OK) {
    const unsigned char valor = static_cast<unsigned char>(LeAtributo(condicao, "ValorZQX") & 0xFF);
    cmd->AddCondicao(
        new CondicaoUPS(posicao, valor, comentario, static_cast<tagEstadoProtocoloUPS>(tipo)));
  }
}

// A "Comando" element as a new command (owned by the caller), or null when its
// size is one no command can have: below -1 (-1 is a reconnect) or beyond the
// 128-byte frame the device and our receiver take.
ComandoUPS* LeComando(const wxXmlNode* comando) {
  const int tamanho = LeAtributo(comando, "Tamanho");
  if (tamanho < -1 || tamanho > ProtocoloUPS::TAMANHO_BUFFER) return nullptr;
  const std::vector<unsigned char> pacote = LePacote(comando, tamanho);
  ComandoUPS* cmd = new ComandoUPS(pacote.data(), tamanho, LeAtributo(comando, "RespostaEsperada"),
                                   LeAtributo(comando, "Timeout"), LeAtributo(comando, "Retries"),
                                   LeTexto(comando, "Comentario"));
  for (const wxXmlNode* no = comando->GetChildren(); no != nullptr; no = no->GetNext()) {
    if (EhElemento(no, "Condicao")) LeCondicao(no, cmd);
  }
  return cmd;
}

// A "Grupo" element as a new group (owned by the caller), or null when it holds
// no command or a command that cannot be built: the reading stops there.
GrupoComandoUPS* LeGrupo(const wxXmlNode* grupo) {
  GrupoComandoUPS* novo =
      new GrupoComandoUPS(LeSlot(grupo), LeTexto(grupo, "Comentario"));
  for (const wxXmlNode* no = grupo->GetChildren(); no != nullptr; no = no->GetNext()) {
    if (!EhElemento(no, "Comando")) continue;
    ComandoUPS* cmd = LeComando(no);
    if (cmd == nullptr) {
      delete novo;
      return nullptr;
    }
    novo->AddComando(cmd);
  }
  if (novo->PegaRaiz() == nullptr) {
    delete novo;
    return nullptr;
  }
  return novo;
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

GrupoComandoUPSList* GrupoComandoUPS::Load(const wxString& filename) {
  GrupoComandoUPSList* lista = new GrupoComandoUPSList();
  lista->DeleteContents(false);
  // An unreadable script is reported by the empty list, not by a message box.
  wxLogNull semMensagens;
  const std::unique_ptr<wxXmlNode> raiz(CarregaRaizXML(filename));
  if (raiz == nullptr || raiz->GetName() != "Teste") return lista;
  for (const wxXmlNode* no = raiz->GetChildren(); no != nullptr; no = no->GetNext()) {
    if (!EhElemento(no, "Grupo")) continue;
    GrupoComandoUPS* grupo = LeGrupo(no);
    if (grupo == nullptr) break;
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
