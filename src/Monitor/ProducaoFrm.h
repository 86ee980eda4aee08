// The station window ("Produção" > "Abrir receita..."): one tile per port of
// a production line, each with its unit's big state, the line under it and
// its passed and failed counts; the recipe's name and hash; "Iniciar" and
// "Parar". It only shows: PainelProducao decides, and this window implements
// VistaProducao and turns its buttons, its 5 ms timer and its close box into
// the presenter's verbs. A window of its own, beside the main window, which
// stays as it is.
#ifndef ZQX_PRODUCAOFRM_H
#define ZQX_PRODUCAOFRM_H

#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/timer.h>

#include "Historico.h"
#include "PainelProducao.h"
#include "RitmoPreciso.h"
#include "VistaProducao.h"

class wxButton;
class wxPanel;
class wxSizer;
class wxStaticText;

class ProducaoFrm : public wxFrame, public VistaProducao {
 public:
  enum {
    ID_BOTAO_INICIAR = 3001,
    ID_BOTAO_PARAR = 3002,
    ID_TEXTO_RECEITA = 3003,
    ID_TEXTO_HASH = 3004,
    ID_TEXTO_AVISO = 3005,
    ID_TIMER_PASSO = 3006,
    // Tile i's state, the line under it and its counts: these plus
    // PASSO_IDS * i.
    ID_ESTADO_POSTO = 3100,
    ID_DETALHE_POSTO = 3101,
    ID_CONTAGEM_POSTO = 3102,
    PASSO_IDS = 4,
  };

  // Asks the operator for the recipe and for the ports among `portas` (the
  // main window's list), over `pai`, and shows the window; null when
  // cancelled or the recipe was refused (told in a box). The window is
  // owned by the toolkit (it destroys itself when closed, or with `pai`);
  // units and numbers go to `destino` (Historico::Resolve).
  static ProducaoFrm* Abre(wxWindow* pai, const wxArrayString& portas,
                           const Historico::Destino& destino);
  ~ProducaoFrm() override;

  // ---------------------------------------------------------------- VistaProducao
  wxString EscolheReceita() override;
  wxArrayString EscolhePortas(const wxArrayString& portas) override;
  void MostraReceita(const wxString& nome, const wxString& sha256) override;
  void MostraPostos(const wxArrayString& portas) override;
  void MostraEstado(size_t posto, const wxString& estado, const wxString& detalhe) override;
  void MostraContagem(size_t posto, int aprovadas, int reprovadas) override;
  void MostraRodando(bool rodando) override;
  void MostraAviso(const wxString& texto) override;
  void Informa(const wxString& texto, const wxString& titulo) override;
  void Fecha() override;
  void Depois(std::function<void()> tarefa) override;

  PainelProducao& Painel() { return painel; }

 private:
  ProducaoFrm(wxWindow* pai, const Historico::Destino& destino);

  void IniciarClick(wxCommandEvent& event);
  void PararClick(wxCommandEvent& event);
  void PassoTimer(wxTimerEvent& event);
  void OnClose(wxCloseEvent& event);

  // One tile per port, four to a row.
  static constexpr int POSTOS_POR_LINHA = 4;

  wxPanel* painelJanela;
  wxSizer* grade;
  wxStaticText* textoReceita;
  wxStaticText* textoHash;
  wxStaticText* textoAviso;
  wxButton* botaoIniciar;
  wxButton* botaoParar;
  // Each tile's texts, by port.
  std::vector<wxStaticText*> estados;
  std::vector<wxStaticText*> detalhes;
  std::vector<wxStaticText*> contagens;
  wxTimer relogio;
  RitmoPreciso ritmo;
  // Made last, gone first: its destructor closes the ports while the window
  // it shows on still exists.
  PainelProducao painel;

  wxDECLARE_EVENT_TABLE();
};

#endif
