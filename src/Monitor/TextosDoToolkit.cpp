#include "TextosDoToolkit.h"

#include <clocale>
#include <cstdlib>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

const char* const TextosDoToolkit::SIM = "&Sim";
const char* const TextosDoToolkit::NAO = "&N\xC3\xA3o";
const char* const TextosDoToolkit::CANCELAR = "&Cancelar";
const char* const TextosDoToolkit::OK = "OK";
const char* const TextosDoToolkit::AJUDA = "Aj&uda";

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Labels every message box before it is shown; another dialog, or a box its
// code labelled itself, is left as it is.
class RotulosPortugues : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialogo) override {
    wxMessageDialogBase* caixa = dynamic_cast<wxMessageDialogBase*>(dialogo);
    if (caixa == nullptr || caixa->HasCustomLabels()) return wxID_NONE;
    caixa->SetYesNoCancelLabels(U(TextosDoToolkit::SIM), U(TextosDoToolkit::NAO),
                                U(TextosDoToolkit::CANCELAR));
    caixa->SetOKLabel(U(TextosDoToolkit::OK));
    caixa->SetHelpLabel(U(TextosDoToolkit::AJUDA));
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}
};

#ifdef __WXGTK__
// GTK looks its texts up through the C library's message catalogues, which
// take the LANGUAGE list only when the messages' locale is not plain C.
void MensagensDoGtkEmPortugues() {
  setenv("LANGUAGE", "pt_BR:pt", 1);
  if (std::setlocale(LC_MESSAGES, "pt_BR.UTF-8") == nullptr) std::setlocale(LC_MESSAGES, "C.UTF-8");
}
#endif

}  // namespace

void TextosDoToolkit::Instala() {
  static RotulosPortugues* rotulos = nullptr;
  if (rotulos != nullptr) return;
#ifdef __WXGTK__
  MensagensDoGtkEmPortugues();
#endif
  // Lives for the whole run: the hook list keeps a pointer to it.
  rotulos = new RotulosPortugues;
  rotulos->Register();
}
