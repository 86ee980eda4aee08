/*
 * Builds a fixed-layout dialog and turns a device reply into two sample tables, drawn on two scope
 * panels with their figures written below. The constructor only creates the controls, from tables
 * of rows; SetaResposta then decodes the reply, attaches the panels and fills the texts. The
 * second table is shared by both panels. Spin presses pass through one helper, which steps the
 * left-hand panel and reads its new vertical range back into the texts. Code that reads Scope1
 * therefore depends on SetaResposta having run, and the helper checks for that.
 */
#include "ScopeDlg.h"

#include <vector>

#include <wx/font.h>
#include <wx/icon.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

#include "TextoNumerico.h"
#include "RespostaUPS.h"

namespace {

// Scope1: both traces, 600 units from the centre line to each edge.
const double kEscalaScope1 = 600;
// Scope2: the second trace over the whole 16-bit range, its zero at the bottom.
const double kEscalaScope2 = 32768;
const double kOffsetScope2 = 16384;
// Both panels span 400 samples across.
const double kEscalaXInicial = 400;
// Spin buttons rest mid-range and every press is vetoed, so they never move:
// only the direction of a press counts. A button left at a limit would report
// nothing on GTK, which only signals presses that change the value.
const int kSpinMinimo = 0;
// With these limits the rest value 50 has room on both sides, so a press either way proposes a
// change and raises its event.
const int kSpinMaximo = 100;
const int kSpinRepouso = 50;

// Colours of the texts: each trace's figures in its trace's colour on black.
enum CorTexto { COR_PADRAO, COR_TRACO1, COR_TRACO2 };

// The swiss family guides the toolkit to a sans-serif substitute on a system without Segoe UI.
wxFont FonteScope(int pontos, bool negrito) {
  return wxFont(wxFontInfo(pontos).Family(wxFONTFAMILY_SWISS).FaceName("Segoe UI").Bold(negrito));
}

}  // namespace

// The buttons are children of WxPanel1, not of the dialog; their events reach this table because
// spin events, like command events, propagate up through the parent windows.
wxBEGIN_EVENT_TABLE(ScopeDlg, wxDialog)
  EVT_CLOSE(ScopeDlg::OnClose)
  EVT_SPIN_UP(ID_WXSPINBUTTON1, ScopeDlg::WxSpinButton1Up)
  EVT_SPIN_DOWN(ID_WXSPINBUTTON1, ScopeDlg::WxSpinButton1Down)
  EVT_SPIN_UP(ID_WXSPINBUTTON2, ScopeDlg::WxSpinButton2Up)
  EVT_SPIN_DOWN(ID_WXSPINBUTTON2, ScopeDlg::WxSpinButton2Down)
  EVT_SPIN_UP(ID_WXSPINBUTTON3, ScopeDlg::WxSpinButton3Up)
  EVT_SPIN_DOWN(ID_WXSPINBUTTON3, ScopeDlg::WxSpinButton3Down)
  EVT_SPIN_UP(ID_WXSPINBUTTON4, ScopeDlg::WxSpinButton4Up)
  EVT_SPIN_DOWN(ID_WXSPINBUTTON4, ScopeDlg::WxSpinButton4Down)
  EVT_SPIN_UP(ID_WXSPINBUTTON5, ScopeDlg::WxSpinButton5Up)
  EVT_SPIN_DOWN(ID_WXSPINBUTTON5, ScopeDlg::WxSpinButton5Down)
wxEND_EVENT_TABLE()

ScopeDlg::ScopeDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
  // The control pointers have no value before this call, so nothing may use them earlier.
  CreateGUIControls();
}

ScopeDlg::~ScopeDlg() {
  // The panels leave their hosts' handler chains here, before the toolkit
  // destroys the hosts (a window must not die with a pushed handler).
  Scope1.reset();
  Scope2.reset();
}

// Creates the controls from static tables whose rows hold a pointer to the dialog member to fill.
// Such a pointer names a member and not an object, so the tables serve every dialog instance. A
// new control needs a member, an id and a row. WxPanel1 has to come first, since the others are
// created inside it or inside its children.
void ScopeDlg::CreateGUIControls() {
  const long kPainel = wxTAB_TRAVERSAL | wxBORDER_NONE;
  // Without wxST_NO_AUTORESIZE a new label would shrink the control to its text, and right
  // alignment within the 114-unit column would be lost.
  const long kValor = wxALIGN_RIGHT | wxST_NO_AUTORESIZE;

  // Positions and sizes below are drawn for 96 DPI, scaled to the screen's
  // (FromDIP); the scopes map their figures to the hosts' size.
  WxPanel1 = new wxPanel(this, ID_WXPANEL1, wxPoint(0, 0), FromDIP(wxSize(695, 467)), kPainel);
  WxPanel1->SetFont(FonteScope(9, false));

  struct Painel {
    wxPanel* ScopeDlg::*campo;
    int id, x, y, largura, altura;
  };
  static const Painel kPaineis[] = {
      {&ScopeDlg::WxPanel2, ID_WXPANEL2, 10, 5, 294, 282},
      {&ScopeDlg::WxPanel3, ID_WXPANEL3, 385, 6, 294, 282},
  };
  for (const Painel& p : kPaineis) {
    // Only WxPanel2 and WxPanel3 are filled here; SetaResposta later hands them to the scope
    // panels as hosts.
    this->*p.campo = new wxPanel(WxPanel1, p.id, FromDIP(wxPoint(p.x, p.y)),
                                 FromDIP(wxSize(p.largura, p.altura)), kPainel);
  }

  // A size of -1 is the toolkit's default; value texts are 12-point bold.
  struct Texto {
    wxStaticText* ScopeDlg::*campo;
    int id, x, y, largura, altura;
    long estilo;
    CorTexto cor;
    int pontos;
    const char* rotulo;
  };
  // Rows at the same y belong together: 330 is the mean, 350 RMS, 370 peak-to-peak, 390 crest
  // factor and 410 distortion, with trace 1 at x 110 and trace 2 at x 230. Texts 21 and 23 take
  // the upper range values, 22 and 24 the lower. The "WxStaticText" labels are placeholders until
  // SetaResposta writes over them.
  static const Texto kTextos[] = {
      {&ScopeDlg::WxStaticText1, ID_WXSTATICTEXT1, 50, 330, -1, -1, 0, COR_PADRAO, 9, "Médio :"},
      {&ScopeDlg::WxStaticText2, ID_WXSTATICTEXT2, 60, 350, -1, -1, 0, COR_PADRAO, 9, "RMS :"},
      {&ScopeDlg::WxStaticText3, ID_WXSTATICTEXT3, 30, 370, -1, -1, 0, COR_PADRAO, 9, "Pico a Pico :"},
      {&ScopeDlg::WxStaticText4, ID_WXSTATICTEXT4, 10, 390, -1, -1, 0, COR_PADRAO, 9, "Fator de Crista :"},
      {&ScopeDlg::WxStaticText5, ID_WXSTATICTEXT5, 60, 410, -1, -1, 0, COR_PADRAO, 9, "TDH :"},
      {&ScopeDlg::WxStaticText6, ID_WXSTATICTEXT6, 110, 330, 114, 25, kValor, COR_TRACO1, 12, "WxStaticText6"},
      {&ScopeDlg::WxStaticText7, ID_WXSTATICTEXT7, 110, 350, 114, 25, kValor, COR_TRACO1, 12, "WxStaticText6"},
      {&ScopeDlg::WxStaticText8, ID_WXSTATICTEXT8, 110, 370, 114, 25, kValor, COR_TRACO1, 12, "WxStaticText6"},
      {&ScopeDlg::WxStaticText9, ID_WXSTATICTEXT9, 110, 390, 114, 25, kValor, COR_TRACO1, 12, "WxStaticText6"},
      {&ScopeDlg::WxStaticText10, ID_WXSTATICTEXT10, 110, 410, 114, 25, kValor, COR_TRACO1, 12, "WxStaticText6"},
      {&ScopeDlg::WxStaticText16, ID_WXSTATICTEXT16, 230, 330, 114, 25, kValor, COR_TRACO2, 12, "WxStaticText6"},
      {&ScopeDlg::WxStaticText17, ID_WXSTATICTEXT17, 230, 350, 114, 25, kValor, COR_TRACO2, 12, "WxStaticText6"},
      {&ScopeDlg::WxStaticText18, ID_WXSTATICTEXT18, 230, 370, 114, 25, kValor, COR_TRACO2, 12, "WxStaticText6"},
      {&ScopeDlg::WxStaticText19, ID_WXSTATICTEXT19, 230, 390, 114, 25, kValor, COR_TRACO2, 12, "WxStaticText6"},
      {&ScopeDlg::WxStaticText20, ID_WXSTATICTEXT20, 230, 410, 114, 25, kValor, COR_TRACO2, 12, "WxStaticText6"},
      {&ScopeDlg::WxStaticText21, ID_WXSTATICTEXT21, 310, 10, -1, -1, 0, COR_TRACO1, 9, "WxStaticText21"},
      {&ScopeDlg::WxStaticText22, ID_WXSTATICTEXT22, 310, 250, -1, -1, 0, COR_TRACO1, 9, "WxStaticText22"},
      {&ScopeDlg::WxStaticText23, ID_WXSTATICTEXT23, 310, 30, -1, -1, 0, COR_TRACO2, 9, "WxStaticText21"},
      {&ScopeDlg::WxStaticText24, ID_WXSTATICTEXT24, 310, 270, -1, -1, 0, COR_TRACO2, 9, "WxStaticText21"},
  };
  for (const Texto& t : kTextos) {
    // The labels hold UTF-8 bytes, so FromUTF8 keeps the accent of "Médio" whatever the locale.
    // FromDIP passes a -1 size through unscaled.
    wxStaticText* texto =
        new wxStaticText(WxPanel1, t.id, wxString::FromUTF8(t.rotulo), FromDIP(wxPoint(t.x, t.y)),
                         FromDIP(wxSize(t.largura, t.altura)), t.estilo);
    // The size also decides the weight: 12 points gives bold, 9 gives regular.
    texto->SetFont(FonteScope(t.pontos, t.pontos > 9));
    if (t.cor != COR_PADRAO) {
      texto->SetForegroundColour(t.cor == COR_TRACO1 ? wxColour(255, 255, 0) : *wxCYAN);
      texto->SetBackgroundColour(*wxBLACK);
    }
    this->*t.campo = texto;
  }

  struct Spin {
    wxSpinButton* ScopeDlg::*campo;
    int id, x, y, largura, altura;
    long estilo;
  };
  // Buttons 1 and 4 zoom and shift trace 1, and 2 and 5 do the same for trace 2 lower down. Button
  // 3 lies under the left-hand panel and zooms without touching the range texts.
  static const Spin kSpins[] = {
      {&ScopeDlg::WxSpinButton1, ID_WXSPINBUTTON1, 310, 70, 17, 57, wxSP_VERTICAL},
      {&ScopeDlg::WxSpinButton2, ID_WXSPINBUTTON2, 310, 180, 17, 57, wxSP_VERTICAL},
      {&ScopeDlg::WxSpinButton3, ID_WXSPINBUTTON3, 110, 290, 67, 17, wxSP_HORIZONTAL},
      {&ScopeDlg::WxSpinButton4, ID_WXSPINBUTTON4, 330, 70, 17, 57, wxSP_VERTICAL},
      {&ScopeDlg::WxSpinButton5, ID_WXSPINBUTTON5, 330, 180, 17, 57, wxSP_VERTICAL},
  };
  for (const Spin& s : kSpins) {
    wxSpinButton* spin = new wxSpinButton(WxPanel1, s.id, FromDIP(wxPoint(s.x, s.y)),
                                          FromDIP(wxSize(s.largura, s.altura)), s.estilo);
    spin->SetRange(kSpinMinimo, kSpinMaximo);
    spin->SetValue(kSpinRepouso);
    this->*s.campo = spin;
  }

  SetTitle("ZQX Scope");
  SetIcon(wxNullIcon);
  // Replaces the position and size given to the constructor; Center then moves the window away
  // from (8, 8).
  SetSize(wxRect(wxPoint(8, 8), FromDIP(wxSize(711, 503))));
  Center();
}

// Destroy frees the dialog once pending events are done, so it must live on the heap and its
// pointer must not be used after closing.
void ScopeDlg::OnClose(wxCloseEvent& /*event*/) { Destroy(); }

// Bytes 0xF0 and 0x3F give 240 + 16128 = 16368, which is kZeroAmostra. Bytes 0xFF and 0xFF give
// 65535, at or above 0x8000, so the result is 65535 - 65536 = -1.
int ScopeDlg::Amostra(unsigned char baixo, unsigned char alto) {
  const int valor = baixo | (alto << 8);
  return valor >= 0x8000 ? valor - 0x10000 : valor;
}

// With 10 bytes the loop takes groups at i = 0 and i = 4 and stops at i = 8, because 12 exceeds
// 10. Filling the 400 samples a panel spans takes 1600 bytes. The points are added to whatever the
// tables already hold, so a caller wanting one reply alone passes new tables.
void ScopeDlg::DecodificaTracos(const unsigned char* pacote, int tamanho, TabelaMath& tabela1,
                                TabelaMath& tabela2) {
  // The frame's own header bytes are decoded like any others: the device sends
  // the samples from the first byte of its reply.
  for (int i = 0; i + 4 <= tamanho; i += 4) {
    // The integer division is exact, as i advances by 4: i = 8 gives sample 2.
    const double amostra = i / 4;
    tabela1.AdicionaPonto(amostra, Amostra(pacote[i], pacote[i + 1]));
    tabela2.AdicionaPonto(amostra, Amostra(pacote[i + 2], pacote[i + 3]));
  }
}

// Works in a fixed order: drop the old panels, decode into new tables, build the panels, then
// write the texts, since MostraFaixa reads from the new Scope1.
void ScopeDlg::SetaResposta(const RespostaUPS* resp) {
  // Panels of an earlier reply leave their hosts first, taking their tables
  // with them, so only the new panels are ever attached.
  Scope1.reset();
  Scope2.reset();

  std::shared_ptr<TabelaMath> tabela1 = std::make_shared<TabelaMath>(kEscalaAmostra, kZeroAmostra);
  std::shared_ptr<TabelaMath> tabela2 = std::make_shared<TabelaMath>(kEscalaAmostra, kZeroAmostra);
  const int tamanho = resp->PegaTamanho();
  // A negative size is taken as 0; converted to the vector's unsigned size it would ask for an
  // enormous buffer.
  std::vector<unsigned char> pacote(tamanho > 0 ? tamanho : 0);
  if (!pacote.empty()) resp->PegaPacote(pacote.data());
  DecodificaTracos(pacote.data(), static_cast<int>(pacote.size()), *tabela1, *tabela2);

  // At 0.146484375 units a count, the 600 units to the edge are 4096 counts either side of zero.
  Scope1 = std::make_unique<wxScopePanel>(WxPanel2, tabela1, tabela2, kEscalaScope1,
                                          kEscalaScope1, kEscalaXInicial, 0, 0, 0);
  // Shares table 2 with Scope1 and has no second trace, hence the null.
  Scope2 = std::make_unique<wxScopePanel>(WxPanel3, tabela2, nullptr, kEscalaScope2,
                                          kEscalaScope2, kEscalaXInicial, kOffsetScope2,
                                          kOffsetScope2, 0);

  // The order must match the one MostraFiguras writes: mean, RMS, peak-to-peak, crest factor,
  // distortion.
  wxStaticText* const figuras1[5] = {WxStaticText6, WxStaticText7, WxStaticText8, WxStaticText9,
                                     WxStaticText10};
  wxStaticText* const figuras2[5] = {WxStaticText16, WxStaticText17, WxStaticText18,
                                     WxStaticText19, WxStaticText20};
  MostraFiguras(*tabela1, figuras1);
  MostraFiguras(*tabela2, figuras2);
  MostraFaixa(FAIXA_TRACO1);
  MostraFaixa(FAIXA_TRACO2);

  // A dialog already on screen would otherwise keep its empty panels until
  // something else uncovers them.
  WxPanel2->Refresh(true);
  WxPanel3->Refresh(true);
}

// The array parameter is really a pointer, so the compiler does not check that five texts are
// passed.
void ScopeDlg::MostraFiguras(const MathFunction& funcao, wxStaticText* const textos[5]) {
  textos[0]->SetLabel(TextoNumerico::FormataG(funcao.Medio()));
  textos[1]->SetLabel(TextoNumerico::FormataG(funcao.RMS()));
  textos[2]->SetLabel(TextoNumerico::FormataG(funcao.PP()));
  textos[3]->SetLabel(TextoNumerico::FormataG(funcao.FC()));
  textos[4]->SetLabel(TextoNumerico::FormataG(funcao.TDH()));
}

// Needs a live Scope1. The values are read back from the panel and not tracked here, so the texts
// cannot drift from its state. FAIXA_NENHUMA matches neither branch and changes nothing.
void ScopeDlg::MostraFaixa(Faixa faixa) {
  if (faixa == FAIXA_TRACO1) {
    WxStaticText21->SetLabel(TextoNumerico::FormataG(Scope1->MaxY1()));
    WxStaticText22->SetLabel(TextoNumerico::FormataG(Scope1->MinY1()));
  } else if (faixa == FAIXA_TRACO2) {
    WxStaticText23->SetLabel(TextoNumerico::FormataG(Scope1->MaxY2()));
    WxStaticText24->SetLabel(TextoNumerico::FormataG(Scope1->MinY2()));
  }
}

// The shared body of the ten spin handlers, which differ only in the panel method and the texts
// they name. For example, button 1 up runs ZoomIn1 and then rewrites texts 21 and 22.
void ScopeDlg::PassoScope1(wxSpinEvent& evento, void (wxScopePanel::*passo)(), Faixa faixa) {
  // Comes before the null check, so a press made before the first reply also leaves the button at
  // 50.
  evento.Veto();
  if (!Scope1) return;
  ((*Scope1).*passo)();
  // Runs after the step, so the texts show the range that results from it.
  MostraFaixa(faixa);
}

void ScopeDlg::WxSpinButton1Up(wxSpinEvent& evento) {
  PassoScope1(evento, &wxScopePanel::ZoomIn1, FAIXA_TRACO1);
}
void ScopeDlg::WxSpinButton1Down(wxSpinEvent& evento) {
  PassoScope1(evento, &wxScopePanel::ZoomOut1, FAIXA_TRACO1);
}
void ScopeDlg::WxSpinButton2Up(wxSpinEvent& evento) {
  PassoScope1(evento, &wxScopePanel::ZoomIn2, FAIXA_TRACO2);
}
void ScopeDlg::WxSpinButton2Down(wxSpinEvent& evento) {
  PassoScope1(evento, &wxScopePanel::ZoomOut2, FAIXA_TRACO2);
}
void ScopeDlg::WxSpinButton3Up(wxSpinEvent& evento) {
  PassoScope1(evento, &wxScopePanel::ZoomIn, FAIXA_NENHUMA);
}
void ScopeDlg::WxSpinButton3Down(wxSpinEvent& evento) {
  PassoScope1(evento, &wxScopePanel::ZoomOut, FAIXA_NENHUMA);
}
void ScopeDlg::WxSpinButton4Up(wxSpinEvent& evento) {
  PassoScope1(evento, &wxScopePanel::OffsetUp1, FAIXA_TRACO1);
}
void ScopeDlg::WxSpinButton4Down(wxSpinEvent& evento) {
  PassoScope1(evento, &wxScopePanel::OffsetDown1, FAIXA_TRACO1);
}
void ScopeDlg::WxSpinButton5Up(wxSpinEvent& evento) {
  PassoScope1(evento, &wxScopePanel::OffsetUp2, FAIXA_TRACO2);
}
void ScopeDlg::WxSpinButton5Down(wxSpinEvent& evento) {
  PassoScope1(evento, &wxScopePanel::OffsetDown2, FAIXA_TRACO2);
}
