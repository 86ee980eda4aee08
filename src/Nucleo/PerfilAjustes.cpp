/*
 * Turns a device's settable configuration into an XML profile and back. DoRegistro builds a
 * profile from a status record and Salva writes it. Le and LeConteudo differ in where the bytes
 * come from: both pass the root they get from RaizVersionada to LeRaiz, which checks the elements
 * through LeAjuste and replaces the caller's profile after the last one has passed. NoPerfil is
 * the filter both directions share, so a setting that is not exported is refused on reading too.
 */
#include "PerfilAjustes.h"

#include <algorithm>
#include <memory>
#include <string>

#include <wx/xml/xml.h>

#include "ArquivoXML.h"
#include "RaizVersionada.h"
#include "RegistroStatus.h"

namespace {

using A = AcoesAjuste;

constexpr const char* ELEMENTO = "ajuste";

wxString Utf8(const std::string& texto) { return wxString::FromUTF8(texto.c_str()); }

// "o perfil P" and, for an element, ", linha N".
wxString Onde(const wxString& caminho, const wxXmlNode* elemento) {
  wxString onde = wxString::FromUTF8("o perfil ") + caminho;
  if (elemento != nullptr) onde += wxString::Format(", linha %d", elemento->GetLineNumber());
  return onde;
}

// The setting of one <ajuste>, checked against the table and the settings
// read before it (`lidos`, by Acao). False with `*recusa` set.
bool LeAjuste(const wxString& caminho, const wxXmlNode* no, const std::vector<bool>& lidos,
              PedidoAjuste* ajuste, wxString* recusa) {
  const wxString onde = Onde(caminho, no) + ": ";
  if (!EhElemento(no, ELEMENTO)) {
    *recusa = onde + wxString::FromUTF8("elemento <") + no->GetName() +
              wxString::FromUTF8("> desconhecido (só <ajuste>)");
    return false;
  }
  const std::string nome = no->GetAttribute("nome").utf8_string();
  std::string erro;
  const PedidoAjuste::Resultado lido = ajuste->Le(nome, no->GetAttribute("valor").utf8_string(), &erro);
  // The order of these tests matters. The name is settled first, because an unknown one gives no
  // table row to look up. NoPerfil comes before the value error, so a calibration with a bad value
  // is refused for being a calibration. `lidos` is consulted last, once the setting is known to be
  // valid.
  if (lido == PedidoAjuste::Resultado::AJUSTE_DESCONHECIDO) {
    *recusa = onde + wxString::FromUTF8("ajuste desconhecido \"") + Utf8(nome) + "\"";
  } else if (!PerfilAjustes::NoPerfil(A::Da(ajuste->Acao()))) {
    *recusa = onde + wxString::FromUTF8("o ajuste ") + Utf8(nome) +
              wxString::FromUTF8(" não vai num perfil (número de série, calibrações e resets "
                                 "são de cada aparelho)");
  } else if (lido != PedidoAjuste::Resultado::AJUSTE_OK) {
    *recusa = onde + Utf8(erro);
  } else if (lidos[ajuste->Acao()]) {
    *recusa = onde + wxString::FromUTF8("o ajuste ") + Utf8(nome) +
              wxString::FromUTF8(" aparece mais de uma vez");
  } else {
    return true;
  }
  return false;
}

}  // namespace

bool PerfilAjustes::NoPerfil(const A::Linha& linha) {
  // Both conditions have to hold: a row of one of the three types still stays out when its
  // `conferencia` is another.
  return linha.conferencia == A::PELO_REGISTRO &&
         (linha.tipo == A::CHAVE || linha.tipo == A::REDE || linha.tipo == A::LIMIAR);
}

PerfilAjustes PerfilAjustes::DoRegistro(const RegistroStatus& registro) {
  PerfilAjustes perfil;
  for (const A::Linha& linha : A::Todas()) {
    if (!NoPerfil(linha)) continue;
    PedidoAjuste ajuste;
    std::string erro;
    // What the record holds is always a value Le takes: a flag is on or
    // off, and a threshold is a byte.
    ajuste.Le(linha.nome, PedidoAjuste::ArgumentoDoRegistro(linha, registro), &erro);
    perfil.ajustes.push_back(ajuste);
  }
  return perfil;
}

namespace {

RaizVersionada::Nomes NomesPerfil(const wxString& caminho) {
  return {PerfilAjustes::RAIZ, PerfilAjustes::VERSAO, LIMITE_PERFIL, Onde(caminho, nullptr),
          wxString::FromUTF8(" não pôde ser lido ou não é XML"),
          wxString::FromUTF8(" não é um perfil de ajustes")};
}

}  // namespace

bool PerfilAjustes::Le(const wxString& caminho, PerfilAjustes* perfil, wxString* recusa) {
  // The owner behind get() is a temporary that lives until the end of this full expression, so the
  // root is valid throughout LeRaiz and must not be kept after it.
  return LeRaiz(RaizVersionada::Le(caminho, NomesPerfil(caminho), recusa).get(), caminho, perfil,
                recusa);
}

bool PerfilAjustes::LeConteudo(const std::string& conteudo, const wxString& caminho,
                               PerfilAjustes* perfil, wxString* recusa) {
  return LeRaiz(RaizVersionada::DoConteudo(conteudo, caminho, NomesPerfil(caminho), recusa).get(),
                caminho, perfil, recusa);
}

bool PerfilAjustes::LeRaiz(const wxXmlNode* raiz, const wxString& caminho, PerfilAjustes* perfil,
                           wxString* recusa) {
  if (raiz == nullptr) return false;
  PerfilAjustes lido;
  // One flag per Acao: a second element for the same setting finds its flag set, and the file is
  // refused.
  std::vector<bool> lidos(A::TOTAL_ACOES, false);
  for (const wxXmlNode* no = raiz->GetChildren(); no != nullptr; no = no->GetNext()) {
    // Blank text and XML comments between the elements are nodes as well; they are passed over,
    // not refused.
    if (no->GetType() != wxXML_ELEMENT_NODE) continue;
    PedidoAjuste ajuste;
    if (!LeAjuste(caminho, no, lidos, &ajuste, recusa)) return false;
    lidos[ajuste.Acao()] = true;
    lido.ajustes.push_back(ajuste);
  }
  // A profile that carries nothing would "apply" without a word.
  if (lido.ajustes.empty()) {
    *recusa = Onde(caminho, nullptr) + wxString::FromUTF8(" não tem nenhum ajuste");
    return false;
  }
  // The file may list its settings in any order. With Acao 4 written before Acao 2, the sort gives
  // 2, 4, so the result does not depend on how the file was arranged.
  std::sort(lido.ajustes.begin(), lido.ajustes.end(),
            [](const PedidoAjuste& a, const PedidoAjuste& b) { return a.Acao() < b.Acao(); });
  *perfil = std::move(lido);
  return true;
}

bool PerfilAjustes::Salva(const wxString& caminho, wxString* falha) const {
  wxXmlNode raiz(wxXML_ELEMENT_NODE, RAIZ);
  raiz.AddAttribute("versao", wxString::Format("%d", VERSAO));
  // AddChild appends: each child in the table's order, after the last.
  for (const PedidoAjuste& ajuste : ajustes) {
    // The parent node owns its children and deletes them when `raiz` goes out of scope, so nothing
    // here frees `elemento`.
    wxXmlNode* elemento = new wxXmlNode(wxXML_ELEMENT_NODE, ELEMENTO);
    elemento->AddAttribute("nome", ajuste.Nome());
    elemento->AddAttribute("valor", Utf8(ajuste.Argumento()));
    raiz.AddChild(elemento);
  }
  if (SalvaRaizXML(&raiz, caminho)) return true;
  *falha = wxString::FromUTF8("Não foi possível gravar o perfil ") + caminho + ".";
  return false;
}
