#include "BootLoaderDlg.h"

#include <ctime>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "AcaoHistorico.h"
#include "AssinadorArquivo.h"
#include "AssinaturaMinisign.h"
#include "Bootloader.h"
#include "CodigoSaida.h"
#include "ConteudoAcao.h"
#include "Historico.h"
#include "ImagemFirmware.h"
#include "TextoNumerico.h"

namespace {

// Sizes grown from the original layout where GTK's fonts need it (entries
// 32 pixels tall, the button 131 pixels wide at 9 points); the arrangement is
// the same: three rows of caption and box inside the group box, the button on
// their right. Drawn for 96 DPI: the dialog scales them to its screen's
// (FromDIP).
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
// Below the versions, the box of what only a raw binary image needs.
const wxPoint POSICAO_GRUPO_BINARIO(5, 140);
const wxSize TAMANHO_GRUPO_BINARIO(363, 65);
// Below it, the secret key that signs the package, in a box wide enough for
// a path.
const wxPoint POSICAO_GRUPO_ASSINATURA(5, 210);
const wxSize TAMANHO_GRUPO_ASSINATURA(363, 65);
const int LARGURA_CAIXA_CHAVE = 268;
const wxSize TAMANHO_JANELA(373, 280);

wxFont FonteDialogo() {
  return wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                wxT("Segoe UI"));
}

}  // namespace

const char* const BootLoaderDlg::FILTRO_IMAGEM =
    "Imagens de firmware (*.srec;*.s19;*.s28;*.s37;*.mot;*.hex;*.bin)|"
    "*.srec;*.s19;*.s28;*.s37;*.mot;*.hex;*.bin|"
    "Todos os arquivos (*.*)|*.*";

// One row of the dialog: a caption and the text box it names. The rows differ
// only in these data.
struct LinhaDialogo {
  wxTextCtrl* BootLoaderDlg::*caixa;
  int idCaixa;
  wxStaticText* BootLoaderDlg::*rotulo;
  int idRotulo;
  const char* legenda;  // UTF-8
  const char* inicial;  // the box's text at the start
  int y;
  int largura = LARGURA_CAIXA;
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
  WxOpenFileDialog1 = new wxFileDialog(this, wxT("Escolher imagem S-record"), wxEmptyString,
                                       wxEmptyString, wxString::FromUTF8(FILTRO_IMAGEM), wxFD_OPEN,
                                       wxDefaultPosition, wxDefaultSize, wxT("filedlg"));
  // The question before overwriting is the window's own (EscolheDestino), so
  // that it reads the same on every platform.
  WxSaveFileDialog1 = new wxFileDialog(this, wxT("Salvar pacote de firmware"), wxEmptyString,
                                       wxEmptyString, wxT("*.*"), wxFD_SAVE, wxDefaultPosition,
                                       wxDefaultSize, wxT("filedlg"));
  WxButton1 = new wxButton(this, ID_WXBUTTON1, wxT("Carrega Arquivo"), FromDIP(POSICAO_BOTAO),
                           FromDIP(TAMANHO_BOTAO), 0, wxDefaultValidator, wxT("WxButton1"));
  WxButton1->SetFont(FonteDialogo());
  CriaLinhas();
  WxStaticBox1 = new wxStaticBox(this, ID_WXSTATICBOX1, wxT("Versao Nobreak"),
                                 FromDIP(POSICAO_GRUPO), FromDIP(TAMANHO_GRUPO), 0,
                                 wxT("WxStaticBox1"));
  WxStaticBox1->SetFont(FonteDialogo());
  WxStaticBox2 = new wxStaticBox(this, ID_WXSTATICBOX2, wxString::FromUTF8("Imagem binária (.bin)"),
                                 FromDIP(POSICAO_GRUPO_BINARIO), FromDIP(TAMANHO_GRUPO_BINARIO), 0,
                                 wxT("WxStaticBox2"));
  WxStaticBox2->SetFont(FonteDialogo());
  WxStaticBox3 = new wxStaticBox(this, ID_WXSTATICBOX3, wxString::FromUTF8("Assinatura (minisign)"),
                                 FromDIP(POSICAO_GRUPO_ASSINATURA),
                                 FromDIP(TAMANHO_GRUPO_ASSINATURA), 0, wxT("WxStaticBox3"));
  WxStaticBox3->SetFont(FonteDialogo());
  WxEdit5->SetToolTip(wxString::FromUTF8(
      "A chave secreta do minisign (minisign -G) que assina o pacote: PACOTE.minisig é escrito "
      "ao lado dele. Vazia: o pacote não é assinado."));
  WxEdit4->SetToolTip(wxString::FromUTF8(
      "Onde a imagem binária (.bin) começa, em hexadecimal (0x08000000) ou decimal. Imagens "
      "S-record e Intel HEX trazem seus próprios endereços."));

  SetTitle(wxT("BootLoader"));
  SetIcon(wxNullIcon);
  SetSize(8, 8, -1, -1);
  SetClientSize(FromDIP(TAMANHO_JANELA));
  CentreOnParent(wxBOTH);
}

void BootLoaderDlg::CriaLinhas() {
  // In creation (and tab) order, from the bottom up: the secret key, the
  // binary's address, firmware, hardware, model.
  static const LinhaDialogo linhas[] = {
      {&BootLoaderDlg::WxEdit5, ID_WXEDIT5, &BootLoaderDlg::WxStaticText5, ID_WXSTATICTEXT5,
       "Chave", "", 230, LARGURA_CAIXA_CHAVE},
      {&BootLoaderDlg::WxEdit4, ID_WXEDIT4, &BootLoaderDlg::WxStaticText4, ID_WXSTATICTEXT4,
       "Endereço", "0x00000000", 160},
      {&BootLoaderDlg::WxEdit3, ID_WXEDIT3, &BootLoaderDlg::WxStaticText3, ID_WXSTATICTEXT3,
       "Versão FW", "0", 95},
      {&BootLoaderDlg::WxEdit2, ID_WXEDIT2, &BootLoaderDlg::WxStaticText2, ID_WXSTATICTEXT2,
       "Versão HW", "0", 60},
      {&BootLoaderDlg::WxEdit1, ID_WXEDIT1, &BootLoaderDlg::WxStaticText1, ID_WXSTATICTEXT1,
       "Modelo", "0", 25},
  };
  for (const LinhaDialogo& l : linhas) {
    this->*l.caixa = new wxTextCtrl(this, l.idCaixa, l.inicial, FromDIP(wxPoint(X_CAIXA, l.y)),
                                    FromDIP(wxSize(l.largura, ALTURA_CAIXA)));
    (this->*l.caixa)->SetFont(FonteDialogo());
  }
  for (const LinhaDialogo& l : linhas) {
    this->*l.rotulo = new wxStaticText(this, l.idRotulo, wxString::FromUTF8(l.legenda),
                                       FromDIP(wxPoint(X_ROTULO, l.y + DESCIDA_ROTULO)));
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

wxString BootLoaderDlg::ChaveSecreta() const { return WxEdit5->GetValue(); }

bool BootLoaderDlg::Endereco(uint32_t* endereco) const {
  return TextoNumerico::LeEndereco(WxEdit4->GetValue(), endereco);
}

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
  uint32_t endereco = 0;
  if (ImagemFirmware::FormatoDe(imagem) == ImagemFirmware::BINARIO && !Endereco(&endereco)) {
    Avisa(wxString::Format(wxString::FromUTF8("O endereço \"%s\" não é um endereço de 32 bits: "
                                              "escreva onde a imagem binária começa, em "
                                              "hexadecimal (0x08000000) ou decimal.\n"
                                              "Nenhum pacote foi gerado."),
                           WxEdit4->GetValue()));
    return false;
  }
  AcaoHistorico acao(AcaoHistorico::PACOTE, std::string());
  Bootloader pacote;
  wxString erro, conversao;
  int n = 0;
  if (!ImagemFirmware::Empacota(imagem, endereco, Modelo(), Hardware(), Firmware(), &pacote, &erro,
                                &n, &conversao)) {
    Registra(acao, imagem, wxString(), 0, erro);
    Avisa(erro);
    return false;
  }
  const wxString destino = EscolheDestino();
  if (destino.empty()) return false;
  std::string escrito;
  if (!pacote.Save(destino, &escrito)) {
    const wxString falha =
        wxString::Format(wxString::FromUTF8("Não foi possível gravar o pacote %s."), destino);
    Registra(acao, imagem, destino, 0, falha);
    Avisa(falha);
    return false;
  }
  Registra(acao, imagem, destino, n, wxString());
  wxString assinado;
  if (!Assina(destino, escrito, &assinado)) return false;
  wxString gravado = wxString::Format(wxString::FromUTF8("Pacote gravado em %s com %d %s."),
                                      destino, n, n == 1 ? "linha" : "linhas");
  if (!conversao.empty()) gravado += wxString::FromUTF8("\nA imagem teve os registros ") + conversao + ".";
  if (!assinado.empty()) gravado += wxT("\n") + assinado;
  wxMessageBox(gravado, wxT("BootLoader"), wxOK | wxICON_INFORMATION, this);
  return true;
}

bool BootLoaderDlg::Assina(const wxString& destino, const std::string& escrito, wxString* feito) {
  feito->clear();
  const wxString assinatura = destino + AssinaturaMinisign::SUFIXO;
  if (wxFileExists(assinatura)) wxRemoveFile(assinatura);
  const wxString chave = ChaveSecreta();
  if (chave.empty()) return true;
  auto pedeSenha = [&](std::string* senha) {
    wxPasswordEntryDialog pergunta(this, wxString::FromUTF8("Senha da chave secreta ") + chave,
                                   wxT("BootLoader"));
    if (pergunta.ShowModal() != wxID_OK) return false;
    *senha = pergunta.GetValue().utf8_string();
    return true;
  };
  std::string id;
  if (AssinadorArquivo::AssinaConteudo(
          destino, escrito, chave, AssinadorArquivo::ComentarioPadrao(destino, std::time(nullptr)),
          pedeSenha, &id, feito) != AssinadorArquivo::Resultado::OK) {
    Avisa(*feito + wxString::FromUTF8("\nO pacote foi gravado sem assinatura."));
    return false;
  }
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

void BootLoaderDlg::Registra(AcaoHistorico& acao, const wxString& imagem, const wxString& destino,
                             int linhas, const wxString& falha) {
  if (historico == nullptr) return;
  acao.pedido = ConteudoAcao::PedidoPacote(imagem.utf8_string(), Modelo(), Hardware(), Firmware(),
                                           destino.utf8_string());
  if (falha.empty()) acao.confirmado = ConteudoAcao::PacoteConfirmado(linhas);
  acao.Conclui(falha.empty() ? SAIDA_OK : SAIDA_ARQUIVO, falha.utf8_string());
  historico->Registra(acao);
}

void BootLoaderDlg::Avisa(const wxString& mensagem) {
  wxMessageBox(mensagem, wxT("BootLoader"), wxOK | wxICON_ERROR, this);
}
