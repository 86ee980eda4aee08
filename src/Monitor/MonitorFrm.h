// The main window: the port selector, the manufacturer data, the factory
// settings, the live measurements with the supply diagram, the progress gauge
// and the log box, on one fixed-size panel. It is the view of the window-free
// presenter PainelMonitor, which decides everything: the window lays out its
// controls, turns their events into the presenter's verbs (reading what the
// technician typed) and shows what the presenter asks through VistaMonitor.
// Three timers drive it: WxTimer1 (5 ms) steps the link; WxTimer2 (5 s) asks
// for the measurement poll (or the query, until the device answers); WxTimer3
// (1 s) watches the open port, or reads the machine's serial ports again while
// disconnected.
#ifndef ZQX_MONITORFRM_H
#define ZQX_MONITORFRM_H

#include <map>
#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/string.h>

#include "AcoesAjuste.h"
#include "Cadencia.h"
#include "ControlesAjuste.h"
#include "EntradaDigitada.h"
#include "IdentificadoresMonitor.h"
#include "ResolucaoRelogio.h"
#include "PortasDisponiveis.h"
#include "PainelMonitor.h"
#include "VistaMonitor.h"

class CaixaLog;
class RitmoPreciso;
class wxButton;
class wxChoice;
class wxCloseEvent;
class wxFileDialog;
class wxGauge;
class wxMenuBar;
class wxPanel;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticBitmap;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class wxTimer;
class wxTimerEvent;
class wxToggleButton;
class wxUpdateUIEvent;

class MonitorFrm : public wxFrame, public IdentificadoresMonitor, private VistaMonitor {
 public:
  // The shortest time between two idle passes over the controls, in ms.
  static constexpr int INTERVALO_OCIOSO_MS = 50;
  // Title bar style: fixed size, no maximise box.
  static const long ESTILO = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX;

  // Kinds of control in the layout.
  enum Tipo { CAIXA, BOTAO, ALTERNA, ESCOLHA, GIRO, ROTULO, TEXTO, MEDIDOR, IMAGEM };

  // One row of the control layout: CreateGUIControls builds every group box and
  // control from these rows, in order (the order is the tab order).
  struct Controle {
    // Creates the control on the window's panel, stores it in its member and
    // applies the row's initial state.
    void (*instala)(MonitorFrm& janela, const Controle& linha);
    // Member name; also the control's window name unless `nome` is set.
    const char* membro;
    int id;
    // Label or initial text; for a choice, its items separated by '|'.
    const wchar_t* rotulo;
    int x, y, largura, altura;  // -1: the toolkit's default size
    // Id of the group box whose rectangle holds the control; 0 for none.
    int caixa;
    long estilo;
    unsigned estado;  // OCULTO | DESABILITADO | ... (below)
    const char* nome;  // window name when it differs from the member name
  };
  // Bits of Controle::estado.
  static const unsigned OCULTO = 1, DESABILITADO = 2, NEGRITO = 4, PRETO = 8, FONTE12 = 16,
                        VERMELHO = 32;
  // The layout (MonitorFrmLayout.cpp), boxes first, then the controls in
  // creation order. The thresholds' buttons and spinners come from the
  // settings table (AcoesAjuste's LIMIAR rows, one row of PARÂMETROS each,
  // in its order, with their controls of ControlesAjuste), the box as tall
  // as they need.
  static const std::vector<Controle>& Controles();

  // Builds the window (controls, menus, file dialog, the log on "ZQXLog.txt"),
  // lists the machine's serial ports in the port choice and starts the timers.
  // The title given is replaced by the window's own.
  MonitorFrm(wxWindow* parent, wxWindowID id = 1, const wxString& title = wxT("Monitor"),
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = ESTILO);
  // Stops the timers, then closes the connection (the controller: executor,
  // port, group, firmware package), and last the log.
  ~MonitorFrm() override;

  // Appends port names given on the command line after the detected ones and
  // selects the first of them; they stay in the choice whatever the machine
  // lists later. An empty list changes nothing.
  void AdicionaPortas(const wxArrayString& portas);
  // Where the port choice takes the machine's ports from (the machine's serial
  // ports unless told otherwise). The choice is filled again at once, keeping
  // the names given to AdicionaPortas and the selection where it still exists.
  void DetectaPortasCom(PortasDisponiveis::Detector detector);

 private:
#ifdef __WXMSW__
  // Windows tells every top-level window when devices come or go
  // (WM_DEVICECHANGE): a port plugged in or pulled out shows in the choice at
  // once instead of at the next second's refresh, described anew.
  WXLRESULT MSWWindowProc(WXUINT mensagem, WXWPARAM wParam, WXLPARAM lParam) override;
#endif
  void CreateGUIControls();
  void CriaMenus();
  // Controle::instala for the member `Membro`, whose type the kind `K` must
  // match (checked when the table compiles).
  template <Tipo K, auto Membro>
  static void Instala(MonitorFrm& janela, const Controle& linha);
  // Controle::instala for a control the window reaches by its id only.
  template <Tipo K>
  static void InstalaSemMembro(MonitorFrm& janela, const Controle& linha);
  // The connect button's two labels.
  static constexpr const wchar_t* TEXTO_CONECTA = L"CONECTA";
  static constexpr const wchar_t* TEXTO_DESCONECTA = L"DESCONECTA";
  // The rows of the thresholds' buttons and spinners (Controles).
  static std::vector<Controle> LinhasLimiares();
  // Binds the event of every setting sent by a click or a toggle
  // (ControlesAjuste's CLIQUE and ALTERNANCIA rows) to AjusteDisparado: a row
  // added to the table needs no handler of its own. The serial box's Enter
  // has its own (WxEdit4Enter1).
  void LigaAjustes();
  // Sends the setting of the button clicked (PainelMonitor::Ajusta), then
  // lets the event reach the button's own handler in the event table.
  void AjusteDisparado(wxCommandEvent& event);
  // Follows what the technician types in the threshold box `giro`
  // (EntradasLimiar).
  void SegueLimiar(wxSpinCtrl* giro);
  // Puts `texto` in the threshold box of `linha` as the device's value (or
  // empty), and takes it as what is typed there.
  void MostraLimiar(const ControlesAjuste::Linha& linha, const wxString& texto);

  // The window's control `id`, as the class it is built as.
  template <class T>
  T* PorId(int id) const {
    return dynamic_cast<T*>(FindWindow(id));
  }

  // VistaMonitor, as the presenter asks it.
  void MostraStatus(const wxString& texto) override;
  void MostraRegistro(const RegistroStatus& registro) override;
  void MostraMedicoes(const Medicoes& medicoes) override;
  void LimpaMedicoes() override;
  void LimpaDispositivo() override;
  // Wrapped to the line's width and, when too long for its lines, with its
  // longest word (a port name) shortened in the middle and the whole text as
  // the tool tip.
  void MostraAviso(const wxString& texto) override;
  void HabilitaBotoes(bool habilita) override;
  void HabilitaLimiares() override;
  void FaixaGauge(int faixa) override;
  void MostraGauge(int valor) override;
  void MostraConectado(bool conectado) override;
  void EscolhePorta(const wxString& porta) override;
  void LePortas() override;
  void EsvaziaNumeroSerie() override;
  void Informa(const wxString& texto, const wxString& titulo, Tom tom) override;
  bool Pergunta(const wxString& texto, const wxString& titulo) override;
  wxString EscolheArquivo(Arquivo qual) override;
  void MostraHistorico(const wxString& serie, const std::vector<AcaoHistorico>& acoes,
                       const wxString& aviso) override;
  void Fecha() override;
  void Depois(std::function<void()> tarefa) override;

  // Fills the port choice again (PortasDisponiveis::Lista), keeping the
  // selected name where it still exists. A list that did not change leaves the
  // control untouched, so a list the technician has open stays as it is. A
  // name wider than the choice shows shortened in the middle
  // (AvisosJanela::Ajusta); the tool tip has it whole.
  void AtualizaPortas();
  // The whole name of the port selected in the choice; empty for none.
  wxString PortaEscolhida() const;
  // Selects the port named `nome` (a whole name); none when it is not listed.
  void SelecionaPorta(const wxString& nome);
  // The choice's last item was chosen: asks for a network port until one is
  // well formed (PortasDisponiveis::AcrescentaRede; a refusal says why and
  // asks again with the text typed), then lists it for the session and
  // chooses it. Cancelled, the port chosen before is chosen again.
  void PedePortaRede();
  // The port choice's tool tip: the whole name of the selected port, which
  // may be wider than the choice, with what the machine says of it.
  void AtualizaDicaPorta();
  // The open dialog for firmware packages ("*.zqx"), created the first time it
  // is asked for: GTK's file chooser holds some 5 MB from its creation on, and
  // most sessions never flash. Owned by the window, as a child; never null.
  wxFileDialog* DialogoPacote();

  void OnClose(wxCloseEvent& event);
  void MenuSairClick(wxCommandEvent& event);
  void MenuCriarClick(wxCommandEvent& event);
  void MenuGravarClick(wxCommandEvent& event);
  // "Histórico" > "Do aparelho conectado" (HistoricoDlg).
  void MenuHistoricoClick(wxCommandEvent& event);
  // "Produção" > "Abrir receita...": the station window (ProducaoFrm).
  void MenuReceitaClick(wxCommandEvent& event);
  // "Arquivo" > "Salvar" and "Carregar": settings profiles.
  void MenuSalvarClick(wxCommandEvent& event);
  void MenuCarregarClick(wxCommandEvent& event);
  void WxTimer2Timer(wxTimerEvent& event);
  // Every second while disconnected: the ports the machine has now.
  void WxTimer3Timer(wxTimerEvent& event);
  void WxTimer1Timer(wxTimerEvent& event);
  void WxMemo1Updated(wxCommandEvent& event);
  void WxButton16Click(wxCommandEvent& event);
  void WxButton20Click(wxCommandEvent& event);
  void WxEdit10Updated0(wxCommandEvent& event);
  void WxToggleButton3Click(wxCommandEvent& event);
  void WxButton19Click(wxCommandEvent& event);
  void WxEdit9Updated(wxCommandEvent& event);
  void WxEdit5Updated(wxCommandEvent& event);
  void WxButton15Click(wxCommandEvent& event);
  void WxToggleButton1Click(wxCommandEvent& event);
  void WxButton14Click1(wxCommandEvent& event);
  void WxEdit4Enter1(wxCommandEvent& event);
  void WxEdit4Updated3(wxCommandEvent& event);
  void WxButton13Click2(wxCommandEvent& event);
  void WxEdit2Updated(wxCommandEvent& event);
  void WxChoice4Selected0(wxCommandEvent& event);
  void WxChoice2Selected(wxCommandEvent& event);
  void WxButton7Click(wxCommandEvent& event);
  void WxButton9Click(wxCommandEvent& event);
  void WxButton8Click(wxCommandEvent& event);
  void WxButton6Click(wxCommandEvent& event);
  void WxSpinCtrl1Updated(wxSpinEvent& event);
  void WxButton5Click(wxCommandEvent& event);
  void WxButton4Click(wxCommandEvent& event);
  void WxButton3Click1(wxCommandEvent& event);
  void WxButton2Click(wxCommandEvent& event);
  void WxButton1Click(wxCommandEvent& event);
  void WxChoice1Selected(wxCommandEvent& event);
  void WxPanel1UpdateUI(wxUpdateUIEvent& event);

  // The toolkit's idle pass (each control's internal idle work, the panel's
  // update-UI event) at most every INTERVALO_OCIOSO_MS. The toolkit runs it
  // after every event-loop pass, so after every 5 ms tick, visiting each of
  // the window's ~66 controls: a fifth of the window's CPU while polling.
  // Work it defers waits for the first pass once the interval is over (the
  // 5 ms timer brings one at least that often), so at most the interval.
  bool SendIdleEvents(wxIdleEvent& event) override;

  // 1 ms timer resolution from before the timers start until after they are
  // deleted (declared first: built before, destroyed after, the window's body).
  const ResolucaoRelogio Resolucao;
  // When the idle pass may next visit the controls (SendIdleEvents).
  Cadencia CadenciaOciosa;
  // What the window decides: the link, the history (Historico::Resolve:
  // ZQX_HISTORICO, else the per-user file), the profiles; owned. Reset
  // before the log goes: closing the port logs.
  std::unique_ptr<PainelMonitor> Painel;
  // The names the port choice offers.
  PortasDisponiveis Portas;
  // The whole names of the ports in the choice, in its order (the choice
  // shows each shortened where it is too wide).
  wxArrayString NomesPortas;
  // The whole name of the port last chosen (empty: none), for a question for
  // a network port that is cancelled.
  wxString PortaAnterior;

  wxPanel* WxPanel1;
  wxStaticBox* WxStaticBoxParametros;
  wxStaticBox* WxStaticBoxMedicoes;
  wxStaticBox* WxStaticBoxPorta;
  wxStaticBox* WxStaticBoxDados;
  wxStaticBox* WxStaticBoxConfiguracoes;
  wxStaticBox* WxStaticBoxComunicacao;
  wxStaticBox* WxStaticBoxDiagrama;
  wxChoice* WxChoice1;
  wxButton* WxButton1;
  wxButton* WxButton2;
  wxButton* WxButton3;
  wxButton* WxButton4;
  wxButton* WxButton5;
  wxChoice* WxChoice2;
  wxChoice* WxChoice3;
  wxChoice* WxChoice4;
  wxStaticText* WxStaticText1;
  wxStaticText* WxStaticText2;
  wxStaticText* WxStaticText3;
  wxStaticText* WxStaticText4;
  wxTextCtrl* WxEdit2;
  wxButton* WxButton13;
  wxGauge* WxGauge1;
  wxStaticBitmap* WxStaticBitmap1;
  wxTextCtrl* WxEdit4;
  wxTextCtrl* WxEdit1;
  wxTextCtrl* WxEdit3;
  wxButton* WxButton14;
  wxStaticText* WxStaticText5;
  wxToggleButton* WxToggleButton1;
  wxButton* WxButton15;
  wxTextCtrl* WxEdit5;
  wxStaticText* WxStaticText6;
  wxTextCtrl* WxEdit7;
  wxTextCtrl* WxEdit8;
  wxTextCtrl* WxEdit9;
  wxButton* WxButton19;
  wxToggleButton* WxToggleButton3;
  wxTextCtrl* WxEdit10;
  wxButton* WxButton20;
  wxButton* WxButton16;
  wxTextCtrl* WxEdit6;
  wxTextCtrl* WxEdit11;
  wxTextCtrl* WxEdit12;
  wxStaticText* WxStaticText7;
  wxStaticText* WxStaticText8;
  wxStaticText* WxStaticText9;
  wxStaticText* WxStaticText10;
  wxStaticText* WxStaticText13;
  wxStaticText* WxStaticText14;
  wxStaticText* WxStaticText15;
  wxStaticText* WxStaticText11;
  wxStaticText* WxStaticText16;
  wxStaticText* WxStaticText17;
  wxStaticText* WxStaticText12;
  wxTextCtrl* WxEdit13;
  wxTextCtrl* WxEdit14;
  wxTextCtrl* WxMemo1;
  // The log box as the Log's second output; owned, outlives the Log (deleted
  // in the destructor's body).
  std::unique_ptr<CaixaLog> CaixaDoLog;
  // Why the window is not showing the device: a port that did not open, a
  // device that does not answer, a lost link. Empty while all is well.
  wxStaticText* WxStaticTextAviso;
  wxMenuBar* WxMenuBar1;
  // Null until DialogoPacote first runs.
  wxFileDialog* WxOpenFileDialog1;
  wxTimer* WxTimer1;
  wxTimer* WxTimer2;
  // Starts and stops WxTimer1, at its real 5 ms on Windows too; owned.
  RitmoPreciso* RitmoTimer1;
  wxTimer* WxTimer3;

  // The eight measurement boxes and the six labels of the supply diagram.
  static wxTextCtrl* MonitorFrm::* const CaixasMedicao[8];
  static wxStaticText* MonitorFrm::* const RotulosDiagrama[6];

  // What the control of `linha` holds at this moment, as the presenter reads
  // it: a threshold as typed (EntradasLimiar); nothing for a row that reads
  // none.
  AcoesAjuste::Valor ValorDe(const ControlesAjuste::Linha& linha);
  // What the technician typed in each threshold box, by the box's id.
  std::map<int, EntradaDigitada> EntradasLimiar;

  wxDECLARE_EVENT_TABLE();
};

#endif
