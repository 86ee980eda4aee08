// The package builder: the technician types the model code and the hardware
// and firmware versions a firmware image is meant for, picks the image
// (S-records, Intel HEX, or a raw binary with the address typed in its own
// box) and saves it as a firmware package (Bootloader). Opened modally from
// the main window's menu "Bootloader" > "Criar"; it destroys itself when it
// closes, either by its close box or after a package has been saved.
#ifndef ZQX_BOOTLOADERDLG_H
#define ZQX_BOOTLOADERDLG_H

#include <cstdint>
#include <string>

#include <wx/dialog.h>
#include <wx/string.h>

class wxButton;
class wxCloseEvent;
class wxFileDialog;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class Historico;
struct AcaoHistorico;

class BootLoaderDlg : public wxDialog {
 public:
  // Window ids: the event table and the tests find the controls by them.
  enum {
    ID_WXSTATICBOX1 = 1001,
    ID_WXSTATICTEXT1 = 1002,
    ID_WXSTATICTEXT2 = 1006,
    ID_WXSTATICTEXT3 = 1007,
    ID_WXEDIT1 = 1008,
    ID_WXEDIT2 = 1009,
    ID_WXEDIT3 = 1010,
    ID_WXBUTTON1 = 1011,
    ID_WXSTATICBOX2 = 1012,
    ID_WXSTATICTEXT4 = 1013,
    ID_WXEDIT4 = 1014,
    ID_WXSTATICBOX3 = 1015,
    ID_WXSTATICTEXT5 = 1016,
    ID_WXEDIT5 = 1017,
  };
  // The image choice's filter: the extensions toolchains give S-record,
  // Intel HEX and binary images (ImagemFirmware::FormatoDe tells them
  // apart), then every file.
  static const char* const FILTRO_IMAGEM;
  // Title bar with system menu, close and minimise boxes; no resize border.
  static const long ESTILO = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX;

  // Creates the dialog (window name "dialog") and its controls, centred over
  // `parent`. The title given is replaced by "BootLoader".
  BootLoaderDlg(wxWindow* parent, wxWindowID id = 1, const wxString& title = wxT("BootLoader"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = ESTILO);

  // The numbers typed in the three boxes, read by TextoNumerico::LeInteiro: the
  // leading base-10 number of the text (leading blanks and a sign allowed), 0
  // when the text does not start with one ("12abc" is 12, "abc" is 0).
  int Modelo() const;
  int Hardware() const;
  int Firmware() const;
  // The address box read by TextoNumerico::LeEndereco: where a raw binary
  // image starts. False when it holds no such address.
  bool Endereco(uint32_t* endereco) const;
  // The secret key typed in the "Assinatura" box: the package written is
  // signed with it (AssinadorArquivo) when it is not empty.
  wxString ChaveSecreta() const;
  // Each package built from now on, or refused (an image that cannot be
  // read or converted, a file that cannot be written), becomes a PACOTE
  // action of `historico` (not owned; null, the default: none), written
  // when it ends.
  void RegistraEm(Historico* historico) { this->historico = historico; }

 private:
  void CreateGUIControls();
  // The dialog's rows, each a caption and its text box, and the group boxes
  // that frame them.
  void CriaLinhas();

  // Destroys the dialog, ending its modal loop first, whatever closed it.
  void OnClose(wxCloseEvent& event);
  // "Carrega Arquivo": image choice, build, check, save choice, save, close. A
  // cancelled choice changes nothing. A binary image with no valid address in
  // its box, an image ImagemFirmware::Empacota refuses (the first bad line and
  // its number, or what is wrong with the whole image), and a package that
  // cannot be written, are told to the technician in a message box; the
  // dialog then stays open with its values and nothing is written.
  void WxButton1Click(wxCommandEvent& event);
  // Builds the package from `imagem` (ImagemFirmware::Empacota) and writes it
  // to the file the technician chooses, signs it when a secret key is typed
  // (Assina), then says so in a message box (path and number of lines, the
  // signature, and for an image that ended in S9 or S8 the records converted
  // into S3 and S7). True when a package was written (and signed, when
  // asked); false when the save choice was cancelled or a message box has
  // told what went wrong.
  bool ConstroiPacote(const wxString& imagem);
  // Signs `escrito`, the bytes of the package just written to `destino`
  // (never read back: a file changed meanwhile is not signed), with
  // ChaveSecreta, asking its password in a dialog when it has one, and drops
  // the signature of the file it replaced (it no longer matches). True with
  // `*feito` (never null) the sentence that says so, or with it empty when no
  // key is typed; false when the package could not be signed, which a
  // message box has told.
  bool Assina(const wxString& destino, const std::string& escrito, wxString* feito);
  // The save choice: the path the technician confirmed, asking first (Yes or
  // No) when the file exists; No shows the choice again. Empty when cancelled.
  wxString EscolheDestino();
  // Shows `mensagem` in an error box over the dialog.
  void Avisa(const wxString& mensagem);
  // Ends `acao`, the package of `imagem` to `destino` (empty when none was
  // chosen yet): `linhas` when built, else `falha`, and writes it to the
  // history (RegistraEm), if any.
  void Registra(AcaoHistorico& acao, const wxString& imagem, const wxString& destino, int linhas,
                const wxString& falha);

  // Where the packages built go as actions; null for nowhere.
  Historico* historico = nullptr;
  wxFileDialog* WxOpenFileDialog1;
  wxFileDialog* WxSaveFileDialog1;
  wxButton* WxButton1;
  // The secret key that signs the package; empty: not signed.
  wxTextCtrl* WxEdit5;
  wxStaticText* WxStaticText5;
  wxStaticBox* WxStaticBox3;
  // Where a raw binary image starts.
  wxTextCtrl* WxEdit4;
  wxStaticText* WxStaticText4;
  wxStaticBox* WxStaticBox2;
  wxTextCtrl* WxEdit3;
  wxTextCtrl* WxEdit2;
  wxTextCtrl* WxEdit1;
  wxStaticText* WxStaticText3;
  wxStaticText* WxStaticText2;
  wxStaticText* WxStaticText1;
  wxStaticBox* WxStaticBox1;

  wxDECLARE_EVENT_TABLE();
};

#endif
