// The main window: the port selector, the manufacturer data, the factory
// settings, the live measurements with the supply diagram, the progress gauge
// and the log box, on one fixed-size panel. The device link and its rules are
// the window-free ControladorEnlace's; the window reads its controls, asks the
// controller and shows what it says. Three timers drive it: WxTimer1 (5 ms)
// steps the link and shows what a finished group brought back; WxTimer2 (5 s)
// asks for the measurement poll (or the query, until the device answers);
// WxTimer3 (1 s) reads the machine's serial ports again while disconnected.
#ifndef ZQX_MONITORFRM_H
#define ZQX_MONITORFRM_H

#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/string.h>

#include "AcoesAjuste.h"
#include "Cadencia.h"
#include "IdentificadoresMonitor.h"
#include "ResolucaoRelogio.h"
#include "PortasDisponiveis.h"
#include "AcoesJanela.h"
#include "AplicacaoPerfil.h"
#include "ControladorEnlace.h"
#include "Historico.h"
#include "SequenciaAtualizacao.h"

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

class MonitorFrm : public wxFrame, public IdentificadoresMonitor {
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
  // The layout, boxes first, then the controls in creation order. The
  // thresholds' buttons and spinners come from the settings table
  // (AcoesAjuste's LIMIAR rows, one row of PARÂMETROS each, in its order),
  // the box as tall as they need.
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
  // The rows of the thresholds' buttons and spinners (Controles).
  static std::vector<Controle> LinhasLimiares();
  // Binds the event of every setting sent by a click or a toggle
  // (AcoesAjuste's CLIQUE and ALTERNANCIA rows) to AjusteDisparado: a row
  // added to the table needs no handler of its own. The serial box's Enter
  // has its own (WxEdit4Enter1).
  void LigaAjustes();
  // Sends the setting of the button clicked (EnviaAjuste), then lets the
  // event reach the button's own handler in the event table.
  void AjusteDisparado(wxCommandEvent& event);

  // The enable list (AcoesAjuste::BotoesHabilitacao): the buttons a running
  // group disables, always in the same order.
  void HabilitaBotoes(bool habilita);
  // The enable list, then the threshold spinners.
  void HabilitaControles();
  // The window's control `id`, as the class it is built as.
  template <class T>
  T* PorId(int id) const {
    return dynamic_cast<T*>(FindWindow(id));
  }

  // The status text ("Pronto", "Comunicando...", "Gravando firmware...").
  void MostraStatus(const wxString& texto);
  // Shows what the link controller said, in the order of Efeito's fields; a
  // text to confirm or a message last, in message boxes ("Bootloader"). A
  // confirmed text lets the controller go on (Confirma), which is shown too.
  void Aplica(ControladorEnlace::Efeito efeito);
  // "CONECTA": clears what the previous device left on screen, then opens the
  // chosen port and queries the device. A port that does not open leaves the
  // window disconnected ("CONECTA", the choice enabled, the buttons as they
  // were) with the reason shown in WxStaticTextAviso.
  void Conecta();
  void Desconecta();
  // Shows `texto` in WxStaticTextAviso (empty: nothing to tell), wrapped to
  // its width and, when too long for its lines, with its longest word (a port
  // name) shortened in the middle and the whole text as the tool tip.
  void MostraAviso(const wxString& texto);
  // Back to the window's start: manufacturer data, flags, thresholds, then
  // the measurements.
  void LimpaDispositivo();
  // The measurement boxes empty and the protection and supply diagram labels
  // at "---", as at start: nothing shown as a live reading.
  void LimpaMedicoes();
  // Fills the port choice again (PortasDisponiveis::Lista), keeping the
  // selected name where it still exists. A list that did not change leaves the
  // control untouched, so a list the technician has open stays as it is. A
  // name wider than the choice shows shortened in the middle
  // (AvisosJanela::Ajusta); the tool tip has it whole.
  void AtualizaPortas();
  // The whole name of the port selected in the choice; empty for none.
  wxString PortaEscolhida() const;
  // Selects the port named `nome` (a whole name); none when it is not listed.
  void EscolhePorta(const wxString& nome);
  // The port choice's tool tip: the whole name of the selected port, which
  // may be wider than the choice, with what the machine says of it.
  void AtualizaDicaPorta();
  // The device's status record: flags, thresholds, versions, serial, model.
  void MostraRegistro(const RegistroStatus& registro);
  void MostraMedicoes(const Medicoes& medicoes);
  // The open dialog for firmware packages ("*.zqx"), created the first time it
  // is asked for: GTK's file chooser holds some 5 MB from its creation on, and
  // most sessions never flash. Owned by the window, as a child; never null.
  wxFileDialog* DialogoPacote();
  // The common start of both firmware buttons and "Gravar": lets the
  // technician choose a package and has the controller load it. True when it
  // took the new package and the gauge's range is set. False when the choice
  // was cancelled, or the package was refused (with a message box, and a
  // failed update from `entrada` in the history): the package loaded before
  // stays.
  bool CarregaPacote(SequenciaAtualizacao::Entrada entrada);
  // Refused (logged) while an update runs; otherwise asks for a package and
  // starts the update from `entrada`.
  void IniciaAtualizacao(SequenciaAtualizacao::Entrada entrada);
  // Starts the update of the package loaded from `entrada`, the history's
  // action with it.
  void ComecaAtualizacao(SequenciaAtualizacao::Entrada entrada);
  // Writes the window's ended actions to the history, after the timer's step
  // that ended them; the history's one sentence of trouble goes to the
  // warning line.
  void GravaHistorico();
  // Before the link closes ("DESCONECTA", or the window when `fechar`): true
  // when no update runs and it may close now. During one the technician is
  // asked first (ControladorEnlace::PerguntaAntesDeFechar); a Yes stops the
  // update, and the link closes once it has stopped (FechaEnlace): false.
  bool PerguntaInterrupcao(bool fechar);
  // The update stopped as asked: the window closes, or disconnects.
  void FechaEnlace();

  void OnClose(wxCloseEvent& event);
  void MenuSairClick(wxCommandEvent& event);
  void MenuCriarClick(wxCommandEvent& event);
  void MenuGravarClick(wxCommandEvent& event);
  // "Histórico" > "Do aparelho conectado": the history of the device last
  // read on the link, newest first (HistoricoDlg).
  void MenuHistoricoClick(wxCommandEvent& event);
  // "Arquivo" > "Salvar": the connected device's settings, from its last
  // status record, written to a profile the technician names.
  void MenuSalvarClick(wxCommandEvent& event);
  // "Arquivo" > "Carregar": a profile read whole (refused in a box before
  // anything is sent), the changes shown for confirmation, then sent one at a
  // time (EnviaPerfil) with a summary at the end.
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
  // The device link: the executor, its group, the device's identity and the
  // firmware update; owned. Reset before the log goes: closing the port logs.
  std::unique_ptr<ControladorEnlace> Controlador;
  // The station's history (Historico::Resolve: ZQX_HISTORICO, else the
  // per-user file) and the window's actions on their way to it; owned, the
  // actions first to go.
  std::unique_ptr<Historico> HistoricoEstacao;
  std::unique_ptr<AcoesJanela> Acoes;
  // The names the port choice offers.
  PortasDisponiveis Portas;
  // The whole names of the ports in the choice, in its order (the choice
  // shows each shortened where it is too wide).
  wxArrayString NomesPortas;
  // The technician confirmed closing the window during an update: it closes
  // once the update has stopped, instead of disconnecting.
  bool FechaJanela;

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

  // The work of every setting action once its handler has read its control:
  // the controller sends `acao` for `valor` (ControladorEnlace::EnviaAjuste),
  // the window shows it busy. A value outside what its frame carries is
  // told in a message box (the controller logs it); a refusal during an
  // update, or without a port, is logged.
  ControladorEnlace::ResultadoEnvio EnviaAjuste(AcoesAjuste::Acao acao,
                                                const AcoesAjuste::Valor& valor);
  // Tells the technician, in a message box over the window, why the serial
  // number typed was not sent.
  void AvisaNumeroSerie(const wxString& mensagem);
  // What the control `linha` reads gives at this moment (nothing for a row
  // that reads none).
  AcoesAjuste::Valor ValorDe(const AcoesAjuste::Linha& linha) const;
  // A setting's button: reads its control and sends it (EnviaAjuste above).
  void EnviaAjuste(AcoesAjuste::Acao acao);

  // The profile being applied ("Carregar"); null when none. Owned.
  std::unique_ptr<AplicacaoPerfil> PerfilEmCurso;
  // The connected device's last status record for "Salvar" and "Carregar";
  // null, after a box asking to connect it, when no device has answered
  // (or a profile is still being applied).
  const RegistroStatus* RegistroParaPerfil();
  // Sends the profile's next setting as its button would (EnviaAjuste, with
  // its history row); a setting that cannot be sent counts as unanswered.
  // With none left, the summary box, and the profile is done.
  void EnviaPerfil();
  // A finished group while a profile is applied: its answer judged, then
  // the next setting (EnviaPerfil).
  void AvancaPerfil(const ControladorEnlace::Efeito& efeito);

  wxDECLARE_EVENT_TABLE();
};

#endif
