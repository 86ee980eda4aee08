// "Histórico" > "Do aparelho conectado": one device's actions from the
// station's history in a list, newest first, one column per field of
// `zqx historico`'s line (SaidaHistorico::Campos). Read only.
#ifndef ZQX_HISTORICODLG_H
#define ZQX_HISTORICODLG_H

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "AcaoHistorico.h"

class wxListCtrl;

class HistoricoDlg : public wxDialog {
 public:
  // The most actions the list shows (the newest).
  static constexpr size_t LIMITE = 500;

  // The actions `acoes` (newest first) of the device with serial number
  // `serie`; `aviso`, when not empty, says where they were read from instead
  // of the server (the station's own file). A child of `pai`; show it modal.
  HistoricoDlg(wxWindow* pai, const wxString& serie, const std::vector<AcaoHistorico>& acoes,
               const wxString& aviso);

  // The list's rows, each its columns' texts, top to bottom (for the tests
  // and a screen reader alike: what the technician reads).
  std::vector<std::vector<std::string>> Linhas() const;
  // The text above the list, and whether every cell fits its column whole.
  const wxString& Cabecalho() const { return cabecalho; }
  bool CelulasInteiras() const;

 private:
  wxListCtrl* lista;
  wxString cabecalho;
};

#endif
