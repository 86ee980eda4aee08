// The window as it opens: texts, enabled and hidden controls, the port
// choice with and without ports on the command line, and the layout (no text
// clipped, every control inside its box, nothing overlapping).
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#endif

#include "dpi_ambiente.h"
#include "firmware_dialogos.h"
#include "monitor_janela.h"
#include "PortasDisponiveis.h"

namespace {

using zqxtest::Janela;
using M = MonitorFrm;

TEST(Inicio, TextosEEstadoDosControles) {
  Janela j;
  EXPECT_EQ(Janela::Utf8(j.Frame()->GetTitle()), "Monitor ZQX - Quadro de Comutação Automática");
  EXPECT_EQ(j.Rotulo(M::ID_WXBUTTON1), "CONECTA");
  EXPECT_EQ(j.Status(), "Pronto");
  EXPECT_TRUE(j.Habilitado(M::ID_WXBUTTON1));
  EXPECT_TRUE(j.Habilitado(M::ID_WXCHOICE1));

  // The visible configuration buttons and the four spinners start disabled.
  for (int id : {M::ID_WXBUTTON2, M::ID_WXBUTTON4, M::ID_WXBUTTON5, M::ID_WXBUTTON6,
                 M::ID_WXBUTTON7, M::ID_WXBUTTON8, M::ID_WXBUTTON9}) {
    EXPECT_FALSE(j.Habilitado(id)) << "button " << j.Rotulo(id);
    EXPECT_TRUE(j.Controle(id)->IsShown()) << "button " << j.Rotulo(id);
  }
  for (int id : Janela::Limiares()) {
    EXPECT_FALSE(j.Habilitado(id)) << "spinner " << id;
    EXPECT_EQ(j.Valor(id), 0) << "spinner " << id;
  }

  // Nothing the window creates hidden is visible.
  for (int id : {M::ID_WXBUTTON3, M::ID_WXCHOICE3, M::ID_WXSTATICTEXT2, M::ID_WXSTATICTEXT4,
                 M::ID_WXBUTTON13, M::ID_WXBUTTON14, M::ID_WXTOGGLEBUTTON1, M::ID_WXTOGGLEBUTTON3,
                 M::ID_WXBUTTON15, M::ID_WXBUTTON20, M::ID_WXBUTTON16, M::ID_WXBUTTON19,
                 M::ID_WXEDIT5, M::ID_WXEDIT10}) {
    EXPECT_FALSE(j.Controle(id)->IsShown()) << "control " << id;
  }

  // The choices start on their first item; the measurement boxes are empty.
  EXPECT_EQ(Janela::Utf8(j.Controle<wxChoice>(M::ID_WXCHOICE2)->GetStringSelection()),
            "DESATIVAR");
  EXPECT_EQ(Janela::Utf8(j.Controle<wxChoice>(M::ID_WXCHOICE4)->GetStringSelection()), "REDE 1");
  for (int id : {M::ID_WXEDIT6, M::ID_WXEDIT7, M::ID_WXEDIT8, M::ID_WXEDIT9, M::ID_WXEDIT11,
                 M::ID_WXEDIT12, M::ID_WXEDIT13, M::ID_WXEDIT14, M::ID_WXEDIT1, M::ID_WXEDIT2,
                 M::ID_WXEDIT3}) {
    EXPECT_EQ(j.Texto(id), "") << "text box " << id;
  }
  for (int id : {M::ID_WXSTATICTEXT1, M::ID_WXSTATICTEXT3, M::ID_WXSTATICTEXT14}) {
    EXPECT_EQ(j.Rotulo(id), "---") << "label " << id;
  }
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT9), "SAÍDA");
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT13), "PROTEÇÃO");
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICBOXCONFIGURACOES), "CONFIGURAÇÕES DE FÁBRICA");

  wxMenuBar* menus = j.Frame()->GetMenuBar();
  ASSERT_NE(menus, nullptr);
  EXPECT_EQ(menus->GetMenuCount(), 4u);
  EXPECT_EQ(Janela::Utf8(menus->GetMenuLabelText(0)), "Arquivo");
  EXPECT_EQ(Janela::Utf8(menus->GetMenuLabelText(1)), "Bootloader");
  EXPECT_EQ(Janela::Utf8(menus->GetMenuLabelText(2)), "Histórico");
  EXPECT_EQ(Janela::Utf8(menus->GetMenuLabelText(3)), "Produção");
  for (int id : {M::ID_MNU_CARREGAR, M::ID_MNU_SALVAR, M::ID_MNU_SAIR, M::ID_MNU_CRIAR,
                 M::ID_MNU_GRAVAR, M::ID_MNU_HISTORICO, M::ID_MNU_RECEITA}) {
    EXPECT_NE(menus->FindItem(id), nullptr) << "menu item " << id;
  }
  ASSERT_NE(menus->FindItem(M::ID_MNU_RECEITA), nullptr);
  EXPECT_EQ(Janela::Utf8(menus->FindItem(M::ID_MNU_RECEITA)->GetItemLabelText()),
            "Abrir receita...");
}

TEST(Inicio, SemArgumentosNenhumaPortaSelecionada) {
  Janela j;
  EXPECT_EQ(j.Controle<wxChoice>(M::ID_WXCHOICE1)->GetSelection(), wxNOT_FOUND);
}

// Ports given on the command line come after the detected ones, before the
// last item, the question for a network port; the first given is selected.
TEST(Inicio, PortaDoArgumentoSelecionada) {
  Janela j(zqxtest::Portas("/dev/pts/98"));
  wxChoice* portas = j.Controle<wxChoice>(M::ID_WXCHOICE1);
  ASSERT_GE(portas->GetCount(), 2u);
  EXPECT_EQ(portas->GetString(portas->GetCount() - 1), PortasDisponiveis::ItemRede());
  EXPECT_EQ(portas->GetSelection(), static_cast<int>(portas->GetCount()) - 2);
  EXPECT_EQ(Janela::Utf8(portas->GetStringSelection()), "/dev/pts/98");
}

TEST(Inicio, VariasPortasSelecionaAPrimeira) {
  wxArrayString portas;
  portas.Add("/dev/pts/97");
  portas.Add("/dev/ttyUSB7");
  Janela j(portas);
  wxChoice* escolha = j.Controle<wxChoice>(M::ID_WXCHOICE1);
  EXPECT_EQ(Janela::Utf8(escolha->GetStringSelection()), "/dev/pts/97");
  EXPECT_EQ(Janela::Utf8(escolha->GetString(escolha->GetCount() - 2)), "/dev/ttyUSB7");
}

// Two adapters of one quad-port chip have by-id names that differ only in
// the middle: shortened to fit the choice, they must still read differently.
TEST(Inicio, PortasQueDiferemNoMeioContinuamDistintas) {
  const std::string base = "/dev/serial/by-id/usb-FTDI_Quad_RS232-HS_FT4XYZ12345678-if0";
  wxArrayString portas;
  portas.Add(wxString::FromUTF8(base + "0-port0"));
  portas.Add(wxString::FromUTF8(base + "1-port0"));
  Janela j(portas);
  wxChoice* escolha = j.Controle<wxChoice>(M::ID_WXCHOICE1);
  ASSERT_GE(escolha->GetCount(), 3u);
  const std::string a = Janela::Utf8(escolha->GetString(escolha->GetCount() - 3));
  const std::string b = Janela::Utf8(escolha->GetString(escolha->GetCount() - 2));
  EXPECT_LT(a.size(), base.size()) << "the names are shortened to fit: " << a;
  EXPECT_NE(a, b) << "two ports that read the same in the choice";
}

// A log file that cannot be made (here a folder stands where the file would
// be, which holds for root too) is said on the warning line, path and reason,
// and the window works on.
TEST(Inicio, RegistroQueNaoPodeSerCriadoNaLinhaDeAviso) {
  std::error_code erro;
  std::filesystem::remove_all("ZQXLog.txt", erro);
  ASSERT_TRUE(std::filesystem::create_directory("ZQXLog.txt")) << "a folder in place of the log file";
  std::string aviso;
  {
    Janela j;
    wxWindow* linha = j.Controle(M::ID_WXSTATICTEXTAVISO);
    aviso = linha->GetToolTip() != nullptr ? Janela::Utf8(linha->GetToolTipText())
                                           : j.Rotulo(M::ID_WXSTATICTEXTAVISO);
    EXPECT_NE(j.Log().find("ZQXLog.txt"), std::string::npos) << "the box's first line";
  }
  std::filesystem::remove("ZQXLog.txt", erro);
  // The line breaks where the line is full: between words, or inside the path
  // when it is longer than a line (how long depends on where the test runs).
  std::string palavras = aviso, junto;
  std::replace(palavras.begin(), palavras.end(), '\n', ' ');
  std::remove_copy(aviso.begin(), aviso.end(), std::back_inserter(junto), '\n');
  EXPECT_NE(junto.find("ZQXLog.txt"), std::string::npos) << aviso;
  EXPECT_NE(palavras.find("não pôde ser criado"), std::string::npos) << aviso;
}

// Without a device "Carregar" and "Salvar" only ask to connect one ("Sair"
// and "Gravar" are tested with the closing and the firmware update, the
// profiles with a device in perfil_janela_test).
TEST(Inicio, EventosSemEfeitoNaoMudamNada) {
  Janela j;
  for (int id : {M::ID_MNU_CARREGAR, M::ID_MNU_SALVAR}) {
    std::vector<zqxtest::Mensagem> caixas;
    wxCommandEvent menu(wxEVT_MENU, id);
    wxTEST_DIALOG(j.Frame()->GetEventHandler()->ProcessEvent(menu),
                  zqxtest::ExpectMensagem(&caixas));
    ASSERT_EQ(caixas.size(), 1u) << id;
    EXPECT_EQ(caixas[0].texto, "Conecte o Nobreak: o perfil é o dos ajustes do aparelho conectado.");
    EXPECT_EQ(caixas[0].titulo, "Perfil de ajustes");
  }
  wxCommandEvent escolha(wxEVT_CHOICE, M::ID_WXCHOICE1);
  j.Frame()->GetEventHandler()->ProcessEvent(escolha);
  zqxtest::PumpFor(200);
  EXPECT_TRUE(j.Frame()->IsShown());
  EXPECT_EQ(j.Rotulo(M::ID_WXBUTTON1), "CONECTA");
  EXPECT_EQ(j.Status(), "Pronto");
  EXPECT_EQ(zqxtest::Conta(j.Log(), "UpsMaster"), 0);
}

// Every command time-out counts ticks of the fast timer, the poll comes with
// the slow one, and the port choice is read again with the third: all run
// from the start, repeating, at 5 ms, 5 s and 1 s. Seen on the window's real
// timers, through the events they send it.
class EspiaTimers : public wxEvtHandler {
 public:
  struct Visto {
    int intervalo;
    bool umaVez;
  };
  std::map<int, Visto> vistos;

  void AoTimer(wxTimerEvent& evento) {
    vistos[evento.GetId()] = {evento.GetTimer().GetInterval(), evento.GetTimer().IsOneShot()};
    evento.Skip();
  }
};

TEST(Inicio, TimersDe5msE5sRepetindo) {
  Janela j;
  EspiaTimers espia;
  j.Frame()->Bind(wxEVT_TIMER, &EspiaTimers::AoTimer, &espia);
  const struct {
    int id;
    int intervalo;
  } timers[] = {{M::ID_WXTIMER1, 5}, {M::ID_WXTIMER2, 5000}, {M::ID_WXTIMER3, 1000}};
  const bool todos = zqxtest::PumpUntil(
      [&] { return espia.vistos.size() >= std::size(timers); }, zqxtest::kEspera);
  j.Frame()->Unbind(wxEVT_TIMER, &EspiaTimers::AoTimer, &espia);
  ASSERT_TRUE(todos) << "timers seen: " << espia.vistos.size();
  for (const auto& t : timers) {
    ASSERT_EQ(espia.vistos.count(t.id), 1u) << "timer " << t.id;
    EXPECT_EQ(espia.vistos[t.id].intervalo, t.intervalo) << "timer " << t.id;
    EXPECT_FALSE(espia.vistos[t.id].umaVez) << "timer " << t.id;
  }
}

// ---------------------------------------------------------------- layout

// The size the toolkit wants for the control's text, ignoring the size the
// layout gave it.
wxSize Natural(wxWindow* w) {
  w->SetMinSize(wxDefaultSize);
  w->InvalidateBestSize();
  return w->GetBestSize();
}

bool Contem(const wxRect& fora, const wxRect& dentro) {
  return fora.Contains(dentro.GetTopLeft()) && fora.Contains(dentro.GetBottomRight());
}

// Every visible control: its text fits (width, and height for labels; buttons,
// choices, spinners and text boxes are at least as tall as GTK draws their
// text unclipped), it lies inside its group box and the panel, no two
// controls overlap, and no group box runs into another beside it (the
// diagram's box lies within the measurements'). Checked with the longest
// texts the labels ever show, at the screen's DPI (scripts/windows runs it
// under Wine at 96, 120 and 144).
TEST(Layout, NadaCortadoNemSobreposto) {
  Janela j;
  zqxtest::ConfereDpiDoAmbiente(j.Frame());
  const struct {
    int id;
    const wchar_t* texto;
  } longos[] = {
      {M::ID_WXSTATICTEXT1, L"DESATIVAD0"},   {M::ID_WXSTATICTEXT3, L"REDE 2"},
      {M::ID_WXSTATICTEXT5, L"Gravando firmware..."},
      {M::ID_WXSTATICTEXT14, L"DESLIG. POR CURTO-CIRCUITO"},
      {M::ID_WXSTATICTEXT10, L"REDE 1"},      {M::ID_WXSTATICTEXT11, L"> > >"},
      {M::ID_WXSTATICTEXT15, L"REDE 2"},      {M::ID_WXSTATICTEXT16, L"> > >"},
      {M::ID_WXSTATICTEXT17, L"> > >"},       {M::ID_WXSTATICTEXT12, L"SAÍDA"},
  };
  for (const auto& l : longos) j.Controle<wxStaticText>(l.id)->SetLabel(l.texto);
  zqxtest::PumpFor(300);

  const wxRect painel = j.Controle(M::ID_WXPANEL1)->GetRect();
  EXPECT_TRUE(Contem(wxRect(wxPoint(0, 0), j.Frame()->GetClientSize()), painel));

  std::vector<std::pair<const M::Controle*, wxRect>> visiveis;
  for (const M::Controle& linha : M::Controles()) {
    wxWindow* w = j.Controle(linha.id);
    ASSERT_NE(w, nullptr) << linha.membro;
    if (!w->IsShown() || w->GetSize() == wxSize(0, 0)) continue;
    const wxRect r = w->GetRect();
    visiveis.emplace_back(&linha, r);
    EXPECT_TRUE(Contem(wxRect(wxPoint(0, 0), painel.GetSize()), r)) << linha.membro;
    if (linha.caixa != 0) {
      EXPECT_TRUE(Contem(j.Controle(linha.caixa)->GetRect(), r))
          << linha.membro << " outside its box";
    }
    const bool caixa = dynamic_cast<wxStaticBox*>(w) != nullptr;
    const bool rotulo = dynamic_cast<wxStaticText*>(w) != nullptr;
    const bool comTexto = rotulo || dynamic_cast<wxButton*>(w) || dynamic_cast<wxChoice*>(w) ||
                          dynamic_cast<wxSpinCtrl*>(w);
    if (caixa || !comTexto) continue;
    const wxSize natural = Natural(w);
    EXPECT_GE(r.width, natural.x) << linha.membro << " clips its text";
    if (rotulo) {
      EXPECT_GE(r.height, natural.y) << linha.membro << " clips its text";
    } else {
      EXPECT_GE(r.height, zqxtest::AlturaMinimaComTexto(w)) << linha.membro << " too short for its text";
    }
  }

  for (size_t a = 0; a < visiveis.size(); ++a) {
    for (size_t b = a + 1; b < visiveis.size(); ++b) {
      const M::Controle& la = *visiveis[a].first;
      const M::Controle& lb = *visiveis[b].first;
      const bool caixaA = dynamic_cast<wxStaticBox*>(j.Controle(la.id));
      const bool caixaB = dynamic_cast<wxStaticBox*>(j.Controle(lb.id));
      if (caixaA != caixaB || la.caixa == lb.id || lb.caixa == la.id) continue;
      EXPECT_FALSE(visiveis[a].second.Intersects(visiveis[b].second))
          << la.membro << " overlaps " << lb.membro;
    }
  }
}

// The longest model name, in its box (three lines at 96 DPI, fewer where the
// font is narrower): the whole text in view, with no scroll bar taking room
// from it. A multi-line box on Windows has one unless told otherwise, its
// arrows drawn even when there is nothing to scroll.
TEST(Layout, ModeloInteiroSemBarraDeRolagem) {
  Janela j;
  zqxtest::ConfereDpiDoAmbiente(j.Frame());
  wxTextCtrl* modelo = j.Controle<wxTextCtrl>(M::ID_WXEDIT2);
  modelo->SetValue(L"QUADRO DE COMUTAÇÃO AUTOMÁTICA");
  zqxtest::PumpFor(300);
#ifdef __WXMSW__
  EXPECT_EQ(::GetWindowLongPtr(modelo->GetHWND(), GWL_STYLE) & WS_VSCROLL, 0)
      << "the box has a vertical scroll bar";
  EXPECT_GE(modelo->GetNumberOfLines(), 2) << "the name is not wrapped";
  EXPECT_LE(modelo->GetNumberOfLines() * modelo->GetCharHeight(), modelo->GetClientSize().y)
      << modelo->GetNumberOfLines() << " lines";
#else
  // GTK's scroll bars show only while scrolling: the text's height (the
  // range) within the box's (the page).
  EXPECT_LE(modelo->GetScrollRange(wxVERTICAL), modelo->GetScrollThumb(wxVERTICAL))
      << "the text is taller than the box";
#endif
}

// Under a window manager (scripts/test runs the GUI tests under openbox): the
// client area holds every control, hidden ones included, whatever title bar
// and borders the window manager adds; and the whole window, its title bar
// included, fits a 1366 x 768 laptop screen above a 40-px desktop panel, even
// under a theme whose title bar is 37 px tall.
TEST(Layout, PainelNaAreaClienteEJanelaNaTelaDeUmNotebook) {
  const wxSize kTela(1366, 768);
  const int kPainelDaArea = 40;
  const int kBarraDeTitulo = 37;
  Janela j;
  zqxtest::PumpFor(500);
  wxFrame* f = j.Frame();
  const wxRect cliente(wxPoint(0, 0), f->GetClientSize());
  for (const M::Controle& linha : M::Controles()) {
    EXPECT_TRUE(Contem(cliente, j.Controle(linha.id)->GetRect()))
        << linha.membro << " outside the client area " << cliente.width << " x " << cliente.height;
  }
  // From the outer top of the window to its menu bar: the title bar and the
  // top border.
  const int topo = f->ClientToScreen(wxPoint(0, 0)).y - f->GetMenuBar()->GetSize().y -
                   f->GetScreenPosition().y;
  const wxSize inteira = f->GetSize();
  EXPECT_LE(inteira.x, kTela.x);
  EXPECT_LE(inteira.y + std::max(0, kBarraDeTitulo - topo), kTela.y - kPainelDaArea)
      << "window " << inteira.x << " x " << inteira.y << ", title bar and top border " << topo;
}

}  // namespace
