#include "BootLoaderDlg.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Bootloader.h"
#include "SRecord.h"
#include "TextoNumerico.h"

namespace {

// Sizes grown from the original layout where GTK's fonts need it (entries
// 32 pixels tall, the button 131 pixels wide at 9 points); the arrangement is
// the same: three rows of caption and box inside the group box, the button on
// their right.
const int ALTURA_CAIXA = 32;
const int X_ROTULO = 15;
const int X_CAIXA = 90;
const int LARGURA_CAIXA = 121;
// The caption sits level with its box's text.
const int DESCIDA_ROTULO = 8;

const wxPoint POSICAO_BOTAO(222, 25);
const wxSize TAMANHO_BOTAO(136, 102);
const wxPoint POSICAO_GRUPO(5, 5);
const wxSize TAMANHO_GRUPO(363, 130);
const wxSize TAMANHO_JANELA(373, 140);

wxFont FonteDialogo() {
  return wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                wxT("Segoe UI"));
}

wxString TituloEscolha() { return wxT("Choose a file"); }

}  // namespace

// One row of the dialog: a caption and the text box it names. The rows differ
// only in these data.
struct LinhaDialogo {
  wxTextCtrl* BootLoaderDlg::*caixa;
  int idCaixa;
  wxStaticText* BootLoaderDlg::*rotulo;
  int idRotulo;
  const char* legenda;  // UTF-8
  int y;
};

// clang-format off
wxBEGIN_EVENT_TABLE(BootLoaderDlg, wxDialog)
  EVT_CLOSE(BootLoaderDlg::OnClose)
  EVT_BUTTON(ID_WXBUTTON1, BootLoaderDlg::WxButton1Click)
wxEND_EVENT_TABLE()
// clang-format on

BootLoaderDlg::BootLoaderDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, wxT("dialog")) {
  CreateGUIControls();
}

void BootLoaderDlg::CreateGUIControls() {
  WxOpenFileDialog1 = new wxFileDialog(this, TituloEscolha(), wxEmptyString, wxEmptyString,
                                       wxT("*.*"), wxFD_OPEN, wxDefaultPosition, wxDefaultSize,
                                       wxT("filedlg"));
  // The question before overwriting is the window's own (EscolheDestino), so
  // that it reads the same on every platform.
  WxSaveFileDialog1 = new wxFileDialog(this, TituloEscolha(), wxEmptyString, wxEmptyString,
                                       wxT("*.*"), wxFD_SAVE, wxDefaultPosition, wxDefaultSize,
                                       wxT("filedlg"));
  WxButton1 = new wxButton(this, ID_WXBUTTON1, wxT("Carrega Arquivo"), POSICAO_BOTAO,
                           TAMANHO_BOTAO, 0, wxDefaultValidator, wxT("WxButton1"));
  WxButton1->SetFont(FonteDialogo());
  CriaLinhas();
  WxStaticBox1 = new wxStaticBox(this, ID_WXSTATICBOX1, wxT("Versao Nobreak"), POSICAO_GRUPO,
                                 TAMANHO_GRUPO, 0, wxT("WxStaticBox1"));
  WxStaticBox1->SetFont(FonteDialogo());

  SetTitle(wxT("BootLoader"));
  SetIcon(wxNullIcon);
  SetSize(8, 8, -1, -1);
  SetClientSize(TAMANHO_JANELA);
  CentreOnParent(wxBOTH);
}

void BootLoaderDlg::CriaLinhas() {
  // In creation (and tab) order: firmware, hardware, model.
  static const LinhaDialogo linhas[] = {
      {&BootLoaderDlg::WxEdit3, ID_WXEDIT3, &BootLoaderDlg::WxStaticText3, ID_WXSTATICTEXT3,
       "Versão FW", 95},
      {&BootLoaderDlg::WxEdit2, ID_WXEDIT2, &BootLoaderDlg::WxStaticText2, ID_WXSTATICTEXT2,
       "Versão HW", 60},
      {&BootLoaderDlg::WxEdit1, ID_WXEDIT1, &BootLoaderDlg::WxStaticText1, ID_WXSTATICTEXT1,
       "Modelo", 25},
  };
  for (const LinhaDialogo& l : linhas) {
    this->*l.caixa = new wxTextCtrl(this, l.idCaixa, wxT("0"), wxPoint(X_CAIXA, l.y),
                                    wxSize(LARGURA_CAIXA, ALTURA_CAIXA));
    (this->*l.caixa)->SetFont(FonteDialogo());
  }
  for (const LinhaDialogo& l : linhas) {
    this->*l.rotulo = new wxStaticText(this, l.idRotulo, wxString::FromUTF8(l.legenda),
                                       wxPoint(X_ROTULO, l.y + DESCIDA_ROTULO));
    (this->*l.rotulo)->SetFont(FonteDialogo());
    // Measured in the new font, which GTK would only do once drawn. Windows
    // measures at once, and its label needs a pixel more than the text's
    // extent for the descenders.
    wxStaticText* rotulo = this->*l.rotulo;
    wxSize tamanho = rotulo->GetTextExtent(rotulo->GetLabel()) + wxSize(1, 0);
#ifdef __WXMSW__
    tamanho.IncTo(rotulo->GetBestSize());
#endif
    rotulo->SetSize(tamanho);
  }
}

int BootLoaderDlg::Modelo() const { return TextoNumerico::LeInteiro(WxEdit1->GetValue()); }

int BootLoaderDlg::Hardware() const { return TextoNumerico::LeInteiro(WxEdit2->GetValue()); }

int BootLoaderDlg::Firmware() const { return TextoNumerico::LeInteiro(WxEdit3->GetValue()); }

void BootLoaderDlg::OnClose(wxCloseEvent&) {
  // Destroy only hides a dialog when another window is shown, and only that
  // would end a modal loop: end it here, so ShowModal always returns.
  if (IsModal()) EndModal(wxID_CANCEL);
  Destroy();
}

void BootLoaderDlg::WxButton1Click(wxCommandEvent&) {
  if (WxOpenFileDialog1->ShowModal() != wxID_OK) return;
  if (ConstroiPacote(WxOpenFileDialog1->GetPath())) Close();
}

bool BootLoaderDlg::ConstroiPacote(const wxString& imagem) {
  Bootloader pacote;
  wxString erro;
  if (!pacote.Criar(imagem, Modelo(), Hardware(), Firmware(), &erro)) {
    Avisa(erro);
    return false;
  }
  const SRecord::Verificacao verificacao = SRecord::VerificaPacote(pacote);
  if (verificacao.resultado != SRecord::SREC_OK) {
    Avisa(SRecord::Mensagem(verificacao) + wxString::FromUTF8("\nNenhum pacote foi gerado."));
    return false;
  }
  const wxString destino = EscolheDestino();
  if (destino.empty()) return false;
  if (!pacote.Save(destino)) {
    Avisa(wxString::Format(wxString::FromUTF8("Não foi possível gravar o pacote %s."), destino));
    return false;
  }
  const int n = verificacao.registros;
  wxMessageBox(wxString::Format(wxString::FromUTF8("Pacote gravado em %s com %d %s."), destino, n,
                                n == 1 ? "linha" : "linhas"),
               wxT("BootLoader"), wxOK | wxICON_INFORMATION, this);
  return true;
}

wxString BootLoaderDlg::EscolheDestino() {
  for (;;) {
    if (WxSaveFileDialog1->ShowModal() != wxID_OK) return wxString();
    const wxString destino = WxSaveFileDialog1->GetPath();
    if (!wxFileExists(destino)) return destino;
    const int resposta = wxMessageBox(
        wxString::Format(wxString::FromUTF8("O arquivo %s já existe.\nDeseja substituí-lo?"), destino),
        wxT("BootLoader"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this);
    if (resposta == wxYES) return destino;
  }
}

void BootLoaderDlg::Avisa(const wxString& mensagem) {
  wxMessageBox(mensagem, wxT("BootLoader"), wxOK | wxICON_ERROR, this);
}
