/*
 * Runs the production-line window: recipe name and hash, start and stop buttons, a grid with one
 * box per port, and a red warning line. Button, timer and close events go straight to painel,
 * which holds a reference to the window and is answered through the dialogs and Mostra methods
 * below. MostraPostos has to run before MostraEstado or MostraContagem, because it fills the three
 * parallel vectors they index by station. MostraRodando starts and stops the timer whose ticks
 * step painel.
 */
#include "ProducaoFrm.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "LinhaProducao.h"

namespace {

// Decodes accented literals as UTF-8 whatever the locale; plain ASCII texts use wxT directly.
wxString Utf8(const char* texto) { return wxString::FromUTF8(texto); }

}  // namespace

wxBEGIN_EVENT_TABLE(ProducaoFrm, wxFrame)
  EVT_CLOSE(ProducaoFrm::OnClose)
  EVT_BUTTON(ID_BOTAO_INICIAR, ProducaoFrm::IniciarClick)
  EVT_BUTTON(ID_BOTAO_PARAR, ProducaoFrm::PararClick)
  EVT_TIMER(ID_TIMER_PASSO, ProducaoFrm::PassoTimer)
wxEND_EVENT_TABLE()

ProducaoFrm* ProducaoFrm::Abre(wxWindow* pai, const wxArrayString& portas,
                               const Historico::Destino& destino) {
  // The frame starts hidden and is shown only once painel.Abre succeeds. Otherwise it is destroyed
  // and the caller gets nullptr.
  ProducaoFrm* janela = new ProducaoFrm(pai, destino);
  if (!janela->painel.Abre(portas)) {
    janela->Destroy();
    return nullptr;
  }
  janela->Show();
  return janela;
}

// The timer is owned by this frame under ID_TIMER_PASSO, which is how its ticks reach PassoTimer
// through the event table. The grid stays empty until MostraPostos.
ProducaoFrm::ProducaoFrm(wxWindow* pai, const Historico::Destino& destino)
    : wxFrame(pai, wxID_ANY, Utf8("Linha de produção")),
      relogio(this, ID_TIMER_PASSO),
      ritmo(&relogio),
      painel(*this, destino) {
  painelJanela = new wxPanel(this);
  wxBoxSizer* coluna = new wxBoxSizer(wxVERTICAL);
  textoReceita = new wxStaticText(painelJanela, ID_TEXTO_RECEITA, wxString());
  wxFont grande = textoReceita->GetFont();
  grande.MakeBold().Scale(1.3f);
  textoReceita->SetFont(grande);
  textoHash = new wxStaticText(painelJanela, ID_TEXTO_HASH, wxString());
  coluna->Add(textoReceita, 0, wxALL, FromDIP(8));
  coluna->Add(textoHash, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
  wxBoxSizer* botoes = new wxBoxSizer(wxHORIZONTAL);
  botaoIniciar = new wxButton(painelJanela, ID_BOTAO_INICIAR, wxT("Iniciar"));
  botaoParar = new wxButton(painelJanela, ID_BOTAO_PARAR, wxT("Parar"));
  botoes->Add(botaoIniciar, 0, wxRIGHT, FromDIP(8));
  botoes->Add(botaoParar, 0);
  coluna->Add(botoes, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
  grade = new wxGridSizer(POSTOS_POR_LINHA, FromDIP(wxSize(8, 8)));
  coluna->Add(grade, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
  textoAviso = new wxStaticText(painelJanela, ID_TEXTO_AVISO, wxString());
  textoAviso->SetForegroundColour(*wxRED);
  coluna->Add(textoAviso, 0, wxEXPAND | wxALL, FromDIP(8));
  painelJanela->SetSizer(coluna);
}

// The body runs before the members are destroyed, so the ticking ends while relogio still exists.
ProducaoFrm::~ProducaoFrm() { ritmo.Para(); }

// ---------------------------------------------------------------- VistaProducao

wxString ProducaoFrm::EscolheReceita() {
  // Parented to the window's parent, since this frame is hidden until Abre has finished.
  // Cancelling gives an empty path.
  wxFileDialog dialogo(GetParent(), Utf8("Abrir receita de produção"), wxString(), wxString(),
                       wxT("*.zqxreceita"),
                       wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  return dialogo.ShowModal() == wxID_OK ? dialogo.GetPath() : wxString();
}

// The selections are indices into portas. Cancelling and accepting with nothing ticked both return
// an empty array, so the caller can't tell them apart.
wxArrayString ProducaoFrm::EscolhePortas(const wxArrayString& portas) {
  wxMultiChoiceDialog dialogo(GetParent(), Utf8("Portas da linha de produção"), Utf8("Portas"),
                              portas);
  wxArrayString escolhidas;
  if (dialogo.ShowModal() != wxID_OK) return escolhidas;
  for (int i : dialogo.GetSelections()) escolhidas.Add(portas[i]);
  return escolhidas;
}

void ProducaoFrm::MostraReceita(const wxString& nome, const wxString& sha256) {
  textoReceita->SetLabel(nome);
  textoHash->SetLabel(wxT("SHA-256 ") + sha256);
}

// Call it once: it appends to the grid and the vectors without clearing them, and the position in
// portas becomes the station number.
void ProducaoFrm::MostraPostos(const wxArrayString& portas) {
  for (size_t i = 0; i < portas.size(); ++i) {
    // Station 0 keeps the plain ids; station 2 gets each of them plus 2 * PASSO_IDS.
    const int base = static_cast<int>(PASSO_IDS * i);
    wxStaticBoxSizer* caixa = new wxStaticBoxSizer(wxVERTICAL, painelJanela, portas[i]);
    wxStaticText* estado = new wxStaticText(caixa->GetStaticBox(), ID_ESTADO_POSTO + base,
                                            wxString(), wxDefaultPosition, wxDefaultSize,
                                            wxST_NO_AUTORESIZE);
    // The font is set before measuring because GetTextExtent uses the control's current font, and
    // the enlarged bold text is wider.
    wxFont grande = estado->GetFont();
    grande.MakeBold().Scale(1.3f);
    estado->SetFont(grande);
    // As wide as the widest state, so that none is ever cut.
    int largura = 0;
    for (const wxString& e : PainelProducao::Estados()) {
      largura = std::max(largura, estado->GetTextExtent(e).x);
    }
    estado->SetMinSize(wxSize(largura, -1));
    wxStaticText* detalhe = new wxStaticText(caixa->GetStaticBox(), ID_DETALHE_POSTO + base,
                                             wxString(), wxDefaultPosition,
                                             wxSize(largura, -1));
    wxStaticText* contagem =
        new wxStaticText(caixa->GetStaticBox(), ID_CONTAGEM_POSTO + base, wxString());
    caixa->Add(estado, 0, wxEXPAND | wxALL, FromDIP(4));
    caixa->Add(detalhe, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(4));
    caixa->Add(contagem, 0, wxALL, FromDIP(4));
    grade->Add(caixa, 1, wxEXPAND);
    estados.push_back(estado);
    detalhes.push_back(detalhe);
    contagens.push_back(contagem);
  }
  // The boxes were added after construction, so the frame is fitted to them here and can't be made
  // smaller than they need.
  painelJanela->GetSizer()->SetSizeHints(this);
}

// posto is not range-checked; it must be below the number of ports given to MostraPostos.
void ProducaoFrm::MostraEstado(size_t posto, const wxString& estado, const wxString& detalhe) {
  estados[posto]->SetLabel(estado);
  detalhes[posto]->SetLabel(detalhe);
  detalhes[posto]->Wrap(detalhes[posto]->GetSize().x);
  painelJanela->Layout();
}

void ProducaoFrm::MostraContagem(size_t posto, int aprovadas, int reprovadas) {
  contagens[posto]->SetLabel(
      wxString::Format(wxT("Aprovados: %d   Reprovados: %d"), aprovadas, reprovadas));
}

// Exactly one of the two buttons is enabled at a time, and the timer follows the same flag.
void ProducaoFrm::MostraRodando(bool rodando) {
  botaoIniciar->Enable(!rodando);
  botaoParar->Enable(rodando);
  if (rodando) {
    ritmo.Inicia(LinhaProducao::PERIODO_MS);
  } else {
    ritmo.Para();
  }
}

void ProducaoFrm::MostraAviso(const wxString& texto) { textoAviso->SetLabel(texto); }

// A hidden frame is a poor owner for a message box, so until this one is shown the parent window
// is used.
void ProducaoFrm::Informa(const wxString& texto, const wxString& titulo) {
  wxMessageBox(texto, titulo, wxOK | wxICON_ERROR, IsShown() ? this : GetParent());
}

// Destroy defers the deletion of a frame to the event loop, so code still running in its handlers
// can return first.
void ProducaoFrm::Fecha() { Destroy(); }

// Queued for the event loop: tarefa runs after the current handler returns, not inside this call.
void ProducaoFrm::Depois(std::function<void()> tarefa) { CallAfter(std::move(tarefa)); }

// ---------------------------------------------------------------- events

void ProducaoFrm::IniciarClick(wxCommandEvent&) { painel.Inicia(); }

void ProducaoFrm::PararClick(wxCommandEvent&) { painel.Para(); }

void ProducaoFrm::PassoTimer(wxTimerEvent&) { painel.Passo(); }

// painel is asked first even when the close can't be vetoed. A refusal keeps the window open only
// if a veto is allowed; otherwise the frame is destroyed here, since handling the event replaces
// the default close.
void ProducaoFrm::OnClose(wxCloseEvent& event) {
  if (painel.PedeFechamento() || !event.CanVeto()) {
    Destroy();
  } else {
    event.Veto();
  }
}
