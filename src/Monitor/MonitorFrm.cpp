#include "MonitorFrm.h"

#include <cstdint>
#include <memory>
#include <type_traits>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/tglbtn.h>
#include <wx/tokenzr.h>

#include "AtualizacaoFirmware.h"
#include "AvisosJanela.h"
#include "BootLoaderDlg.h"
#include "CaixaLog.h"
#include "ConsultaHistorico.h"
#include "Exibicao.h"
#include "HistoricoDlg.h"
#include "Medicoes.h"
#include "PerfilAjustes.h"
#include "RegistroStatus.h"
#include "RitmoPreciso.h"
#include "Versao.h"
#include "Log.h"

#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>

#include "AvisoDispositivos.h"
#endif

namespace {

// Timer periods: every command time-out counts ticks of the fast timer.
const int PERIODO_EXECUTOR_MS = 5;
const int PERIODO_MEDICAO_MS = 5000;
// How often the port choice is read again while disconnected: an adapter just
// plugged in is there by the time the technician opens the list.
const int PERIODO_PORTAS_MS = 1000;
// The panel that holds every control, and the window's client area.
const wxSize TAMANHO_PAINEL(764, 664);
const int LIMIAR_MAXIMO = 1000;
// The PARÂMETROS box: where it stands, and its rows, one a threshold (its
// button, then its spinner), from the first row's top down.
const int X_PARAMETROS = 376;
const int Y_PARAMETROS = 192;
const int TOPO_LINHAS_PARAMETROS = 20;
const int ALTURA_LINHA_PARAMETROS = 34;
const int ESCALA_GAUGE = 100;

const wchar_t* const TEXTO_PRONTO = L"Pronto";
const wchar_t* const TEXTO_COMUNICANDO = L"Comunicando...";
const wchar_t* const TEXTO_CONECTA = L"CONECTA";
const wchar_t* const TEXTO_DESCONECTA = L"DESCONECTA";
const wchar_t* const TITULO_BOOTLOADER = L"Bootloader";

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
         ALTURA_LINHA_PARAMETROS * static_cast<int>(AcoesAjuste::Limiares().size());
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
// A setting's choice holds its items (AcoesAjuste); another takes them from the
// label column. A choice with items starts on the first.
wxChoice* Novo(wxChoice*, wxWindow* pai, const Linha& l) {
  wxArrayString itens = AcoesAjuste::ItensDoControle(l.id);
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

wxColour CorDe(Medicoes::Cor cor) {
  switch (cor) {
    case Medicoes::AZUL: return wxColour(L"BLUE");
    case Medicoes::VERMELHO: return wxColour(L"RED");
    case Medicoes::PRETO: break;
  }
  return wxColour(L"BLACK");
}

void Pinta(wxStaticText* rotulo, const Medicoes::Rotulo& r) {
  Exibicao::CorDoTexto(rotulo, CorDe(r.cor));
  Exibicao::Rotulo(rotulo, r.texto);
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
      {CONTROLE(ROTULO, WxStaticText5), ID_WXSTATICTEXT5, TEXTO_PRONTO,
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
    linhas.push_back({&MonitorFrm::InstalaSemMembro<BOTAO>, l.nome, l.botao, l.rotulo,
                      X_PARAMETROS + 16, y + 1, 200, 32, ID_WXSTATICBOXPARAMETROS, 0,
                      DESABILITADO, nullptr});
    linhas.push_back({&MonitorFrm::InstalaSemMembro<GIRO>, l.nome, l.controle, L"0",
                      X_PARAMETROS + 240, y, 124, ALTURA_LINHA_PARAMETROS,
                      ID_WXSTATICBOXPARAMETROS, 0, DESABILITADO, "wxSpinCtrl"});
    y += ALTURA_LINHA_PARAMETROS;
  }
  return linhas;
}


#undef CONTROLE

wxTextCtrl* MonitorFrm::* const MonitorFrm::CaixasMedicao[8] = {
    &MonitorFrm::WxEdit6,  &MonitorFrm::WxEdit7,  &MonitorFrm::WxEdit8,  &MonitorFrm::WxEdit9,
    &MonitorFrm::WxEdit11, &MonitorFrm::WxEdit12, &MonitorFrm::WxEdit13, &MonitorFrm::WxEdit14,
};

wxStaticText* MonitorFrm::* const MonitorFrm::RotulosDiagrama[6] = {
    &MonitorFrm::WxStaticText10, &MonitorFrm::WxStaticText11, &MonitorFrm::WxStaticText15,
    &MonitorFrm::WxStaticText16, &MonitorFrm::WxStaticText17, &MonitorFrm::WxStaticText12,
};

// clang-format off
wxBEGIN_EVENT_TABLE(MonitorFrm, wxFrame)
  EVT_CLOSE(MonitorFrm::OnClose)
  EVT_MENU(ID_MNU_SAIR, MonitorFrm::MenuSairClick)
  EVT_MENU(ID_MNU_CRIAR, MonitorFrm::MenuCriarClick)
  EVT_MENU(ID_MNU_GRAVAR, MonitorFrm::MenuGravarClick)
  EVT_MENU(ID_MNU_HISTORICO, MonitorFrm::MenuHistoricoClick)
  EVT_MENU(ID_MNU_SALVAR, MonitorFrm::MenuSalvarClick)
  EVT_MENU(ID_MNU_CARREGAR, MonitorFrm::MenuCarregarClick)
  EVT_TIMER(ID_WXTIMER2, MonitorFrm::WxTimer2Timer)
  EVT_TIMER(ID_WXTIMER1, MonitorFrm::WxTimer1Timer)
  EVT_TIMER(ID_WXTIMER3, MonitorFrm::WxTimer3Timer)
  EVT_TEXT(ID_WXMEMO1, MonitorFrm::WxMemo1Updated)
  EVT_BUTTON(ID_WXBUTTON16, MonitorFrm::WxButton16Click)
  EVT_BUTTON(ID_WXBUTTON20, MonitorFrm::WxButton20Click)
  EVT_TEXT(ID_WXEDIT10, MonitorFrm::WxEdit10Updated0)
  EVT_TOGGLEBUTTON(ID_WXTOGGLEBUTTON3, MonitorFrm::WxToggleButton3Click)
  EVT_BUTTON(ID_WXBUTTON19, MonitorFrm::WxButton19Click)
  EVT_TEXT(ID_WXEDIT9, MonitorFrm::WxEdit9Updated)
  EVT_TEXT(ID_WXEDIT5, MonitorFrm::WxEdit5Updated)
  EVT_BUTTON(ID_WXBUTTON15, MonitorFrm::WxButton15Click)
  EVT_TOGGLEBUTTON(ID_WXTOGGLEBUTTON1, MonitorFrm::WxToggleButton1Click)
  EVT_BUTTON(ID_WXBUTTON14, MonitorFrm::WxButton14Click1)
  EVT_TEXT_ENTER(ID_WXEDIT4, MonitorFrm::WxEdit4Enter1)
  EVT_TEXT(ID_WXEDIT4, MonitorFrm::WxEdit4Updated3)
  EVT_BUTTON(ID_WXBUTTON13, MonitorFrm::WxButton13Click2)
  EVT_TEXT(ID_WXEDIT2, MonitorFrm::WxEdit2Updated)
  EVT_CHOICE(ID_WXCHOICE4, MonitorFrm::WxChoice4Selected0)
  EVT_CHOICE(ID_WXCHOICE2, MonitorFrm::WxChoice2Selected)
  EVT_BUTTON(ID_WXBUTTON7, MonitorFrm::WxButton7Click)
  EVT_BUTTON(ID_WXBUTTON9, MonitorFrm::WxButton9Click)
  EVT_BUTTON(ID_WXBUTTON8, MonitorFrm::WxButton8Click)
  EVT_BUTTON(ID_WXBUTTON6, MonitorFrm::WxButton6Click)
  EVT_SPINCTRL(ID_WXSPINCTRL1, MonitorFrm::WxSpinCtrl1Updated)
  EVT_BUTTON(ID_WXBUTTON5, MonitorFrm::WxButton5Click)
  EVT_BUTTON(ID_WXBUTTON4, MonitorFrm::WxButton4Click)
  EVT_BUTTON(ID_WXBUTTON3, MonitorFrm::WxButton3Click1)
  EVT_BUTTON(ID_WXBUTTON2, MonitorFrm::WxButton2Click)
  EVT_BUTTON(ID_WXBUTTON1, MonitorFrm::WxButton1Click)
  EVT_CHOICE(ID_WXCHOICE1, MonitorFrm::WxChoice1Selected)
  EVT_UPDATE_UI(ID_WXPANEL1, MonitorFrm::WxPanel1UpdateUI)
wxEND_EVENT_TABLE()
// clang-format on

MonitorFrm::MonitorFrm(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, wxT("frame")),
      CadenciaOciosa(std::chrono::milliseconds(INTERVALO_OCIOSO_MS)),
      Controlador(new ControladorEnlace),
      HistoricoEstacao(new Historico(Historico::Resolve(std::string()), "zqx-monitor")),
      Acoes(new AcoesJanela(*HistoricoEstacao)),
      FechaJanela(false) {
  CreateGUIControls();
  AtualizaPortas();
  CaixaDoLog.reset(new CaixaLog(WxMemo1));
  LogMaster = new Log("ZQXLog.txt", CaixaDoLog.get());
  // A calendar stamp, so that the sessions the file holds can be told apart.
  *LogMaster << '\n' << "[MonitorFrm]Monitor ZQX iniciado, versão " << ZQX_VERSAO;
}

MonitorFrm::~MonitorFrm() {
  // The timers go first: a tick must never reach a half-destroyed window. The
  // controller closes the port and logs while doing so, so it goes before the
  // log.
  delete RitmoTimer1;
  WxTimer2->Stop();
  WxTimer3->Stop();
  delete WxTimer1;
  delete WxTimer2;
  delete WxTimer3;
  Controlador.reset();
  // What ended and was not written yet (the window closed in the same pass).
  Acoes->Grava();
  Acoes.reset();
  HistoricoEstacao.reset();
  delete LogMaster;
  LogMaster = nullptr;
}

void MonitorFrm::CreateGUIControls() {
  // The image handlers are process-wide: registered by the first window.
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxInitAllImageHandlers();
  WxPanel1 = new wxPanel(this, ID_WXPANEL1, wxPoint(0, 0), FromDIP(TAMANHO_PAINEL),
                         wxTAB_TRAVERSAL | wxNO_BORDER, wxT("panel"));
  for (const Controle& linha : Controles()) linha.instala(*this, linha);
  LigaAjustes();
  // The fast timer wakes the toolkit 200 times a second, and after every wake
  // the toolkit would send an idle event and an update-UI event to each of the
  // window's some 70 controls. No control needs idle events, and the panel's
  // is the only update-UI handler, so only the panel gets those. The modes
  // are the process's: the package builder and the scope dialog bind neither.
  wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
  wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
  WxPanel1->SetExtraStyle(WxPanel1->GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);
  // Neither the frame nor the panel handles erase events, so the theme draws
  // their background either way; the default style would first build a
  // drawing context and send an erase event for every redraw of any part of
  // the window (the log box's, 60 times a second while bytes come in).
  SetBackgroundStyle(wxBG_STYLE_SYSTEM);
  WxPanel1->SetBackgroundStyle(wxBG_STYLE_SYSTEM);
  Exibicao::DesligaAnimacoes();

  // A multi-line text box on GTK has no length limit to remove (and refuses
  // SetMaxLength), so the log box keeps every line by itself.
  WxMemo1->SetFocus();
  WxMemo1->SetInsertionPointEnd();
  WxEdit4->SetToolTip(AvisosJanela::DicaNumeroSerie());

  WxTimer1 = new wxTimer(this, ID_WXTIMER1);
  RitmoTimer1 = new RitmoPreciso(WxTimer1);
  RitmoTimer1->Inicia(PERIODO_EXECUTOR_MS);
  WxTimer2 = new wxTimer(this, ID_WXTIMER2);
  WxTimer2->Start(PERIODO_MEDICAO_MS);
  WxTimer3 = new wxTimer(this, ID_WXTIMER3);
  WxTimer3->Start(PERIODO_PORTAS_MS);

  CriaMenus();
  WxOpenFileDialog1 = nullptr;  // DialogoPacote creates it when first asked for

  SetTitle(L"Monitor ZQX - Quadro de Comutação Automática");
  SetIcon(wxNullIcon);
  // The panel is the client area: a window manager's title bar and borders
  // come on top of it, never out of it. Not the panel's own size: on Windows
  // the frame has already fitted its only child to the first client area.
  SetClientSize(FromDIP(TAMANHO_PAINEL));
  Center();
}

void MonitorFrm::CriaMenus() {
  WxMenuBar1 = new wxMenuBar();
  wxMenu* arquivo = new wxMenu();
  arquivo->Append(ID_MNU_CARREGAR, wxT("Carregar"));
  arquivo->Append(ID_MNU_SALVAR, wxT("Salvar"));
  arquivo->AppendSeparator();
  arquivo->Append(ID_MNU_SAIR, wxT("Sair"));
  WxMenuBar1->Append(arquivo, wxT("Arquivo"));
  wxMenu* bootloader = new wxMenu();
  bootloader->Append(ID_MNU_CRIAR, wxT("Criar"));
  bootloader->Append(ID_MNU_GRAVAR, wxT("Gravar"));
  WxMenuBar1->Append(bootloader, wxT("Bootloader"));
  wxMenu* historico = new wxMenu();
  historico->Append(ID_MNU_HISTORICO, wxString::FromUTF8("Do aparelho conectado"));
  WxMenuBar1->Append(historico, wxString::FromUTF8("Histórico"));
  SetMenuBar(WxMenuBar1);
}

void MonitorFrm::AdicionaPortas(const wxArrayString& portas) {
  if (portas.empty()) return;
  Portas.Fixa(portas);
  AtualizaPortas();
  EscolhePorta(portas[0]);
}

void MonitorFrm::DetectaPortasCom(PortasDisponiveis::Detector detector) {
  Portas.UsaDetector(std::move(detector));
  AtualizaPortas();
}

void MonitorFrm::AtualizaPortas() {
  const wxArrayString portas = Portas.Lista();
  if (portas == NomesPortas) return;
  const wxString escolhida = PortaEscolhida();
  NomesPortas = portas;
  // The room for the text: the choice less its drop-down arrow and padding.
  const int largura = WxChoice1->GetClientSize().x - 2 * WxChoice1->GetCharHeight();
  const auto mede = [this](const wxString& t) { return WxChoice1->GetTextExtent(t).x; };
  wxArrayString mostrados;
  for (const wxString& nome : portas) {
    mostrados.push_back(AvisosJanela::Ajusta(nome, largura, 1, mede, nullptr));
  }
  WxChoice1->Set(mostrados);
  EscolhePorta(escolhida);
}

wxString MonitorFrm::PortaEscolhida() const {
  const int escolhida = WxChoice1->GetSelection();
  return escolhida == wxNOT_FOUND ? wxString() : NomesPortas[escolhida];
}

void MonitorFrm::EscolhePorta(const wxString& nome) {
  WxChoice1->SetSelection(nome.empty() ? wxNOT_FOUND : NomesPortas.Index(nome));
  AtualizaDicaPorta();
}

void MonitorFrm::AtualizaDicaPorta() {
  const wxString escolhida = PortaEscolhida();
  // GTK looks for a tip under the pointer in the group box, a sibling that
  // covers the choice, and never reaches the choice's own: both carry it.
  for (wxWindow* w : {static_cast<wxWindow*>(WxChoice1), static_cast<wxWindow*>(WxStaticBoxPorta)}) {
    if (escolhida.empty()) {
      w->UnsetToolTip();
    } else {
      w->SetToolTip(Portas.Dica(escolhida));
    }
  }
}

void MonitorFrm::MostraStatus(const wxString& texto) { Exibicao::Rotulo(WxStaticText5, texto); }

void MonitorFrm::HabilitaBotoes(bool habilita) {
  for (int id : AcoesAjuste::BotoesHabilitacao()) FindWindow(id)->Enable(habilita);
}

void MonitorFrm::HabilitaControles() {
  HabilitaBotoes(true);
  for (int id : AcoesAjuste::Limiares()) FindWindow(id)->Enable();
}

void MonitorFrm::Aplica(ControladorEnlace::Efeito efeito) {
  Acoes->Observa(*Controlador, efeito);
  if (Acoes->Pendente()) CallAfter(&MonitorFrm::GravaHistorico);
  if (!efeito.status.empty()) MostraStatus(efeito.status);
  if (efeito.registro) MostraRegistro(*efeito.registro);
  if (efeito.medicoes) MostraMedicoes(*efeito.medicoes);
  if (efeito.limpaMedicoes) LimpaMedicoes();
  if (efeito.mudaAviso) MostraAviso(efeito.aviso);
  switch (efeito.botoes) {
    case ControladorEnlace::BOTOES_HABILITADOS: HabilitaControles(); break;
    case ControladorEnlace::BOTOES_DESABILITADOS: HabilitaBotoes(false); break;
    case ControladorEnlace::BOTOES_MANTIDOS: break;
  }
  if (efeito.gauge >= 0) WxGauge1->SetValue(efeito.gauge);
  if (!efeito.confirma.empty()) {
    wxMessageBox(efeito.confirma, TITULO_BOOTLOADER, wxOK);
    Aplica(Controlador->Confirma());
  }
  if (!efeito.oferta.empty()) {
    // The package loaded stays for the update from the header.
    if (wxMessageBox(efeito.mensagem + "\n\n" + efeito.oferta, TITULO_BOOTLOADER,
                     wxYES_NO | wxICON_QUESTION, this) == wxYES) {
      ComecaAtualizacao(SequenciaAtualizacao::ENTRADA_CABECALHO);
    }
  } else if (!efeito.mensagem.empty()) {
    wxMessageBox(efeito.mensagem, TITULO_BOOTLOADER, wxOK);
  }
  if (!efeito.porta.empty()) {
    AtualizaPortas();
    EscolhePorta(efeito.porta);
  }
  if (efeito.fechaEnlace) FechaEnlace();
  if (PerfilEmCurso && efeito.terminou) AvancaPerfil(efeito);
}

void MonitorFrm::Conecta() {
  LimpaDispositivo();
  const wxString porta = PortaEscolhida();
  Aplica(Controlador->Conecta(porta, Portas.Registro(porta)));
  if (!Controlador->Conectado()) return;
  Acoes->Conexao(porta);
  WxButton1->SetLabel(TEXTO_DESCONECTA);
  WxChoice1->Disable();
  Aplica(Controlador->Consulta());
}

void MonitorFrm::Desconecta() {
  PerfilEmCurso.reset();
  Aplica(Controlador->Desconecta());
  // Nothing on screen may pass for a live device.
  LimpaDispositivo();
  WxButton1->SetLabel(TEXTO_CONECTA);
  WxChoice1->Enable();
  AtualizaPortas();
}

void MonitorFrm::MostraAviso(const wxString& texto) {
  wxStaticText* aviso = WxStaticTextAviso;
  const int linhas = aviso->GetSize().y / aviso->GetTextExtent(wxString::FromUTF8("ÁgÇ")).y;
  bool encurtado = false;
  const wxString ajustado = AvisosJanela::Ajusta(
      texto, aviso->GetSize().x, linhas,
      [aviso](const wxString& s) { return aviso->GetTextExtent(s).x; }, &encurtado);
  // As text, not markup: a '&' in a port name is no mnemonic.
  if (aviso->GetLabelText() != ajustado) aviso->SetLabelText(ajustado);
  // A name shortened to fit is read whole where the pointer rests.
  if (!encurtado) {
    if (aviso->GetToolTip() != nullptr) aviso->UnsetToolTip();
  } else if (aviso->GetToolTipText() != texto) {
    aviso->SetToolTip(texto);
  }
}

void MonitorFrm::LimpaDispositivo() {
  for (wxTextCtrl* caixa : {WxEdit1, WxEdit2, WxEdit3}) Exibicao::Texto(caixa, wxEmptyString);
  for (const AcoesAjuste::Linha& l : AcoesAjuste::Todas()) {
    if (l.textoRegistro != nullptr) Exibicao::Rotulo(PorId<wxStaticText>(l.mostrador), L"---");
    if (l.tipo == AcoesAjuste::LIMIAR) PorId<wxSpinCtrl>(l.mostrador)->SetValue(0);
  }
  LimpaMedicoes();
  MostraAviso(wxEmptyString);
}

void MonitorFrm::LimpaMedicoes() {
  for (wxTextCtrl* MonitorFrm::*caixa : CaixasMedicao) Exibicao::Texto(this->*caixa, wxEmptyString);
  Exibicao::Fundo(WxStaticText14, wxNullColour);
  Exibicao::Rotulo(WxStaticText14, L"---");
  for (wxStaticText* MonitorFrm::*rotulo : RotulosDiagrama) {
    Pinta(this->*rotulo, {L"---", Medicoes::PRETO});
  }
}

void MonitorFrm::MostraRegistro(const RegistroStatus& registro) {
  for (const AcoesAjuste::Linha& l : AcoesAjuste::Todas()) {
    if (l.textoRegistro != nullptr) {
      Exibicao::Rotulo(PorId<wxStaticText>(l.mostrador), (registro.*(l.textoRegistro))());
    }
    if (l.tipo == AcoesAjuste::LIMIAR) {
      PorId<wxSpinCtrl>(l.mostrador)->SetValue(registro.Limiar(l.indicador));
    }
  }
  Exibicao::Texto(WxEdit1, registro.TextoVersao());
  Exibicao::Texto(WxEdit3, registro.TextoSerial());
  Exibicao::Texto(WxEdit2, registro.TextoModelo());
}

void MonitorFrm::MostraMedicoes(const Medicoes& medicoes) {
  const Medicoes::Textos textos = medicoes.Texto();
  Exibicao::Texto(WxEdit6, textos.tensao1);
  Exibicao::Texto(WxEdit7, textos.frequencia1);
  Exibicao::Texto(WxEdit8, textos.tensao2);
  Exibicao::Texto(WxEdit9, textos.frequencia2);
  Exibicao::Texto(WxEdit11, textos.corrente);
  Exibicao::Texto(WxEdit12, textos.potencia);
  Exibicao::Texto(WxEdit14, textos.potenciaAparente);
  Exibicao::Texto(WxEdit13, textos.fatorPotencia);

  Exibicao::Fundo(WxStaticText14, medicoes.Curto() ? wxColour(L"RED") : wxNullColour);
  Exibicao::Rotulo(WxStaticText14, medicoes.TextoProtecao());

  const Medicoes::Diagrama diagrama = medicoes.Desenho();
  Pinta(WxStaticText10, diagrama.rede1);
  Pinta(WxStaticText11, diagrama.setaRede1);
  Pinta(WxStaticText15, diagrama.rede2);
  Pinta(WxStaticText16, diagrama.setaRede2);
  if (diagrama.mudaSaida) {
    Pinta(WxStaticText17, diagrama.setaSaida);
    Pinta(WxStaticText12, diagrama.saida);
  }
}

// Closing during an update asks first, and closes once the update has stopped
// (FechaEnlace); a close that cannot be refused goes at once.
void MonitorFrm::OnClose(wxCloseEvent& event) {
  if (event.CanVeto() && Controlador->AtualizandoFirmware()) {
    event.Veto();
    PerguntaInterrupcao(true);
    return;
  }
  Destroy();
}

bool MonitorFrm::PerguntaInterrupcao(bool fechar) {
  const wxString pergunta = Controlador->PerguntaAntesDeFechar();
  if (pergunta.empty()) return !Controlador->AtualizandoFirmware();
  if (wxMessageBox(pergunta, TITULO_BOOTLOADER, wxYES_NO | wxICON_QUESTION, this) != wxYES) {
    return false;
  }
  FechaJanela = fechar;
  Aplica(Controlador->Interrompe());
  return false;
}

void MonitorFrm::FechaEnlace() {
  if (FechaJanela) {
    Destroy();
  } else {
    Desconecta();
  }
}

void MonitorFrm::MenuSairClick(wxCommandEvent&) { Close(); }

void MonitorFrm::MenuCriarClick(wxCommandEvent&) {
  // The dialog destroys itself when it closes.
  BootLoaderDlg* dialogo = new BootLoaderDlg(this, 1, wxT("BootLoader"), wxDefaultPosition,
                                             wxDefaultSize, BootLoaderDlg::ESTILO);
  dialogo->RegistraEm(HistoricoEstacao.get());
  dialogo->ShowModal();
}

void MonitorFrm::MenuGravarClick(wxCommandEvent&) {
  const wxString recusa = Controlador->RecusaGravacao();
  if (!recusa.empty()) {
    RegistraLinha("[MonitorFrm::MenuGravarClick]", recusa);
    wxMessageBox(recusa, TITULO_BOOTLOADER, wxOK);
    return;
  }
  IniciaAtualizacao(SequenciaAtualizacao::ENTRADA_HABILITA);
}

void MonitorFrm::WxTimer2Timer(wxTimerEvent&) { Aplica(Controlador->Sonda()); }

#ifdef __WXMSW__
WXLRESULT MonitorFrm::MSWWindowProc(WXUINT mensagem, WXWPARAM wParam, WXLPARAM lParam) {
  if (mensagem == WM_DEVICECHANGE &&
      AvisoDispositivos::MudaPortas(static_cast<std::uintptr_t>(wParam),
                                    static_cast<std::intptr_t>(lParam))) {
    Portas.DispositivosMudaram();
    // Connected, the choice names the open port; the 1 s tick looks after it.
    if (!Controlador->Conectado()) AtualizaPortas();
  }
  return wxFrame::MSWWindowProc(mensagem, wParam, lParam);
}
#endif

void MonitorFrm::WxTimer3Timer(wxTimerEvent&) {
  // Connected, the choice is disabled and names the open port, which may
  // be unplugged and come back.
  if (Controlador->Conectado()) {
    Aplica(Controlador->Vigia());
  } else {
    AtualizaPortas();
  }
}

void MonitorFrm::WxTimer1Timer(wxTimerEvent&) { Aplica(Controlador->Passo()); }

void MonitorFrm::WxButton1Click(wxCommandEvent&) {
  if (WxButton1->GetLabel() == TEXTO_CONECTA) {
    Conecta();
  } else if (PerguntaInterrupcao(false)) {
    Desconecta();
  }
}

void MonitorFrm::LigaAjustes() {
  for (const AcoesAjuste::Linha& l : AcoesAjuste::Todas()) {
    if (l.disparo == AcoesAjuste::CLIQUE) {
      Bind(wxEVT_BUTTON, &MonitorFrm::AjusteDisparado, this, l.botao);
    } else if (l.disparo == AcoesAjuste::ALTERNANCIA) {
      // A toggle sends on every click, pressing or releasing; its state means nothing.
      Bind(wxEVT_TOGGLEBUTTON, &MonitorFrm::AjusteDisparado, this, l.botao);
    }
  }
}

void MonitorFrm::AjusteDisparado(wxCommandEvent& event) {
  EnviaAjuste(AcoesAjuste::DoBotao(event.GetId())->acao);
  // On to the button's own handler in the event table, which only consumes it.
  event.Skip();
}

// The setting buttons' handlers: AjusteDisparado has sent the setting.
void MonitorFrm::WxButton2Click(wxCommandEvent&) {}
void MonitorFrm::WxButton3Click1(wxCommandEvent&) {}
void MonitorFrm::WxButton4Click(wxCommandEvent&) {}
void MonitorFrm::WxButton5Click(wxCommandEvent&) {}
void MonitorFrm::WxButton6Click(wxCommandEvent&) {}
void MonitorFrm::WxButton7Click(wxCommandEvent&) {}
void MonitorFrm::WxButton8Click(wxCommandEvent&) {}
void MonitorFrm::WxButton9Click(wxCommandEvent&) {}
void MonitorFrm::WxToggleButton1Click(wxCommandEvent&) {}
void MonitorFrm::WxButton15Click(wxCommandEvent&) {}
void MonitorFrm::WxButton16Click(wxCommandEvent&) {}
void MonitorFrm::WxToggleButton3Click(wxCommandEvent&) {}
void MonitorFrm::WxButton19Click(wxCommandEvent&) {}
void MonitorFrm::WxButton20Click(wxCommandEvent&) {}

AcoesAjuste::Valor MonitorFrm::ValorDe(const AcoesAjuste::Linha& linha) const {
  switch (linha.tipo) {
    case AcoesAjuste::CHAVE:
    case AcoesAjuste::REDE: return PorId<wxChoice>(linha.controle)->GetStringSelection();
    case AcoesAjuste::LIMIAR: return PorId<wxSpinCtrl>(linha.controle)->GetValue();
    case AcoesAjuste::TENSAO:
    case AcoesAjuste::SERIE: return PorId<wxTextCtrl>(linha.controle)->GetValue();
    case AcoesAjuste::NENHUM: break;
  }
  return {};
}

void MonitorFrm::EnviaAjuste(AcoesAjuste::Acao acao) {
  EnviaAjuste(acao, ValorDe(AcoesAjuste::Da(acao)));
}

// Enter takes the entry: the box is emptied whether it is sent or refused. A
// refusal is told in a message box that repeats the entry and the rule; during
// a firmware update it is only logged, not to stop the transfer's window.
void MonitorFrm::WxEdit4Enter1(wxCommandEvent&) {
  const wxString entrada = WxEdit4->GetValue();
  WxEdit4->Clear();
  switch (EnviaAjuste(AcoesAjuste::NUMERO_SERIE, entrada)) {
    case ControladorEnlace::ENVIO_SEM_QUADRO:
      // Counted in bytes, as the frame counts them: a non-ASCII character is two.
      RegistraLinha("[MonitorFrm::WxEdit4Enter1]Numero de serie invalido: ",
                    static_cast<int>(entrada.ToUTF8().length()));
      AvisaNumeroSerie(AvisosJanela::NumeroSerieRecusado(entrada));
      break;
    case ControladorEnlace::ENVIO_SEM_CONEXAO:
      AvisaNumeroSerie(AvisosJanela::NumeroSerieSemConexao());
      break;
    case ControladorEnlace::ENVIO_FEITO:
    case ControladorEnlace::ENVIO_FORA_DA_FAIXA:
    case ControladorEnlace::ENVIO_EM_ATUALIZACAO:
      break;
  }
}

void MonitorFrm::AvisaNumeroSerie(const wxString& mensagem) {
  wxMessageBox(mensagem, wxString::FromUTF8("Número de série"), wxOK | wxICON_WARNING, this);
}

// Events the window only consumes: a value is read when its button is pressed.
void MonitorFrm::WxMemo1Updated(wxCommandEvent&) {}
void MonitorFrm::WxEdit10Updated0(wxCommandEvent&) {}
void MonitorFrm::WxEdit9Updated(wxCommandEvent&) {}
void MonitorFrm::WxEdit5Updated(wxCommandEvent&) {}
void MonitorFrm::WxEdit4Updated3(wxCommandEvent&) {}
void MonitorFrm::WxEdit2Updated(wxCommandEvent&) {}
void MonitorFrm::WxChoice4Selected0(wxCommandEvent&) {}
void MonitorFrm::WxChoice2Selected(wxCommandEvent&) {}
void MonitorFrm::WxSpinCtrl1Updated(wxSpinEvent&) {}
// Choosing a port opens nothing until "CONECTA"; its whole name goes to the tip.
void MonitorFrm::WxChoice1Selected(wxCommandEvent&) { AtualizaDicaPorta(); }
void MonitorFrm::WxPanel1UpdateUI(wxUpdateUIEvent&) {}

bool MonitorFrm::SendIdleEvents(wxIdleEvent& event) {
  if (!CadenciaOciosa.Vence()) return false;
  return wxFrame::SendIdleEvents(event);
}

// ---------------------------------------------------------------- firmware update

wxFileDialog* MonitorFrm::DialogoPacote() {
  if (WxOpenFileDialog1 == nullptr) {
    WxOpenFileDialog1 = new wxFileDialog(this, wxT("Escolher pacote de firmware"), wxEmptyString,
                                         wxEmptyString, wxT("*.zqx"), wxFD_OPEN,
                                         wxDefaultPosition, wxDefaultSize, wxT("filedlg"));
  }
  return WxOpenFileDialog1;
}

bool MonitorFrm::CarregaPacote(SequenciaAtualizacao::Entrada entrada) {
  SequenciaAtualizacao::AnunciaCarga();
  wxFileDialog* dialogo = DialogoPacote();
  if (dialogo->ShowModal() != wxID_OK) return false;
  wxString recusa;
  if (Controlador->CarregaPacote(dialogo->GetPath(), &recusa) != AtualizacaoFirmware::PACOTE_OK) {
    Acoes->AtualizacaoRecusada(PortaEscolhida(), dialogo->GetPath(),
                               entrada == SequenciaAtualizacao::ENTRADA_CABECALHO, recusa);
    CallAfter(&MonitorFrm::GravaHistorico);
    wxMessageBox(recusa, TITULO_BOOTLOADER, wxOK);
    return false;
  }
  WxGauge1->SetRange(Controlador->FaixaGauge());
  return true;
}

void MonitorFrm::IniciaAtualizacao(SequenciaAtualizacao::Entrada entrada) {
  // A second update would replace the running line group and leave the device
  // half-flashed.
  if (Controlador->AtualizandoFirmware()) {
    RegistraLinha(wxString::FromUTF8(
        "[MonitorFrm::IniciaAtualizacao]Atualização de firmware em andamento: nada enviado"));
    return;
  }
  if (!CarregaPacote(entrada)) return;
  ComecaAtualizacao(entrada);
}

void MonitorFrm::ComecaAtualizacao(SequenciaAtualizacao::Entrada entrada) {
  ControladorEnlace::Efeito inicio = Controlador->IniciaAtualizacao(entrada);
  Acoes->Atualizacao(PortaEscolhida(), DialogoPacote()->GetPath(), Controlador->Pacote(),
                     entrada == SequenciaAtualizacao::ENTRADA_CABECALHO,
                     Controlador->AssinaturaPacote()->ChaveConfirmada());
  Aplica(std::move(inicio));
}

void MonitorFrm::GravaHistorico() {
  const std::string aviso = Acoes->Grava();
  if (!aviso.empty()) MostraAviso(wxString::FromUTF8(aviso.c_str()));
}

void MonitorFrm::MenuHistoricoClick(wxCommandEvent&) {
  const wxString titulo = wxString::FromUTF8("Histórico");
  const std::string serie = Acoes->Serie();
  if (serie.empty()) {
    wxMessageBox(wxString::FromUTF8("Conecte o Nobreak: o histórico é o do aparelho conectado, "
                                    "pelo seu número de série."),
                 titulo, wxOK, this);
    return;
  }
  FiltroHistorico filtro;
  filtro.serie = serie;
  filtro.maisNovasPrimeiro = true;
  filtro.limite = HistoricoDlg::LIMITE;
  std::vector<AcaoHistorico> acoes;
  std::string aviso, erro;
  if (ConsultaHistorico::Lista(HistoricoEstacao->Onde(), filtro, &acoes, &aviso, &erro) !=
      ConsultaHistorico::CONSULTA_OK) {
    RegistraLinha("[MonitorFrm::MenuHistoricoClick]", wxString::FromUTF8(erro.c_str()));
    wxMessageBox(wxString::FromUTF8(("Não foi possível ler o histórico: " + erro).c_str()), titulo,
                 wxOK | wxICON_ERROR, this);
    return;
  }
  HistoricoDlg dialogo(this, wxString::FromUTF8(serie.c_str()), acoes,
                       wxString::FromUTF8(aviso.c_str()));
  dialogo.ShowModal();
}

void MonitorFrm::WxButton13Click2(wxCommandEvent&) {
  IniciaAtualizacao(SequenciaAtualizacao::ENTRADA_HABILITA);
}

void MonitorFrm::WxButton14Click1(wxCommandEvent&) {
  // For a device whose bootloader already runs: no check, no enable request,
  // and the buttons stay as they are.
  IniciaAtualizacao(SequenciaAtualizacao::ENTRADA_CABECALHO);
}

ControladorEnlace::ResultadoEnvio MonitorFrm::EnviaAjuste(AcoesAjuste::Acao acao,
                                                          const AcoesAjuste::Valor& valor) {
  ControladorEnlace::Envio envio = Controlador->EnviaAjuste(acao, valor);
  switch (envio.resultado) {
    case ControladorEnlace::ENVIO_EM_ATUALIZACAO:
      // The serial box, and after "ATUALIZAR FIRMWARE" every setting button,
      // stay enabled during an update.
      RegistraLinha(wxString::FromUTF8(
          "[MonitorFrm::EnviaAjuste]Atualização de firmware em andamento: nada enviado"));
      break;
    case ControladorEnlace::ENVIO_SEM_CONEXAO:
      // Only the serial box (always enabled) gets here in normal use.
      RegistraLinha("[MonitorFrm::EnviaAjuste]Sem conexão: nada enviado");
      break;
    case ControladorEnlace::ENVIO_FEITO:
      Acoes->Ajuste(PortaEscolhida(), acao, valor);
      Aplica(std::move(envio.efeito));
      break;
    case ControladorEnlace::ENVIO_FORA_DA_FAIXA:
      // Logged by the controller; the spinners go up to 1000, a byte does not.
      wxMessageBox(envio.recusa, AcoesAjuste::Titulo(AcoesAjuste::Da(acao)),
                   wxOK | wxICON_WARNING, this);
      break;
    case ControladorEnlace::ENVIO_SEM_QUADRO: break;
  }
  return envio.resultado;
}

// ---------------------------------------------------------------- settings profiles

namespace {

const wchar_t* const TITULO_PERFIL = L"Perfil de ajustes";

// A sentence of the core ("o perfil ...") as a box starts it.
wxString Frase(wxString texto) {
  if (!texto.empty()) texto[0] = wxToupper(texto[0]);
  return texto;
}

}  // namespace

const RegistroStatus* MonitorFrm::RegistroParaPerfil() {
  if (PerfilEmCurso) {
    RegistraLinha("[MonitorFrm::RegistroParaPerfil]Perfil em aplicação: nada feito");
    return nullptr;
  }
  const RegistroStatus* registro =
      Controlador->Conectado() ? Controlador->UltimoRegistro() : nullptr;
  if (registro == nullptr) {
    wxMessageBox(wxString::FromUTF8("Conecte o Nobreak: o perfil é o dos ajustes do aparelho "
                                    "conectado."),
                 TITULO_PERFIL, wxOK, this);
  }
  return registro;
}

void MonitorFrm::MenuSalvarClick(wxCommandEvent&) {
  const RegistroStatus* registro = RegistroParaPerfil();
  if (registro == nullptr) return;
  // Taken now: the timers tick inside the dialog, and the record may change.
  const PerfilAjustes perfil = PerfilAjustes::DoRegistro(*registro);
  wxFileDialog dialogo(this, wxT("Salvar perfil de ajustes"), wxEmptyString, wxEmptyString,
                       PerfilAjustes::FILTRO, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialogo.ShowModal() != wxID_OK) return;
  wxFileName arquivo(dialogo.GetPath());
  if (!arquivo.HasExt()) arquivo.SetExt(wxFileName(PerfilAjustes::FILTRO).GetExt());
  wxString falha;
  if (!perfil.Salva(arquivo.GetFullPath(), &falha)) {
    RegistraLinha("[MonitorFrm::MenuSalvarClick]", falha);
    wxMessageBox(falha, TITULO_PERFIL, wxOK | wxICON_ERROR, this);
    return;
  }
  RegistraLinha("[MonitorFrm::MenuSalvarClick]Perfil salvo em ", arquivo.GetFullPath());
}

void MonitorFrm::MenuCarregarClick(wxCommandEvent&) {
  if (RegistroParaPerfil() == nullptr) return;
  wxFileDialog dialogo(this, wxT("Escolher perfil de ajustes"), wxEmptyString, wxEmptyString,
                       PerfilAjustes::FILTRO, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialogo.ShowModal() != wxID_OK) return;
  PerfilAjustes perfil;
  wxString recusa;
  if (!PerfilAjustes::Le(dialogo.GetPath(), &perfil, &recusa)) {
    RegistraLinha("[MonitorFrm::MenuCarregarClick]", recusa);
    wxMessageBox(Frase(recusa) + wxString::FromUTF8("; nada foi enviado."), TITULO_PERFIL,
                 wxOK | wxICON_WARNING, this);
    return;
  }
  // The record as it is after the dialog; the link may have closed meanwhile.
  const RegistroStatus* registro = RegistroParaPerfil();
  if (registro == nullptr) return;
  auto aplicacao = std::make_unique<AplicacaoPerfil>(perfil, *registro);
  if (aplicacao->NadaAMudar()) {
    wxMessageBox(wxString::FromUTF8("O aparelho conectado já tem os ajustes do perfil ") +
                     dialogo.GetPath() + ".",
                 TITULO_PERFIL, wxOK, this);
    return;
  }
  if (wxMessageBox(aplicacao->Confirmacao(dialogo.GetPath()), TITULO_PERFIL,
                   wxYES_NO | wxICON_QUESTION, this) != wxYES) {
    return;
  }
  PerfilEmCurso = std::move(aplicacao);
  EnviaPerfil();
}

void MonitorFrm::EnviaPerfil() {
  while (const AplicacaoPerfil::Mudanca* m = PerfilEmCurso->Proxima()) {
    if (EnviaAjuste(m->ajuste.Acao(), m->ajuste.Valor()) == ControladorEnlace::ENVIO_FEITO) return;
    PerfilEmCurso->Resposta(nullptr);
  }
  // Done before the box: the timers tick inside it.
  const std::unique_ptr<AplicacaoPerfil> feito = std::move(PerfilEmCurso);
  wxMessageBox(feito->Resumo(), TITULO_PERFIL,
               wxOK | (feito->AlgumaRecusa() ? wxICON_WARNING : wxICON_INFORMATION), this);
}

void MonitorFrm::AvancaPerfil(const ControladorEnlace::Efeito& efeito) {
  PerfilEmCurso->Resposta(efeito.passou && efeito.registro ? &*efeito.registro : nullptr);
  EnviaPerfil();
}
