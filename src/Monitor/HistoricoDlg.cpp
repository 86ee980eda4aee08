#include "HistoricoDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "SaidaHistorico.h"

namespace {

// The columns' titles, in SaidaHistorico::Campos's order.
const char* const kColunas[] = {"Início (UTC)", "Estação", "Programa",  "Ação",
                                "Série",        "Pedido",  "Resultado", "Mudou"};
// Room beside a cell's text at 96 DPI (scaled to the screen's, FromDIP).
const int kMargem = 16;

wxString Utf8(const std::string& texto) { return wxString::FromUTF8(texto.c_str()); }

}  // namespace

HistoricoDlg::HistoricoDlg(wxWindow* pai, const wxString& serie,
                           const std::vector<AcaoHistorico>& acoes, const wxString& aviso)
    : wxDialog(pai, wxID_ANY, Utf8("Histórico do aparelho ") + serie, wxDefaultPosition,
               wxWindow::FromDIP(wxSize(900, 480), pai),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  const int margem = FromDIP(8);
  wxBoxSizer* coluna = new wxBoxSizer(wxVERTICAL);
  // Each part a wxString of its own: a UTF-8 "ação" handed to Format as a
  // narrow text is read in the PC's encoding, and under the C locale comes
  // out "(null)".
  cabecalho = Utf8("Número de série ") + serie + ": " + wxString::Format("%zu ", acoes.size()) +
              Utf8(acoes.size() == 1 ? "ação" : "ações") + Utf8(", as mais novas primeiro.");
  if (!aviso.empty()) cabecalho += "\n" + aviso;
  coluna->Add(new wxStaticText(this, wxID_ANY, cabecalho), 0, wxALL, margem);
  lista = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         wxLC_REPORT | wxLC_SINGLE_SEL);
  const int folga = FromDIP(kMargem);
  std::vector<int> larguras;
  for (const char* titulo : kColunas) {
    lista->AppendColumn(Utf8(titulo));
    larguras.push_back(lista->GetTextExtent(Utf8(titulo)).x + folga);
  }
  for (const AcaoHistorico& acao : acoes) {
    const std::vector<std::string> campos = SaidaHistorico::Campos(acao);
    const long linha = lista->InsertItem(lista->GetItemCount(), Utf8(campos[0]));
    for (size_t i = 0; i < campos.size() && i < larguras.size(); ++i) {
      if (i > 0) lista->SetItem(linha, i, Utf8(campos[i]));
      larguras[i] = std::max(larguras[i], lista->GetTextExtent(Utf8(campos[i])).x + folga);
    }
  }
  // Every cell readable whole: each column as wide as its widest text, the
  // list scrolling sideways when they do not all fit.
  for (size_t i = 0; i < larguras.size(); ++i) lista->SetColumnWidth(i, larguras[i]);
  coluna->Add(lista, 1, wxEXPAND | wxLEFT | wxRIGHT, margem);
  coluna->Add(new wxButton(this, wxID_OK, wxT("Fechar")), 0, wxALIGN_RIGHT | wxALL, margem);
  SetSizer(coluna);
  SetEscapeId(wxID_OK);
}

// An empty history gives an empty vector.
std::vector<std::vector<std::string>> HistoricoDlg::Linhas() const {
  std::vector<std::vector<std::string>> linhas;
  for (long i = 0; i < lista->GetItemCount(); ++i) {
    std::vector<std::string> celulas;
    for (int c = 0; c < lista->GetColumnCount(); ++c) {
      celulas.push_back(lista->GetItemText(i, c).utf8_string());
    }
    linhas.push_back(celulas);
  }
  return linhas;
}

bool HistoricoDlg::CelulasInteiras() const {
  for (int c = 0; c < lista->GetColumnCount(); ++c) {
    for (long i = 0; i < lista->GetItemCount(); ++i) {
      if (lista->GetTextExtent(lista->GetItemText(i, c)).x >= lista->GetColumnWidth(c)) return false;
    }
  }
  return true;
}
