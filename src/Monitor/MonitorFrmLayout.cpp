// The main window's layout: every group box and control built from one
// table (MonitorFrm::Controles), row by row, by the constructor of its kind.
#include "MonitorFrm.h"

#include <type_traits>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/tokenzr.h>

#include "AcoesAjuste.h"
#include "ControladorEnlace.h"

namespace {

const int LIMIAR_MAXIMO = 1000;
// The PARÂMETROS box: where it stands, and its rows, one a threshold (its
// button, then its spinner), from the first row's top down.
const int X_PARAMETROS = 376;
const int Y_PARAMETROS = 192;
const int TOPO_LINHAS_PARAMETROS = 20;
const int ALTURA_LINHA_PARAMETROS = 34;
const int ESCALA_GAUGE = 100;

// The kind column of the layout, checked against the member's type.
template <MonitorFrm::Tipo K> struct ClasseDe;
template <> struct ClasseDe<MonitorFrm::CAIXA> { using tipo = wxStaticBox; };
template <> struct ClasseDe<MonitorFrm::BOTAO> { using tipo = wxButton; };
template <> struct ClasseDe<MonitorFrm::ALTERNA> { using tipo = wxToggleButton; };
template <> struct ClasseDe<MonitorFrm::ESCOLHA> { using tipo = wxChoice; };
template <> struct ClasseDe<MonitorFrm::GIRO> { using tipo = wxSpinCtrl; };
template <> struct ClasseDe<MonitorFrm::ROTULO> { using tipo = wxStaticText; };
template <> struct ClasseDe<MonitorFrm::TEXTO> { using tipo = wxTextCtrl; };
template <> struct ClasseDe<MonitorFrm::MEDIDOR> { using tipo = wxGauge; };
template <> struct ClasseDe<MonitorFrm::IMAGEM> { using tipo = wxStaticBitmap; };

template <class P> struct Apontado;
template <class T, class C> struct Apontado<T* C::*> { using tipo = T; };

using Linha = MonitorFrm::Controle;
using A = AcoesAjuste;

// The label of a setting's control: its row's.
const wchar_t* Rotulo(A::Acao acao) { return A::Da(acao).rotulo; }

// The PARÂMETROS box holds its rows and a margin below them.
int AlturaParametros() {
  return TOPO_LINHAS_PARAMETROS + 8 +
         ALTURA_LINHA_PARAMETROS * static_cast<int>(ControlesAjuste::Limiares().size());
}

wxPoint Posicao(const Linha& l) { return wxPoint(l.x, l.y); }
wxSize Tamanho(const Linha& l) { return wxSize(l.largura, l.altura); }

// Row `l` in the pixels of the screen `pai` is on: the table is drawn for 96
// DPI (the toolkit's FromDIP scales on Windows; GTK scales by itself). Both
// corners are scaled, not the size, so that controls that touch at 96 DPI
// never overlap once rounded. A default size stays default.
Linha NaTela(const wxWindow* pai, Linha l) {
  const wxPoint inicio = pai->FromDIP(wxPoint(l.x, l.y));
  const wxPoint fim = pai->FromDIP(wxPoint(l.x + l.largura, l.y + l.altura));
  if (l.largura >= 0) l.largura = fim.x - inicio.x;
  if (l.altura >= 0) l.altura = fim.y - inicio.y;
  l.x = inicio.x;
  l.y = inicio.y;
  return l;
}
wxString Nome(const Linha& l) { return wxString::FromAscii(l.nome != nullptr ? l.nome : l.membro); }

// One constructor call per kind of control, chosen by the member's type.
wxStaticBox* Novo(wxStaticBox*, wxWindow* pai, const Linha& l) {
  return new wxStaticBox(pai, l.id, l.rotulo, Posicao(l), Tamanho(l), l.estilo, Nome(l));
}
wxButton* Novo(wxButton*, wxWindow* pai, const Linha& l) {
  return new wxButton(pai, l.id, l.rotulo, Posicao(l), Tamanho(l), l.estilo, wxDefaultValidator,
                      Nome(l));
}
wxToggleButton* Novo(wxToggleButton*, wxWindow* pai, const Linha& l) {
  return new wxToggleButton(pai, l.id, l.rotulo, Posicao(l), Tamanho(l), l.estilo,
                            wxDefaultValidator, Nome(l));
}
// A setting's choice holds its items (ControlesAjuste); another takes them from
// the label column. A choice with items starts on the first.
wxChoice* Novo(wxChoice*, wxWindow* pai, const Linha& l) {
  wxArrayString itens = ControlesAjuste::ItensDoControle(l.id);
  if (itens.empty()) itens = wxStringTokenize(l.rotulo, L"|");
  wxChoice* escolha = new wxChoice(pai, l.id, Posicao(l), Tamanho(l), itens, l.estilo,
                                   wxDefaultValidator, Nome(l));
  if (!itens.empty()) escolha->SetSelection(0);
  return escolha;
}
wxSpinCtrl* Novo(wxSpinCtrl*, wxWindow* pai, const Linha& l) {
  return new wxSpinCtrl(pai, l.id, l.rotulo, Posicao(l), Tamanho(l), wxSP_ARROW_KEYS | l.estilo,
                        0, LIMIAR_MAXIMO, 0, Nome(l));
}
wxStaticText* Novo(wxStaticText*, wxWindow* pai, const Linha& l) {
  return new wxStaticText(pai, l.id, l.rotulo, Posicao(l), Tamanho(l), l.estilo, Nome(l));
}
wxTextCtrl* Novo(wxTextCtrl*, wxWindow* pai, const Linha& l) {
  return new wxTextCtrl(pai, l.id, l.rotulo, Posicao(l), Tamanho(l), l.estilo, wxDefaultValidator,
                        Nome(l));
}
wxGauge* Novo(wxGauge*, wxWindow* pai, const Linha& l) {
  wxGauge* medidor = new wxGauge(pai, l.id, ESCALA_GAUGE, Posicao(l), Tamanho(l),
                                 wxGA_HORIZONTAL | l.estilo, wxDefaultValidator, Nome(l));
  medidor->SetValue(0);
  return medidor;
}
wxStaticBitmap* Novo(wxStaticBitmap*, wxWindow* pai, const Linha& l) {
  return new wxStaticBitmap(pai, l.id, wxNullBitmap, Posicao(l), Tamanho(l), l.estilo, Nome(l));
}

wxFont FonteNegrito() {
  return wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString,
                wxFONTENCODING_DEFAULT);
}

wxFont FonteStatus() {
  return wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                wxEmptyString, wxFONTENCODING_DEFAULT);
}

void AplicaEstado(wxWindow* controle, const Linha& l) {
  if (l.estado & MonitorFrm::DESABILITADO) controle->Disable();
  if (l.estado & MonitorFrm::OCULTO) controle->Hide();
  if (l.estado & MonitorFrm::PRETO) controle->SetForegroundColour(wxColour(L"BLACK"));
  if (l.estado & MonitorFrm::VERMELHO) controle->SetForegroundColour(wxColour(L"RED"));
  if (l.estado & MonitorFrm::NEGRITO) controle->SetFont(FonteNegrito());
  if (l.estado & MonitorFrm::FONTE12) controle->SetFont(FonteStatus());
  // A label of default size was measured in the default font, and GTK measures
  // the new font only once the window is drawn: size it from its text now, one
  // pixel wider because GTK rounds the width up where the text extent rounds.
  if ((l.estado & (MonitorFrm::NEGRITO | MonitorFrm::FONTE12)) && l.largura < 0) {
    controle->SetSize(controle->GetTextExtent(controle->GetLabel()) + wxSize(1, 0));
  }
}

}  // namespace

template <MonitorFrm::Tipo K, auto Membro>
void MonitorFrm::Instala(MonitorFrm& janela, const Controle& linha) {
  using T = typename Apontado<decltype(Membro)>::tipo;
  static_assert(std::is_same<T, typename ClasseDe<K>::tipo>::value,
                "the kind column disagrees with the member's type");
  T* controle = Novo(static_cast<T*>(nullptr), janela.WxPanel1, NaTela(janela.WxPanel1, linha));
  janela.*Membro = controle;
  AplicaEstado(controle, linha);
}

template <MonitorFrm::Tipo K>
void MonitorFrm::InstalaSemMembro(MonitorFrm& janela, const Controle& linha) {
  using T = typename ClasseDe<K>::tipo;
  AplicaEstado(Novo(static_cast<T*>(nullptr), janela.WxPanel1, NaTela(janela.WxPanel1, linha)),
               linha);
}

#define CONTROLE(tipo, membro) &MonitorFrm::Instala<MonitorFrm::tipo, &MonitorFrm::membro>, #membro

const std::vector<MonitorFrm::Controle>& MonitorFrm::Controles() {
  // Kind and member, id, label, x, y, width, height, box, style, initial state,
  // window name when it is not the member's. Sizes fit GTK's default theme and
  // fonts (buttons and choices 30 px high, spinners 34, whole texts on every
  // label and button); the layout test checks that no text is clipped, every
  // control lies in its box and nothing overlaps.
  static const std::vector<Controle> tabela = [] {
    std::vector<Controle> linhas = {
      // Group boxes: siblings of the controls they frame, not their parents.
      {CONTROLE(CAIXA, WxStaticBoxParametros), ID_WXSTATICBOXPARAMETROS, L"PARÂMETROS",
       X_PARAMETROS, Y_PARAMETROS, 380, AlturaParametros(), 0, 0, DESABILITADO, "groupBox"},
      {CONTROLE(CAIXA, WxStaticBoxMedicoes), ID_WXSTATICBOXMEDICOES, L"MEDIÇÕES ONLINE",
       376, 368, 380, 287, 0, 0, DESABILITADO, "groupBox"},
      {CONTROLE(CAIXA, WxStaticBoxPorta), ID_WXSTATICBOXPORTA, L"PORTA",
       8, 80, 145, 105, 0, 0, 0, "groupBox"},
      {CONTROLE(CAIXA, WxStaticBoxDados), ID_WXSTATICBOXDADOS, L"DADOS DO FABRICANTE",
       8, 192, 353, 85, 0, 0, 0, "groupBox"},
      {CONTROLE(CAIXA, WxStaticBoxConfiguracoes), ID_WXSTATICBOXCONFIGURACOES,
       L"CONFIGURAÇÕES DE FÁBRICA", 8, 424, 357, 208, 0, 0, DESABILITADO, "groupBox"},
      {CONTROLE(CAIXA, WxStaticBoxComunicacao), ID_WXSTATICBOXCOMUNICACAO, L"COMUNICAÇÃO",
       168, 80, 193, 105, 0, 0, 0, "groupBox"},
      {CONTROLE(CAIXA, WxStaticBoxDiagrama), ID_WXSTATICBOXDIAGRAMA, L"",
       432, 576, 250, 69, ID_WXSTATICBOXMEDICOES, 0, DESABILITADO, "groupBox"},

      {CONTROLE(ESCOLHA, WxChoice1), ID_WXCHOICE1, L"",
       16, 104, 130, 30, ID_WXSTATICBOXPORTA, 0, 0, nullptr},
      {CONTROLE(BOTAO, WxButton1), ID_WXBUTTON1, TEXTO_CONECTA,
       32, 144, 100, 30, ID_WXSTATICBOXPORTA, 0, 0, nullptr},
      {CONTROLE(BOTAO, WxButton2), ID_WXBUTTON2, Rotulo(A::MODO_SOFTWARE),
       456, 21, 170, 30, 0, 0, DESABILITADO, nullptr},
      {CONTROLE(BOTAO, WxButton3), ID_WXBUTTON3, Rotulo(A::MODO_OEM),
       96, 448, 120, 25, ID_WXSTATICBOXCONFIGURACOES, 0, OCULTO | DESABILITADO, nullptr},
      {CONTROLE(BOTAO, WxButton4), ID_WXBUTTON4, Rotulo(A::REDE_PREFERENCIAL),
       456, 56, 170, 30, 0, 0, DESABILITADO, nullptr},
      {CONTROLE(BOTAO, WxButton5), ID_WXBUTTON5, Rotulo(A::RESET),
       456, 88, 292, 30, 0, 0, DESABILITADO, nullptr},
    };
    // The thresholds' rows here, for the tab order.
    const std::vector<Controle> limiares = LinhasLimiares();
    linhas.insert(linhas.end(), limiares.begin(), limiares.end());
    linhas.insert(linhas.end(), {
      {CONTROLE(ESCOLHA, WxChoice2), ID_WXCHOICE2, L"",
       634, 21, 114, 30, 0, 0, 0, nullptr},
      {CONTROLE(ESCOLHA, WxChoice3), ID_WXCHOICE3, L"",
       232, 448, 91, 23, ID_WXSTATICBOXCONFIGURACOES, 0, OCULTO, nullptr},
      {CONTROLE(ESCOLHA, WxChoice4), ID_WXCHOICE4, L"",
       634, 58, 114, 30, 0, 0, 0, nullptr},
      {CONTROLE(ROTULO, WxStaticText1), ID_WXSTATICTEXT1, L"---",
       360, 32, -1, -1, 0, 0, PRETO | NEGRITO, nullptr},
      {CONTROLE(ROTULO, WxStaticText2), ID_WXSTATICTEXT2, L"---",
       16, 448, -1, -1, ID_WXSTATICBOXCONFIGURACOES, 0, OCULTO | DESABILITADO | PRETO | NEGRITO,
       nullptr},
      {CONTROLE(ROTULO, WxStaticText3), ID_WXSTATICTEXT3, L"---",
       360, 64, -1, -1, 0, 0, PRETO | NEGRITO, nullptr},
      {CONTROLE(ROTULO, WxStaticText4), ID_WXSTATICTEXT4, L"---",
       360, 88, -1, -1, 0, 0, OCULTO | PRETO | NEGRITO, nullptr},
      // The model's name, in up to three lines: no scroll bar (Windows gives
      // a multi-line box one by default, its arrows taking the text's room).
      {CONTROLE(TEXTO, WxEdit2), ID_WXEDIT2, L"",
       16, 216, 121, 56, ID_WXSTATICBOXDADOS,
       wxTE_MULTILINE | wxTE_READONLY | wxTE_CENTRE | wxTE_NO_VSCROLL, 0, nullptr},
      {CONTROLE(BOTAO, WxButton13), ID_WXBUTTON13, L"HABILITAR BOOTLOADER",
       456, 120, 292, 30, 0, 0, OCULTO, nullptr},
      {CONTROLE(MEDIDOR, WxGauge1), ID_WXGAUGE1, L"",
       8, 288, 349, 31, 0, 0, 0, nullptr},
      {CONTROLE(IMAGEM, WxStaticBitmap1), ID_WXSTATICBITMAP1, L"",
       16, 16, 0, 0, 0, 0, DESABILITADO, "staticBitmap"},
      {CONTROLE(TEXTO, WxEdit4), ID_WXEDIT4, L"",
       72, 480, 279, 28, ID_WXSTATICBOXCONFIGURACOES, wxTE_PROCESS_ENTER, 0, nullptr},
      {CONTROLE(TEXTO, WxEdit1), ID_WXEDIT1, L"",
       144, 216, 209, 28, ID_WXSTATICBOXDADOS, 0, 0, nullptr},
      {CONTROLE(TEXTO, WxEdit3), ID_WXEDIT3, L"",
       144, 248, 209, 28, ID_WXSTATICBOXDADOS, 0, 0, nullptr},
      {CONTROLE(BOTAO, WxButton14), ID_WXBUTTON14, L"ATUALIZAR FIRMWARE",
       456, 152, 292, 30, 0, 0, OCULTO, nullptr},
      {CONTROLE(ROTULO, WxStaticText5), ID_WXSTATICTEXT5, ControladorEnlace::TEXTO_PRONTO,
       176, 128, -1, -1, ID_WXSTATICBOXCOMUNICACAO, 0, FONTE12, nullptr},
      {CONTROLE(ALTERNA, WxToggleButton1), ID_WXTOGGLEBUTTON1, Rotulo(A::CALIBRA_ENTRADA_1),
       32, 504, 136, 25, ID_WXSTATICBOXCONFIGURACOES, 0, OCULTO, nullptr},
      {CONTROLE(BOTAO, WxButton15), ID_WXBUTTON15, Rotulo(A::GRAVA_ENTRADA_1),
       32, 536, 281, 25, ID_WXSTATICBOXCONFIGURACOES, 0, OCULTO, nullptr},
      {CONTROLE(TEXTO, WxEdit5), ID_WXEDIT5, L"",
       232, 504, 91, 25, ID_WXSTATICBOXCONFIGURACOES, 0, OCULTO, nullptr},
      {CONTROLE(ROTULO, WxStaticText6), ID_WXSTATICTEXT6, Rotulo(A::NUMERO_SERIE),
       16, 480, -1, -1, ID_WXSTATICBOXCONFIGURACOES, 0, DESABILITADO, nullptr},
      {CONTROLE(TEXTO, WxEdit7), ID_WXEDIT7, L"",
       608, 393, 140, 28, ID_WXSTATICBOXMEDICOES, 0, 0, nullptr},
      {CONTROLE(TEXTO, WxEdit8), ID_WXEDIT8, L"",
       460, 425, 140, 28, ID_WXSTATICBOXMEDICOES, 0, 0, nullptr},
      {CONTROLE(TEXTO, WxEdit9), ID_WXEDIT9, L"",
       608, 425, 140, 28, ID_WXSTATICBOXMEDICOES, 0, 0, nullptr},
      {CONTROLE(BOTAO, WxButton19), ID_WXBUTTON19, Rotulo(A::ZERA_ENTRADA_2),
       176, 568, 50, 25, ID_WXSTATICBOXCONFIGURACOES, 0, OCULTO, nullptr},
      {CONTROLE(ALTERNA, WxToggleButton3), ID_WXTOGGLEBUTTON3, Rotulo(A::CALIBRA_ENTRADA_2),
       26, 568, 136, 25, ID_WXSTATICBOXCONFIGURACOES, 0, OCULTO, nullptr},
      {CONTROLE(TEXTO, WxEdit10), ID_WXEDIT10, L"",
       232, 568, 91, 25, ID_WXSTATICBOXCONFIGURACOES, 0, OCULTO, nullptr},
      {CONTROLE(BOTAO, WxButton20), ID_WXBUTTON20, Rotulo(A::GRAVA_ENTRADA_2),
       32, 600, 280, 25, ID_WXSTATICBOXCONFIGURACOES, 0, OCULTO, nullptr},
      {CONTROLE(BOTAO, WxButton16), ID_WXBUTTON16, Rotulo(A::ZERA_ENTRADA_1),
       176, 504, 50, 25, ID_WXSTATICBOXCONFIGURACOES, 0, OCULTO, nullptr},
      {CONTROLE(TEXTO, WxEdit6), ID_WXEDIT6, L"",
       460, 393, 140, 28, ID_WXSTATICBOXMEDICOES, 0, 0, nullptr},
      {CONTROLE(TEXTO, WxEdit11), ID_WXEDIT11, L"",
       460, 456, 140, 28, ID_WXSTATICBOXMEDICOES, 0, 0, nullptr},
      {CONTROLE(TEXTO, WxEdit12), ID_WXEDIT12, L"",
       608, 456, 140, 28, ID_WXSTATICBOXMEDICOES, 0, 0, nullptr},
      {CONTROLE(ROTULO, WxStaticText7), ID_WXSTATICTEXT7, L"REDE 1",
       395, 395, -1, -1, ID_WXSTATICBOXMEDICOES, 0, 0, nullptr},
      {CONTROLE(ROTULO, WxStaticText8), ID_WXSTATICTEXT8, L"REDE 2",
       396, 427, -1, -1, ID_WXSTATICBOXMEDICOES, 0, 0, nullptr},
      {CONTROLE(ROTULO, WxStaticText9), ID_WXSTATICTEXT9, L"SAÍDA",
       396, 456, -1, -1, ID_WXSTATICBOXMEDICOES, 0, 0, nullptr},
      {CONTROLE(ROTULO, WxStaticText10), ID_WXSTATICTEXT10, L"---",
       440, 584, -1, -1, ID_WXSTATICBOXDIAGRAMA, 0, NEGRITO, nullptr},
      {CONTROLE(ROTULO, WxStaticText13), ID_WXSTATICTEXT13, L"PROTEÇÃO",
       392, 526, -1, -1, ID_WXSTATICBOXMEDICOES, 0, 0, nullptr},
      {CONTROLE(ROTULO, WxStaticText14), ID_WXSTATICTEXT14, L"---",
       472, 523, -1, -1, ID_WXSTATICBOXMEDICOES, 0, NEGRITO, nullptr},
      {CONTROLE(ROTULO, WxStaticText15), ID_WXSTATICTEXT15, L"---",
       440, 616, -1, -1, ID_WXSTATICBOXDIAGRAMA, 0, NEGRITO, nullptr},
      {CONTROLE(ROTULO, WxStaticText11), ID_WXSTATICTEXT11, L"---",
       508, 592, -1, -1, ID_WXSTATICBOXDIAGRAMA, 0, NEGRITO, nullptr},
      {CONTROLE(ROTULO, WxStaticText16), ID_WXSTATICTEXT16, L"---",
       508, 616, -1, -1, ID_WXSTATICBOXDIAGRAMA, 0, NEGRITO, nullptr},
      {CONTROLE(ROTULO, WxStaticText17), ID_WXSTATICTEXT17, L"---",
       560, 600, -1, -1, ID_WXSTATICBOXDIAGRAMA, 0, NEGRITO, nullptr},
      {CONTROLE(ROTULO, WxStaticText12), ID_WXSTATICTEXT12, L"---",
       616, 600, -1, -1, ID_WXSTATICBOXDIAGRAMA, 0, NEGRITO, nullptr},
      {CONTROLE(TEXTO, WxEdit13), ID_WXEDIT13, L"",
       460, 488, 140, 28, ID_WXSTATICBOXMEDICOES, 0, 0, nullptr},
      {CONTROLE(TEXTO, WxEdit14), ID_WXEDIT14, L"",
       608, 488, 140, 28, ID_WXSTATICBOXMEDICOES, 0, 0, nullptr},
      {CONTROLE(TEXTO, WxMemo1), ID_WXMEMO1, L"",
       8, 336, 355, 83, 0, wxTE_MULTILINE, 0, nullptr},
      // Above the port and its status, where the technician looks after
      // "CONECTA"; four lines, room for a long port name.
      {CONTROLE(ROTULO, WxStaticTextAviso), ID_WXSTATICTEXTAVISO, L"",
       8, 6, 345, 72, 0, wxST_NO_AUTORESIZE, VERMELHO, nullptr},
    });
    return linhas;
  }();
  return tabela;
}

std::vector<MonitorFrm::Controle> MonitorFrm::LinhasLimiares() {
  std::vector<Controle> linhas;
  int y = Y_PARAMETROS + TOPO_LINHAS_PARAMETROS;
  for (const AcoesAjuste::Linha& l : AcoesAjuste::Todas()) {
    if (l.tipo != AcoesAjuste::LIMIAR) continue;
    const ControlesAjuste::Linha& c = ControlesAjuste::Da(l.acao);
    linhas.push_back({&MonitorFrm::InstalaSemMembro<BOTAO>, l.nome, c.botao, l.rotulo,
                      X_PARAMETROS + 16, y + 1, 200, 32, ID_WXSTATICBOXPARAMETROS, 0,
                      DESABILITADO, nullptr});
    linhas.push_back({&MonitorFrm::InstalaSemMembro<GIRO>, l.nome, c.controle, L"0",
                      X_PARAMETROS + 240, y, 124, ALTURA_LINHA_PARAMETROS,
                      ID_WXSTATICBOXPARAMETROS, 0, DESABILITADO, "wxSpinCtrl"});
    y += ALTURA_LINHA_PARAMETROS;
  }
  return linhas;
}


#undef CONTROLE
