// The toolkit's own texts are Portuguese whatever the PC's language: the
// buttons of a real question box as GTK draws them, and GTK's own texts of
// the file dialog, with the program in the C locale (as the GUI tests run),
// while numbers keep their decimal point.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <libintl.h>

#include <clocale>
#include <string>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "TextosDoToolkit.h"
#include "gui_pump.h"

namespace {

// GTK's response ids of the Yes and No buttons.
const int RESPOSTA_SIM = -8;
const int RESPOSTA_NAO = -9;

// Reaches GTK's C functions in the running process (the program is built
// without GTK's headers), as the window itself does.
template <typename F>
F Gtk(const char* nome) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, nome));
}

// Notes the message box being shown, without answering it: the box is shown
// for real.
class VeCaixa : public wxModalDialogHook {
 public:
  wxDialog* caixa = nullptr;

 protected:
  int Enter(wxDialog* dialogo) override {
    caixa = dialogo;
    return wxID_NONE;
  }
  void Exit(wxDialog*) override { caixa = nullptr; }
};

std::string Rotulo(void* dialogo, int resposta) {
  using BotaoDaResposta = void* (*)(void*, int);
  using RotuloDoBotao = const char* (*)(void*);
  const auto botao = Gtk<BotaoDaResposta>("gtk_dialog_get_widget_for_response");
  const auto rotulo = Gtk<RotuloDoBotao>("gtk_button_get_label");
  if (botao == nullptr || rotulo == nullptr) return "(GTK not found)";
  void* b = botao(dialogo, resposta);
  const char* texto = b != nullptr ? rotulo(b) : nullptr;
  return texto != nullptr ? texto : "(no button)";
}

TEST(TextosDoToolkit, CaixaDePerguntaDizSimENaoNoLocaleC) {
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  TextosDoToolkit::Instala();
  TextosDoToolkit::Instala();  // a second call changes nothing
  VeCaixa ve;
  ve.Register();

  std::string sim, nao;
  wxTimer leitor;
  leitor.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (ve.caixa == nullptr || ve.caixa->GetHandle() == nullptr) return;
    void* dialogo = ve.caixa->GetHandle();
    sim = Rotulo(dialogo, RESPOSTA_SIM);
    nao = Rotulo(dialogo, RESPOSTA_NAO);
    leitor.Stop();
    using Responde = void (*)(void*, int);
    Gtk<Responde>("gtk_dialog_response")(dialogo, RESPOSTA_NAO);
  });
  leitor.Start(50);
  wxMessageDialog pergunta(nullptr, wxString::FromUTF8("Gravar agora? Responda Sim ou Não."),
                           wxString::FromUTF8("Pergunta"), wxYES_NO | wxICON_QUESTION);
  EXPECT_EQ(pergunta.ShowModal(), wxID_NO);
  // GTK shows the mnemonic's underscore in the label's text.
  EXPECT_EQ(sim, "_Sim");
  EXPECT_EQ(nao, "_Não");

  // A box whose code chose its own labels keeps them.
  sim.clear();
  leitor.Start(50);
  wxMessageDialog propria(nullptr, "?", "?", wxYES_NO);
  propria.SetYesNoLabels("Gravar", "Voltar");
  EXPECT_EQ(propria.ShowModal(), wxID_NO);
  EXPECT_EQ(sim, "Gravar");
}

// The file dialog's own texts come from GTK's catalogue, looked up as GTK
// looks them up; numbers are untouched.
TEST(TextosDoToolkit, TextosDoGtkEmPortuguesENumerosComPonto) {
  TextosDoToolkit::Instala();
  bind_textdomain_codeset("gtk30", "UTF-8");
  EXPECT_STREQ(dgettext("gtk30", "_Cancel"), "_Cancelar");
  EXPECT_STREQ(dgettext("gtk30", "_Open"), "A_brir");
  EXPECT_STREQ(dgettext("gtk30", "Name"), "Nome");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_EQ(wxString::Format("%g", 220.1), "220.1");
}

}  // namespace
