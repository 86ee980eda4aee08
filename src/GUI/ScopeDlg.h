// "ZQX Scope": one two-channel device reply shown as two traces with their
// figures, on two scope panels.
#ifndef ZQX_GUI_SCOPEDLG_H
#define ZQX_GUI_SCOPEDLG_H

#include <memory>

#include <wx/dialog.h>

#include "TabelaMath.h"
#include "scopepanel.h"

class RespostaUPS;
class wxPanel;
class wxSpinButton;
class wxSpinEvent;
class wxStaticText;

// Built empty; SetaResposta gives it its traces, panels and figures; the spin
// buttons then zoom and shift the traces on the left-hand panel (Scope1).
// Meant to be shown modeless: closing it destroys it.
//
// Ownership: the toolkit owns the child windows. The dialog owns both scope
// panels; the panels share the two tables (table 2 is on both), so each table
// is deleted once, when the last panel showing it goes. The destructor deletes
// the panels while their host windows still exist.
class ScopeDlg : public wxDialog {
 public:
  // Window ids of the controls (the layout in CreateGUIControls).
  enum {
    ID_WXPANEL1 = 1001,
    ID_WXPANEL2 = 1002,
    ID_WXPANEL3 = 1003,
    ID_WXSTATICTEXT1 = 1009,
    ID_WXSTATICTEXT2 = 1010,
    ID_WXSTATICTEXT3 = 1011,
    ID_WXSTATICTEXT4 = 1012,
    ID_WXSTATICTEXT5 = 1013,
    ID_WXSTATICTEXT6 = 1014,
    ID_WXSTATICTEXT7 = 1015,
    ID_WXSTATICTEXT8 = 1016,
    ID_WXSTATICTEXT9 = 1017,
    ID_WXSTATICTEXT10 = 1018,
    ID_WXSTATICTEXT16 = 1069,
    ID_WXSTATICTEXT17 = 1070,
    ID_WXSTATICTEXT18 = 1071,
    ID_WXSTATICTEXT19 = 1072,
    ID_WXSTATICTEXT20 = 1073,
    ID_WXSPINBUTTON1 = 1074,
    ID_WXSPINBUTTON2 = 1075,
    ID_WXSTATICTEXT21 = 1077,
    ID_WXSTATICTEXT22 = 1078,
    ID_WXSPINBUTTON3 = 1079,
    ID_WXSPINBUTTON4 = 1080,
    ID_WXSPINBUTTON5 = 1081,
    ID_WXSTATICTEXT23 = 1082,
    ID_WXSTATICTEXT24 = 1083,
  };

  // The device's samples are offset binary around 16368 counts; each count is
  // 0.146484375 units on the screen.
  static constexpr double kEscalaAmostra = 0.146484375;
  static constexpr double kZeroAmostra = 16368;

  // Creates the dialog and its controls; title, position and size end as the
  // layout sets them ("ZQX Scope", 711 x 503, centred).
  ScopeDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = "ZQX Scope",
           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
           long style = wxDEFAULT_DIALOG_STYLE);
  // Deletes the scope panels (and so the tables) before the hosts go.
  ~ScopeDlg() override;

  ScopeDlg(const ScopeDlg&) = delete;
  ScopeDlg& operator=(const ScopeDlg&) = delete;

  // Decodes `resp` (not null; the caller keeps it) into two traces: Scope1
  // shows both at 600 units from the centre to the edge, Scope2 the second alone
  // over the full 16-bit range. Fills the figures and the range texts and asks
  // both hosts to repaint. A later call replaces the panels and tables of an
  // earlier one.
  void SetaResposta(const RespostaUPS* resp);

  // Each whole group of four bytes of `pacote` (`tamanho` bytes) is one sample
  // of each trace: bytes 0-1 the first, 2-3 the second, each a 16-bit two's
  // complement integer, low byte first. Group k adds the point (k, sample) to
  // the trace's table. A trailing partial group is dropped.
  static void DecodificaTracos(const unsigned char* pacote, int tamanho, TabelaMath& tabela1,
                               TabelaMath& tabela2);
  // The 16-bit two's complement integer with bytes `baixo` (low) and `alto`.
  static int Amostra(unsigned char baixo, unsigned char alto);

 private:
  void CreateGUIControls();
  // Destroys the dialog.
  void OnClose(wxCloseEvent& event);

  // Spin presses act on Scope1 only; before the first reply they do nothing.
  // Every press is vetoed: the buttons stay at rest mid-range.
  void WxSpinButton1Up(wxSpinEvent& event);
  void WxSpinButton1Down(wxSpinEvent& event);
  void WxSpinButton2Up(wxSpinEvent& event);
  void WxSpinButton2Down(wxSpinEvent& event);
  void WxSpinButton3Up(wxSpinEvent& event);
  void WxSpinButton3Down(wxSpinEvent& event);
  void WxSpinButton4Up(wxSpinEvent& event);
  void WxSpinButton4Down(wxSpinEvent& event);
  void WxSpinButton5Up(wxSpinEvent& event);
  void WxSpinButton5Down(wxSpinEvent& event);

  // Which range texts a spin step rewrites.
  enum Faixa { FAIXA_NENHUMA, FAIXA_TRACO1, FAIXA_TRACO2 };
  // Vetoes `evento`, runs `passo` on Scope1 and rewrites the range texts
  // `faixa` names.
  void PassoScope1(wxSpinEvent& evento, void (wxScopePanel::*passo)(), Faixa faixa);
  // Writes Scope1's top and bottom values of trace 1 or 2 into their texts.
  void MostraFaixa(Faixa faixa);
  // Writes mean, RMS, peak-to-peak, crest factor and distortion of `funcao`.
  static void MostraFiguras(const MathFunction& funcao, wxStaticText* const textos[5]);

  wxPanel* WxPanel1;
  wxPanel* WxPanel2;
  wxPanel* WxPanel3;
  wxStaticText* WxStaticText1;
  wxStaticText* WxStaticText2;
  wxStaticText* WxStaticText3;
  wxStaticText* WxStaticText4;
  wxStaticText* WxStaticText5;
  wxStaticText* WxStaticText6;
  wxStaticText* WxStaticText7;
  wxStaticText* WxStaticText8;
  wxStaticText* WxStaticText9;
  wxStaticText* WxStaticText10;
  wxStaticText* WxStaticText16;
  wxStaticText* WxStaticText17;
  wxStaticText* WxStaticText18;
  wxStaticText* WxStaticText19;
  wxStaticText* WxStaticText20;
  wxStaticText* WxStaticText21;
  wxStaticText* WxStaticText22;
  wxStaticText* WxStaticText23;
  wxStaticText* WxStaticText24;
  wxSpinButton* WxSpinButton1;
  wxSpinButton* WxSpinButton2;
  wxSpinButton* WxSpinButton3;
  wxSpinButton* WxSpinButton4;
  wxSpinButton* WxSpinButton5;
  // Both traces on WxPanel2; null until the first reply. Owned.
  std::unique_ptr<wxScopePanel> Scope1;
  // The second trace on WxPanel3; null until the first reply. Owned.
  std::unique_ptr<wxScopePanel> Scope2;

  wxDECLARE_EVENT_TABLE();
};

#endif
