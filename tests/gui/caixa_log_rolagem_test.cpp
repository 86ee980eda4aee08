// The log box follows new lines as a terminal does: while its view is at the
// last line, the newest line stays in view; once the technician has scrolled
// back to read, new text leaves the view where it is (and the selection being
// copied) until the view is at the last line again, and then nothing is
// missing or out of order.
#include <gtest/gtest.h>

#include <string>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include "CaixaLog.h"
#include "gui_pump.h"

namespace {

class RolagemDoLog : public ::testing::Test {
 protected:
  void SetUp() override {
    janela_ = new wxFrame(nullptr, wxID_ANY, "log", wxDefaultPosition, wxSize(400, 200));
    // The window's log box: multi-line, its size in the window.
    memo_ = new wxTextCtrl(janela_, wxID_ANY, "", wxPoint(8, 8), wxSize(327, 83), wxTE_MULTILINE);
    janela_->Show();
    caixa_.reset(new CaixaLog(memo_));
    Linhas(0, 60);
  }
  void TearDown() override {
    janela_->Destroy();
    zqxtest::PumpFor(50);
  }
  // Lines `de` to `ate` - 1, each in one append as the Log hands them over,
  // the box drawn after each.
  void Linhas(int de, int ate) {
    for (int i = de; i < ate; ++i) {
      caixa_->Acrescenta("\nlinha " + std::to_string(i));
      zqxtest::PumpFor(5);
    }
    zqxtest::PumpFor(100);
  }
  // The number of the line shown at the top, or at the bottom, of the box.
  int LinhaEm(int y) const {
    long posicao = 0;
    memo_->HitTest(wxPoint(4, y), &posicao);
    long coluna = 0, linha = 0;
    memo_->PositionToXY(posicao, &coluna, &linha);
    return static_cast<int>(linha);
  }
  int Topo() const { return LinhaEm(4); }
  int Base() const { return LinhaEm(memo_->GetClientSize().y - 4); }
  int Ultima() const { return memo_->GetNumberOfLines() - 1; }
  // Scrolls by lines, as the technician's mouse wheel does, until line
  // `linha` is at the top (GTK places lines far from the view by estimated
  // heights at first, by their real ones once laid out).
  bool RolaPara(int linha) {
    return zqxtest::PumpUntil(
        [&] {
          memo_->ScrollLines(linha - Topo());
          zqxtest::PumpFor(20);
          return Topo() == linha;
        },
        3000);
  }

  wxFrame* janela_ = nullptr;
  wxTextCtrl* memo_ = nullptr;
  std::unique_ptr<CaixaLog> caixa_;
};

// Every line appended so far, in order, as "linha 0" to "linha `n` - 1".
std::string Esperado(int n) {
  std::string texto;
  for (int i = 0; i < n; ++i) texto += "\nlinha " + std::to_string(i);
  return texto;
}

TEST_F(RolagemDoLog, SegueAsLinhasNovasSoNoFim) {
  // At the bottom: the newest line in view.
  ASSERT_EQ(Base(), Ultima());
  ASSERT_GT(Topo(), 0) << "the box must be too small for all the lines";
  EXPECT_EQ(memo_->GetValue().ToStdString(), Esperado(60));

  // Scrolled back to the start: new lines neither move the view nor drop the
  // selection the technician is copying.
  ASSERT_TRUE(RolaPara(0)) << Topo();
  memo_->SetSelection(2, 9);
  zqxtest::PumpFor(50);
  Linhas(60, 80);
  EXPECT_EQ(Topo(), 0) << "the view jumped while reading back";
  long de = 0, ate = 0;
  memo_->GetSelection(&de, &ate);
  EXPECT_EQ(de, 2);
  EXPECT_EQ(ate, 9);

  // A little way up from the bottom is reading back too.
  const int lida = Ultima() - 20;
  ASSERT_TRUE(RolaPara(lida)) << Topo();
  Linhas(80, 90);
  EXPECT_EQ(Topo(), lida);

  // Back at the bottom: what waited comes in, in order, with no more text
  // needed, and the box follows again.
  ASSERT_TRUE(zqxtest::PumpUntil(
      [&] {
        memo_->ScrollLines(Ultima());
        zqxtest::PumpFor(20);
        return Base() == Ultima();
      },
      3000));
  EXPECT_TRUE(zqxtest::PumpUntil(
      [&] { return memo_->GetValue().ToStdString() == Esperado(90); }, 4 * CaixaLog::ESPERA_MS))
      << memo_->GetValue().ToStdString().substr(memo_->GetValue().size() - 30);
  Linhas(90, 110);
  EXPECT_EQ(memo_->GetValue().ToStdString(), Esperado(110));
  EXPECT_EQ(Base(), Ultima());
}

// At the bottom, with the caret put on a line above the last by the
// technician or a few characters of the last lines selected (all in view, so
// the view stays at the bottom on every system): new text still goes at the
// end, and nothing the technician selected is replaced by it.
TEST_F(RolagemDoLog, NoFimOTextoNovoVaiAoFimSemApagarASelecao) {
  ASSERT_EQ(Base(), Ultima());
  struct Caso {
    const char* nome;
    long de, ate;  // counted back from the end of the text
  };
  const Caso casos[] = {
      {"caret on a line above the last", 15, 15},
      {"last characters selected", 5, 0},
      {"a stretch of the last lines selected", 20, 3},
  };
  int linhas = 60;
  for (const Caso& caso : casos) {
    const long fim = memo_->GetLastPosition();
    memo_->SetSelection(fim - caso.de, fim - caso.ate);
    zqxtest::PumpFor(20);
    ASSERT_EQ(Base(), Ultima()) << caso.nome;
    Linhas(linhas, linhas + 3);
    linhas += 3;
    EXPECT_EQ(memo_->GetValue().ToStdString(), Esperado(linhas)) << caso.nome;
  }
  EXPECT_EQ(Base(), Ultima());
}

}  // namespace
