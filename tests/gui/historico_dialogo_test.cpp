// The history dialog's layout on its own (the menu that opens it, with the
// device's actions, is historico_janela_test's): at the screen's DPI (the
// layout tests run under Wine at 96, 120 and 144) its size is the 96-DPI one
// scaled, every column is as wide as its title, and the caption, the list and
// the button lie inside the dialog without overlapping.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "AcaoHistorico.h"
#include "HistoricoDlg.h"
#include "dpi_ambiente.h"
#include "gui_pump.h"

namespace {

template <class T>
T* Filho(wxWindow* pai) {
  for (wxWindow* w : pai->GetChildren()) {
    if (T* t = dynamic_cast<T*>(w)) return t;
  }
  return nullptr;
}

TEST(Layout, HistoricoNadaCortadoNemSobreposto) {
  AcaoHistorico acao("status", "COM5");
  acao.Conclui(0, "");
  HistoricoDlg dialogo(nullptr, "SN00000000007777", {acao},
                       wxString::FromUTF8("Lido do arquivo da estação: o servidor não respondeu."));
  dialogo.Show();
  zqxtest::PumpFor(300);
  zqxtest::ConfereDpiDoAmbiente(&dialogo);
  EXPECT_EQ(dialogo.GetSize(), dialogo.FromDIP(wxSize(900, 480)));

  wxStaticText* cabecalho = Filho<wxStaticText>(&dialogo);
  wxListCtrl* lista = Filho<wxListCtrl>(&dialogo);
  wxButton* fechar = Filho<wxButton>(&dialogo);
  ASSERT_NE(cabecalho, nullptr);
  ASSERT_NE(lista, nullptr);
  ASSERT_NE(fechar, nullptr);

  const wxRect cliente(wxPoint(0, 0), dialogo.GetClientSize());
  const std::vector<wxWindow*> partes = {cabecalho, lista, fechar};
  for (size_t a = 0; a < partes.size(); ++a) {
    EXPECT_TRUE(cliente.Contains(partes[a]->GetRect())) << "part " << a << " outside the dialog";
    for (size_t b = a + 1; b < partes.size(); ++b) {
      EXPECT_FALSE(partes[a]->GetRect().Intersects(partes[b]->GetRect())) << a << " and " << b;
    }
  }
  cabecalho->InvalidateBestSize();
  EXPECT_GE(cabecalho->GetSize().x, cabecalho->GetBestSize().x) << "the caption is cut";

  ASSERT_EQ(lista->GetColumnCount(), 8);
  for (int c = 0; c < lista->GetColumnCount(); ++c) {
    wxListItem coluna;
    coluna.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(lista->GetColumn(c, coluna));
    EXPECT_GE(lista->GetColumnWidth(c), lista->GetTextExtent(coluna.GetText()).x)
        << coluna.GetText() << " is cut";
  }
}

}  // namespace
