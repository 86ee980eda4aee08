#include "MonitorFrm.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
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
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/tglbtn.h>

#include "AvisosJanela.h"
#include "BootLoaderDlg.h"
#include "CaixaLog.h"
#include "Exibicao.h"
#include "HistoricoDlg.h"
#include "Medicoes.h"
#include "PerfilAjustes.h"
#include "ProducaoFrm.h"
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
  EVT_MENU(ID_MNU_RECEITA, MonitorFrm::MenuReceitaClick)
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
      Painel(new PainelMonitor(*this, std::make_unique<Historico>(Historico::Resolve(std::string()),
                                                                  "zqx-monitor"))) {
  CreateGUIControls();
  AtualizaPortas();
  CaixaDoLog.reset(new CaixaLog(WxMemo1));
  LogMaster = new Log("ZQXLog.txt", CaixaDoLog.get());
  // The log is the technician's evidence: a file that could not be made is
  // said where the technician looks, not only in the box.
  if (!LogMaster->FalhaArquivo().empty()) MostraAviso(LogMaster->FalhaArquivo());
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
  // A station window closes its ports, and logs, before the log goes: its
  // own destruction as this window's child would come after it.
  std::vector<wxWindow*> estacoes;
  for (wxWindow* filha : GetChildren()) {
    if (dynamic_cast<ProducaoFrm*>(filha) != nullptr) estacoes.push_back(filha);
  }
  for (wxWindow* estacao : estacoes) delete estacao;
  Painel.reset();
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
  wxMenu* producao = new wxMenu();
  producao->Append(ID_MNU_RECEITA, wxT("Abrir receita..."));
  WxMenuBar1->Append(producao, wxString::FromUTF8("Produção"));
  SetMenuBar(WxMenuBar1);
}

void MonitorFrm::AdicionaPortas(const wxArrayString& portas) {
  if (portas.empty()) return;
  Portas.Fixa(portas);
  AtualizaPortas();
  SelecionaPorta(portas[0]);
}

void MonitorFrm::DetectaPortasCom(PortasDisponiveis::Detector detector) {
  Portas.UsaDetector(std::move(detector));
  AtualizaPortas();
}

void MonitorFrm::AtualizaPortas() {
  const wxArrayString portas = Portas.Lista();
  if (portas == NomesPortas && WxChoice1->GetCount() == portas.size() + 1) return;
  const wxString escolhida = PortaEscolhida();
  NomesPortas = portas;
  // The room for the text: the choice less its drop-down arrow and padding.
  const int largura = WxChoice1->GetClientSize().x - 2 * WxChoice1->GetCharHeight();
  const auto mede = [this](const wxString& t) { return WxChoice1->GetTextExtent(t).x; };
  WxChoice1->Set(AvisosJanela::AjustaDistintos(portas, largura, mede));
  WxChoice1->Append(PortasDisponiveis::ItemRede());
  SelecionaPorta(escolhida);
}

wxString MonitorFrm::PortaEscolhida() const {
  const int escolhida = WxChoice1->GetSelection();
  if (escolhida == wxNOT_FOUND || escolhida >= static_cast<int>(NomesPortas.size())) return {};
  return NomesPortas[escolhida];
}

void MonitorFrm::SelecionaPorta(const wxString& nome) {
  WxChoice1->SetSelection(nome.empty() ? wxNOT_FOUND : NomesPortas.Index(nome));
  PortaAnterior = nome;
  AtualizaDicaPorta();
}

void MonitorFrm::PedePortaRede() {
  const wxString anterior = PortaAnterior;
  wxString texto = wxT("rfc2217://");
  for (;;) {
    wxTextEntryDialog pedido(this, PortasDisponiveis::PedidoRede(), PortasDisponiveis::TituloRede(),
                             texto);
    if (pedido.ShowModal() != wxID_OK) break;
    texto = pedido.GetValue();
    wxString recusa;
    const wxString nome = Portas.AcrescentaRede(texto, &recusa);
    if (!nome.empty()) {
      EscolhePorta(nome);
      return;
    }
    Informa(recusa, PortasDisponiveis::TituloRede(), Tom::ERRO);
  }
  EscolhePorta(anterior);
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
  for (int id : ControlesAjuste::BotoesHabilitacao()) FindWindow(id)->Enable(habilita);
}

void MonitorFrm::HabilitaLimiares() {
  for (int id : ControlesAjuste::Limiares()) FindWindow(id)->Enable();
}

void MonitorFrm::FaixaGauge(int faixa) { WxGauge1->SetRange(faixa); }

void MonitorFrm::MostraGauge(int valor) { WxGauge1->SetValue(valor); }

void MonitorFrm::MostraConectado(bool conectado) {
  WxButton1->SetLabel(conectado ? TEXTO_DESCONECTA : TEXTO_CONECTA);
  WxChoice1->Enable(!conectado);
  if (!conectado) AtualizaPortas();
}

void MonitorFrm::EscolhePorta(const wxString& porta) {
  AtualizaPortas();
  SelecionaPorta(porta);
}

void MonitorFrm::LePortas() { AtualizaPortas(); }

void MonitorFrm::EsvaziaNumeroSerie() { WxEdit4->Clear(); }

void MonitorFrm::Informa(const wxString& texto, const wxString& titulo, Tom tom) {
  long icone = 0;
  switch (tom) {
    case Tom::INFORMACAO: icone = wxICON_INFORMATION; break;
    case Tom::AVISO: icone = wxICON_WARNING; break;
    case Tom::ERRO: icone = wxICON_ERROR; break;
    case Tom::SIMPLES: break;
  }
  wxMessageBox(texto, titulo, wxOK | icone, this);
}

bool MonitorFrm::Pergunta(const wxString& texto, const wxString& titulo) {
  return wxMessageBox(texto, titulo, wxYES_NO | wxICON_QUESTION, this) == wxYES;
}

wxString MonitorFrm::EscolheArquivo(Arquivo qual) {
  if (qual == Arquivo::PACOTE) {
    wxFileDialog* dialogo = DialogoPacote();
    return dialogo->ShowModal() == wxID_OK ? dialogo->GetPath() : wxString();
  }
  const bool salva = qual == Arquivo::PERFIL_SALVAR;
  wxFileDialog dialogo(this, salva ? wxT("Salvar perfil de ajustes") : wxT("Escolher perfil de ajustes"),
                       wxEmptyString, wxEmptyString, PerfilAjustes::FILTRO,
                       salva ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  return dialogo.ShowModal() == wxID_OK ? dialogo.GetPath() : wxString();
}

void MonitorFrm::MostraHistorico(const wxString& serie, const std::vector<AcaoHistorico>& acoes,
                                 const wxString& aviso) {
  HistoricoDlg dialogo(this, serie, acoes, aviso);
  dialogo.ShowModal();
}

void MonitorFrm::Fecha() { Destroy(); }

void MonitorFrm::Depois(std::function<void()> tarefa) { CallAfter(std::move(tarefa)); }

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
    const ControlesAjuste::Linha& c = ControlesAjuste::Da(l.acao);
    if (l.textoRegistro != nullptr) Exibicao::Rotulo(PorId<wxStaticText>(c.mostrador), L"---");
    if (l.tipo == AcoesAjuste::LIMIAR) {
      // Empty and closed until a device answers: a 0 would pass for its value.
      MostraLimiar(c, wxEmptyString);
      FindWindow(c.mostrador)->Disable();
    }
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
    const ControlesAjuste::Linha& c = ControlesAjuste::Da(l.acao);
    if (l.textoRegistro != nullptr) {
      Exibicao::Rotulo(PorId<wxStaticText>(c.mostrador), (registro.*(l.textoRegistro))());
    }
    if (l.tipo == AcoesAjuste::LIMIAR) {
      MostraLimiar(c, wxString::Format(L"%d", registro.Limiar(l.indicador)));
      FindWindow(c.mostrador)->Enable();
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


// Closing during an update asks first, and closes once the update has stopped;
// a close that cannot be refused goes at once.
void MonitorFrm::OnClose(wxCloseEvent& event) {
  if (Painel->PedeFechamento(event.CanVeto())) {
    Destroy();
  } else {
    event.Veto();
  }
}

void MonitorFrm::MenuSairClick(wxCommandEvent&) { Close(); }

void MonitorFrm::MenuCriarClick(wxCommandEvent&) {
  // The dialog destroys itself when it closes.
  BootLoaderDlg* dialogo = new BootLoaderDlg(this, 1, wxT("BootLoader"), wxDefaultPosition,
                                             wxDefaultSize, BootLoaderDlg::ESTILO);
  dialogo->RegistraEm(&Painel->HistoricoEstacao());
  dialogo->ShowModal();
}

void MonitorFrm::MenuGravarClick(wxCommandEvent&) { Painel->Grava(); }

void MonitorFrm::MenuHistoricoClick(wxCommandEvent&) { Painel->MostraHistorico(); }

void MonitorFrm::MenuReceitaClick(wxCommandEvent&) {
  ProducaoFrm::Abre(this, NomesPortas, Painel->HistoricoEstacao().Onde());
}

void MonitorFrm::MenuSalvarClick(wxCommandEvent&) { Painel->SalvaPerfil(); }

void MonitorFrm::MenuCarregarClick(wxCommandEvent&) { Painel->CarregaPerfil(); }

void MonitorFrm::WxTimer2Timer(wxTimerEvent&) { Painel->Sonda(); }

#ifdef __WXMSW__
WXLRESULT MonitorFrm::MSWWindowProc(WXUINT mensagem, WXWPARAM wParam, WXLPARAM lParam) {
  if (mensagem == WM_DEVICECHANGE &&
      AvisoDispositivos::MudaPortas(static_cast<std::uintptr_t>(wParam),
                                    static_cast<std::intptr_t>(lParam))) {
    Portas.DispositivosMudaram();
    Painel->DispositivosMudaram();
  }
  return wxFrame::MSWWindowProc(mensagem, wParam, lParam);
}
#endif

void MonitorFrm::WxTimer3Timer(wxTimerEvent&) { Painel->Segundo(); }

void MonitorFrm::WxTimer1Timer(wxTimerEvent&) { Painel->Passo(); }

void MonitorFrm::WxButton1Click(wxCommandEvent&) {
  const wxString porta = PortaEscolhida();
  Painel->AlternaConexao(porta, Portas.Registro(porta));
}

void MonitorFrm::WxButton13Click2(wxCommandEvent&) {
  Painel->Atualiza(SequenciaAtualizacao::ENTRADA_HABILITA);
}

void MonitorFrm::WxButton14Click1(wxCommandEvent&) {
  // For a device whose bootloader already runs: no check, no enable request,
  // and the buttons stay as they are.
  Painel->Atualiza(SequenciaAtualizacao::ENTRADA_CABECALHO);
}

void MonitorFrm::LigaAjustes() {
  for (const AcoesAjuste::Linha& l : AcoesAjuste::Todas()) {
    const ControlesAjuste::Linha& c = ControlesAjuste::Da(l.acao);
    if (l.tipo == AcoesAjuste::LIMIAR) SegueLimiar(PorId<wxSpinCtrl>(c.controle));
    if (c.disparo == ControlesAjuste::CLIQUE) {
      Bind(wxEVT_BUTTON, &MonitorFrm::AjusteDisparado, this, c.botao);
    } else if (c.disparo == ControlesAjuste::ALTERNANCIA) {
      // A toggle sends on every click, pressing or releasing; its state means nothing.
      Bind(wxEVT_TOGGLEBUTTON, &MonitorFrm::AjusteDisparado, this, c.botao);
    }
  }
}

void MonitorFrm::SegueLimiar(wxSpinCtrl* giro) {
  EntradaDigitada* entrada = &EntradasLimiar[giro->GetId()];
  // Each key changes the text as the toolkit handles it, before the next pass
  // of the event loop: the action ends there.
  const auto termina = [this, entrada] { CallAfter([entrada] { entrada->Para(); }); };
  giro->Bind(wxEVT_KEY_DOWN, [entrada](wxKeyEvent& event) {
    // Enter and Tab have the box rewrite its text at once, and that is not
    // the technician's.
    switch (event.GetKeyCode()) {
      case WXK_RETURN: case WXK_NUMPAD_ENTER: case WXK_TAB: case WXK_ESCAPE: entrada->Para(); break;
      default: break;
    }
    event.Skip();
  });
  giro->Bind(wxEVT_CHAR, [entrada, termina](wxKeyEvent& event) {
    event.Skip();
    const wxChar c = event.GetUnicodeKey();
    switch (event.GetKeyCode()) {
      case WXK_BACK: case WXK_DELETE: case WXK_UP: case WXK_DOWN: case WXK_PAGEUP:
      case WXK_PAGEDOWN:
        entrada->Age();
        termina();
        return;
      default: break;
    }
    // The keys that only move the cursor change no text.
    if (c == WXK_NONE || c == WXK_RETURN || c == WXK_TAB || c == WXK_ESCAPE) return;
    // The box keeps digits and a sign: anything else printable is lost there
    // and kept here. Ctrl+V and its kin edit the text.
    if (c >= 32 && !wxIsdigit(c) && c != '-' && c != '+') {
      entrada->Descartado(wxString(c).utf8_string());
    } else {
      entrada->Age();
    }
    termina();
  });
  // The arrows and the wheel change the value while the mouse acts on the box.
  giro->Bind(wxEVT_LEFT_DOWN, [entrada](wxMouseEvent& event) {
    entrada->Age();
    event.Skip();
  });
  giro->Bind(wxEVT_LEFT_UP, [termina](wxMouseEvent& event) {
    termina();
    event.Skip();
  });
  giro->Bind(wxEVT_MOUSEWHEEL, [entrada, termina](wxMouseEvent& event) {
    entrada->Age();
    termina();
    event.Skip();
  });
  giro->Bind(wxEVT_TEXT, [giro, entrada](wxCommandEvent& event) {
    entrada->Muda(giro->GetTextValue().utf8_string());
    event.Skip();
  });
}

void MonitorFrm::MostraLimiar(const ControlesAjuste::Linha& linha, const wxString& texto) {
  PorId<wxSpinCtrl>(linha.mostrador)->SetValue(texto);
  EntradasLimiar[linha.controle].Mostra(texto.utf8_string());
}


void MonitorFrm::AjusteDisparado(wxCommandEvent& event) {
  const ControlesAjuste::Linha& linha = *ControlesAjuste::DoBotao(event.GetId());
  Painel->Ajusta(linha.acao, ValorDe(linha));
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

AcoesAjuste::Valor MonitorFrm::ValorDe(const ControlesAjuste::Linha& linha) {
  switch (AcoesAjuste::Da(linha.acao).tipo) {
    case AcoesAjuste::CHAVE:
    case AcoesAjuste::REDE: return PorId<wxChoice>(linha.controle)->GetStringSelection();
    // The box may show a number the technician never typed.
    case AcoesAjuste::LIMIAR: return wxString::FromUTF8(EntradasLimiar[linha.controle].Texto());
    case AcoesAjuste::TENSAO:
    case AcoesAjuste::SERIE: return PorId<wxTextCtrl>(linha.controle)->GetValue();
    case AcoesAjuste::NENHUM: break;
  }
  return {};
}

void MonitorFrm::WxEdit4Enter1(wxCommandEvent&) { Painel->NumeroSerie(WxEdit4->GetValue()); }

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
// Choosing a port opens nothing until "CONECTA"; its whole name goes to the
// tip. The last item asks for a network port, which is then the one chosen.
void MonitorFrm::WxChoice1Selected(wxCommandEvent&) {
  if (WxChoice1->GetSelection() == static_cast<int>(NomesPortas.size())) {
    PedePortaRede();
    return;
  }
  PortaAnterior = PortaEscolhida();
  AtualizaDicaPorta();
}
void MonitorFrm::WxPanel1UpdateUI(wxUpdateUIEvent&) {}

bool MonitorFrm::SendIdleEvents(wxIdleEvent& event) {
  if (!CadenciaOciosa.Vence()) return false;
  return wxFrame::SendIdleEvents(event);
}

wxFileDialog* MonitorFrm::DialogoPacote() {
  if (WxOpenFileDialog1 == nullptr) {
    WxOpenFileDialog1 = new wxFileDialog(this, wxT("Escolher pacote de firmware"), wxEmptyString,
                                         wxEmptyString, wxT("*.zqx"), wxFD_OPEN,
                                         wxDefaultPosition, wxDefaultSize, wxT("filedlg"));
  }
  return WxOpenFileDialog1;
}
