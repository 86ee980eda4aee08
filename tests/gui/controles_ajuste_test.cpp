// The window's map of the factory settings to its controls: the enable list in
// its order, the thresholds' spinners, the control that sends each setting and
// the items of the switches' choices.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "ControlesAjuste.h"
#include "IdentificadoresMonitor.h"

namespace {

using A = AcoesAjuste;
using C = ControlesAjuste;
using I = IdentificadoresMonitor;

// The fourteen buttons a running group disables, in the order they are always
// handled in; every setting sent by a click has its button there, and no
// toggle, no text box.
TEST(ControlesAjuste, ListaDeHabilitacao) {
  const std::vector<int> esperados = {
      I::ID_WXBUTTON2,  I::ID_WXBUTTON3,  I::ID_WXBUTTON4,  I::ID_WXBUTTON5,  I::ID_WXBUTTON6,
      I::ID_WXBUTTON7,  I::ID_WXBUTTON8,  I::ID_WXBUTTON9,  I::ID_WXBUTTON13, I::ID_WXBUTTON14,
      I::ID_WXBUTTON15, I::ID_WXBUTTON16, I::ID_WXBUTTON19, I::ID_WXBUTTON20};
  const std::vector<int>& lista = C::BotoesHabilitacao();
  EXPECT_EQ(lista, esperados);
  for (const A::Linha& linha : A::Todas()) {
    const C::Linha& c = C::Da(linha.acao);
    const bool naLista = std::find(lista.begin(), lista.end(), c.botao) != lista.end();
    EXPECT_EQ(naLista, c.disparo == C::CLIQUE) << linha.nome;
  }
}

// The spinners of the four thresholds in the record's order; each threshold is
// typed in and shown in the same spinner.
TEST(ControlesAjuste, Limiares) {
  EXPECT_EQ(C::Limiares(),
            (std::vector<int>{I::ID_WXSPINCTRL1, I::ID_WXSPINCTRLSOBRETENSAO120,
                              I::ID_WXSPINCTRLSUBTENSAO220, I::ID_WXSPINCTRLSOBRETENSAO220}));
  for (const A::Linha& linha : A::Todas()) {
    if (linha.tipo != A::LIMIAR) continue;
    const C::Linha& c = C::Da(linha.acao);
    EXPECT_EQ(c.controle, c.mostrador) << linha.nome;
    EXPECT_EQ(C::Limiares()[linha.indicador], c.controle) << linha.nome;
  }
}

// Each control that sends a setting sends that one only, and every setting
// that reads a value has a control to read it from.
TEST(ControlesAjuste, UmControlePorAjuste) {
  for (const A::Linha& linha : A::Todas()) {
    const C::Linha& c = C::Da(linha.acao);
    EXPECT_EQ(c.acao, linha.acao);
    EXPECT_EQ(C::DoBotao(c.botao), &c) << linha.nome;
    EXPECT_EQ(c.controle != 0, linha.tipo != A::NENHUM) << linha.nome;
    // A record's text is shown in its label.
    if (linha.textoRegistro != nullptr) {
      EXPECT_NE(c.mostrador, 0) << linha.nome;
    }
  }
  EXPECT_EQ(C::DoBotao(I::ID_WXBUTTON1), nullptr) << "\"CONECTA\" is no setting";
  EXPECT_EQ(C::DoBotao(0), nullptr);
}

// The switches' choices hold their settings' items; the port choice is no
// setting's.
TEST(ControlesAjuste, ItensDasEscolhas) {
  EXPECT_EQ(C::ItensDoControle(I::ID_WXCHOICE2), A::Itens(A::Da(A::MODO_SOFTWARE)));
  EXPECT_EQ(C::ItensDoControle(I::ID_WXCHOICE3), A::Itens(A::Da(A::MODO_OEM)));
  EXPECT_EQ(C::ItensDoControle(I::ID_WXCHOICE4), A::Itens(A::Da(A::REDE_PREFERENCIAL)));
  EXPECT_EQ(C::ItensDoControle(I::ID_WXCHOICE2).size(), 2u);
  EXPECT_EQ(C::ItensDoControle(I::ID_WXCHOICE4).size(), 2u);
  EXPECT_TRUE(C::ItensDoControle(I::ID_WXCHOICE1).empty());
  EXPECT_TRUE(C::ItensDoControle(0).empty());
}

}  // namespace
