#include "HistoricoDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "SaidaHistorico.h"

namespace {

// The columns, in SaidaHistorico::Campos's order, and their widths at 96 DPI
// (the dialog's sizes and margins are scaled to its screen's, FromDIP).
const struct {
  const char* titulo;
  int largura;
} kColunas[] = {{"Início (UTC)", 190}, {"Estação", 110}, {"Programa", 100},
                {"Ação", 60},           {"Série", 150},   {"Pedido", 260},
                {"Resultado", 260},     {"Mudou", 200}};

wxString Utf8(const std::string& texto) { return wxString::FromUTF8(texto.c_str()); }

}  // namespace

HistoricoDlg::HistoricoDlg(wxWindow* pai, const wxString& serie,
                           const std::vector<AcaoHistorico>& acoes, const wxString& aviso)
    : wxDialog(pai, wxID_ANY, Utf8("Histórico do aparelho ") + serie, wxDefaultPosition,
               wxWindow::FromDIP(wxSize(900, 480), pai),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  const int margem = FromDIP(8);
  wxBoxSizer* coluna = new wxBoxSizer(wxVERTICAL);
  wxString cabecalho = wxString::Format(Utf8("Número de série %s: %zu %s, as mais novas primeiro."),
                                        serie, acoes.size(), acoes.size() == 1 ? "ação" : "ações");
  if (!aviso.empty()) cabecalho += "\n" + aviso;
  coluna->Add(new wxStaticText(this, wxID_ANY, cabecalho), 0, wxALL, margem);
  lista = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         wxLC_REPORT | wxLC_SINGLE_SEL);
  for (const auto& c : kColunas) {
    lista->AppendColumn(Utf8(c.titulo), wxLIST_FORMAT_LEFT, FromDIP(c.largura));
  }
  for (const AcaoHistorico& acao : acoes) {
    const std::vector<std::string> campos = SaidaHistorico::Campos(acao);
    const long linha = lista->InsertItem(lista->GetItemCount(), Utf8(campos[0]));
    for (size_t i = 1; i < campos.size(); ++i) lista->SetItem(linha, i, Utf8(campos[i]));
  }
  coluna->Add(lista, 1, wxEXPAND | wxLEFT | wxRIGHT, margem);
  coluna->Add(new wxButton(this, wxID_OK, wxT("Fechar")), 0, wxALIGN_RIGHT | wxALL, margem);
  SetSizer(coluna);
  SetEscapeId(wxID_OK);
}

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
