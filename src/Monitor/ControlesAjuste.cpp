/*
 * Ties each factory setting to its window controls through one constant table, checked at compile
 * time and never changed at run time. The window binds its events from the rows, gets back from a
 * fired control's id to its row, and reads the value from the control that row names. The lists
 * derived here are built on first use and then shared by reference.
 */
#include "ControlesAjuste.h"

#include "IdentificadoresMonitor.h"

namespace {

using A = AcoesAjuste;
using I = IdentificadoresMonitor;
using L = ControlesAjuste;

// Setting; control that sends it, its event; control read; control that shows it.
constexpr L::Linha TABELA[] = {
    {A::MODO_SOFTWARE, I::ID_WXBUTTON2, L::CLIQUE, I::ID_WXCHOICE2, I::ID_WXSTATICTEXT1},
    {A::MODO_OEM, I::ID_WXBUTTON3, L::CLIQUE, I::ID_WXCHOICE3, I::ID_WXSTATICTEXT2},
    {A::REDE_PREFERENCIAL, I::ID_WXBUTTON4, L::CLIQUE, I::ID_WXCHOICE4, I::ID_WXSTATICTEXT3},
    {A::RESET, I::ID_WXBUTTON5, L::CLIQUE, 0, I::ID_WXSTATICTEXT4},
    {A::SUBTENSAO_120, I::ID_WXBUTTON6, L::CLIQUE, I::ID_WXSPINCTRL1, I::ID_WXSPINCTRL1},
    {A::SOBRETENSAO_120, I::ID_WXBUTTON7, L::CLIQUE, I::ID_WXSPINCTRLSOBRETENSAO120,
     I::ID_WXSPINCTRLSOBRETENSAO120},
    {A::SUBTENSAO_220, I::ID_WXBUTTON8, L::CLIQUE, I::ID_WXSPINCTRLSUBTENSAO220,
     I::ID_WXSPINCTRLSUBTENSAO220},
    {A::SOBRETENSAO_220, I::ID_WXBUTTON9, L::CLIQUE, I::ID_WXSPINCTRLSOBRETENSAO220,
     I::ID_WXSPINCTRLSOBRETENSAO220},
    {A::CALIBRA_ENTRADA_1, I::ID_WXTOGGLEBUTTON1, L::ALTERNANCIA, I::ID_WXEDIT5, 0},
    {A::GRAVA_ENTRADA_1, I::ID_WXBUTTON15, L::CLIQUE, I::ID_WXEDIT5, 0},
    {A::ZERA_ENTRADA_1, I::ID_WXBUTTON16, L::CLIQUE, 0, 0},
    {A::CALIBRA_ENTRADA_2, I::ID_WXTOGGLEBUTTON3, L::ALTERNANCIA, I::ID_WXEDIT10, 0},
    {A::GRAVA_ENTRADA_2, I::ID_WXBUTTON20, L::CLIQUE, I::ID_WXEDIT10, 0},
    {A::ZERA_ENTRADA_2, I::ID_WXBUTTON19, L::CLIQUE, 0, 0},
    {A::NUMERO_SERIE, I::ID_WXEDIT4, L::ENTER, I::ID_WXEDIT4, 0},
};

// A setting without its controls fails the build, and so does a row out of place.
static_assert(A::UmaFileiraPorAcao(TABELA), "one row per setting, in AcoesAjuste::Acao's order");

}  // namespace

// The setting's own number is the index, which holds only because the static_assert above pins the
// row order.
const ControlesAjuste::Linha& ControlesAjuste::Da(AcoesAjuste::Acao acao) { return TABELA[acao]; }

// No control sends two settings, so the first match is the only one; the pointer stays valid for
// the whole run.
const ControlesAjuste::Linha* ControlesAjuste::DoBotao(int botao) {
  for (const Linha& l : TABELA) {
    if (l.botao == botao) return &l;
  }
  return nullptr;
}

wxArrayString ControlesAjuste::ItensDoControle(int controle) {
  for (const Linha& l : TABELA) {
    // Several rows can read one control, as ID_WXEDIT5 serves both CALIBRA_ENTRADA_1 and
    // GRAVA_ENTRADA_1; the first row answers.
    if (l.controle == controle) return AcoesAjuste::Itens(AcoesAjuste::Da(l.acao));
  }
  return wxArrayString();
}

// Written out by hand because ID_WXBUTTON13 and ID_WXBUTTON14 send no setting and have no row.
// MonitorFrm::HabilitaBotoes uses FindWindow's result unchecked, so each id needs a live control.
const std::vector<int>& ControlesAjuste::BotoesHabilitacao() {
  static const std::vector<int> ids = {
      I::ID_WXBUTTON2,  I::ID_WXBUTTON3,  I::ID_WXBUTTON4,  I::ID_WXBUTTON5,  I::ID_WXBUTTON6,
      I::ID_WXBUTTON7,  I::ID_WXBUTTON8,  I::ID_WXBUTTON9,  I::ID_WXBUTTON13, I::ID_WXBUTTON14,
      I::ID_WXBUTTON15, I::ID_WXBUTTON16, I::ID_WXBUTTON19, I::ID_WXBUTTON20};
  return ids;
}

const std::vector<int>& ControlesAjuste::Limiares() {
  // The lambda runs once, on the first call; filtering the table keeps its row order.
  static const std::vector<int> ids = [] {
    std::vector<int> lista;
    for (const Linha& l : TABELA) {
      if (AcoesAjuste::Da(l.acao).tipo == AcoesAjuste::LIMIAR) lista.push_back(l.controle);
    }
    return lista;
  }();
  return ids;
}
