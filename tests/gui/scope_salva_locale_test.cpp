// The scope panel's save file: one "x,y1,y2" line per point of the first
// table, with a decimal point even under a decimal-comma locale (this program
// also runs under pt_BR.UTF-8).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "gui_pump.h"
#include "idioma_ambiente.h"
#include "scope_apoio.h"
#include "scopepanel.h"

namespace {

using Pontos = std::vector<std::pair<double, double>>;

// Scale 1 and zero 0 keep each y as given, so the literals in the cases are the values Salva has
// to print.
std::shared_ptr<TabelaMath> Tabela(const Pontos& pontos) {
  auto tabela = std::make_shared<TabelaMath>(1.0, 0.0);
  for (const auto& p : pontos) tabela->AdicionaPonto(p.first, p.second);
  return tabela;
}

// A file that cannot be opened also reads as "", so the tests check Salva's result as well as the
// content.
std::string Conteudo(const std::string& arquivo) {
  std::ifstream entrada(arquivo);
  std::stringstream texto;
  texto << entrada.rdbuf();
  return texto.str();
}

class ScopeSalvaTest : public zqxtest::AssertsFalham {
 protected:
  void SetUp() override {
    AssertsFalham::SetUp();
    // Streams created from here on take the environment's locale: under
    // pt_BR.UTF-8 an unprotected stream writes "1,5".
    anterior_ = std::locale::global(zqxtest::LocaleCppDoAmbiente());
    frame_ = new wxFrame(nullptr, wxID_ANY, "scope");
    host_ = new wxPanel(frame_, wxID_ANY, wxPoint(0, 0), wxSize(294, 282));
  }
  void TearDown() override {
    // Destroy only schedules the frame's deletion; the pumping that follows lets it happen before
    // the locale is put back.
    frame_->Destroy();
    zqxtest::PumpFor(50);
    // The global locale belongs to the whole process, so later tests would inherit it if it stayed
    // changed.
    std::locale::global(anterior_);
    AssertsFalham::TearDown();
  }

  std::locale anterior_;
  wxFrame* frame_ = nullptr;
  wxPanel* host_ = nullptr;
};

// Guards the other tests: if the locale had not taken effect, a decimal-comma run would pass
// without testing anything.
TEST_F(ScopeSalvaTest, TheEnvironmentIsTheOneThisRunIsFor) {
  std::ostringstream desprotegido;
  desprotegido << 1.5;
  EXPECT_EQ(desprotegido.str(), zqxtest::AmbientePedePortugues() ? "1,5" : "1.5");
}

TEST_F(ScopeSalvaTest, WritesOneLinePerPointOfTheFirstTable) {
  struct Caso {
    const char* nome;
    Pontos primeira, segunda;
    std::string arquivo;
  };
  // Values pair by position, not by x: in the last case both second-table points have x 0, yet
  // -7197.65625 lands on the line of x -2397.8. %g keeps six significant digits and drops trailing
  // zeros, so 1234567 becomes 1.23457e+06 and 0.1 + 0.2 becomes 0.3.
  const Caso casos[] = {
      {"same length", {{0, 1.5}, {1, 2.5}}, {{0, 10}, {1, 20}}, "0,1.5,10\n1,2.5,20\n"},
      {"second shorter: no third value past its end",
       {{0, 1.5}, {1, 2.5}, {2, 3.5}},
       {{0, 10}},
       "0,1.5,10\n1,2.5\n2,3.5\n"},
      {"second empty", {{0, 1.5}}, {}, "0,1.5\n"},
      {"second longer", {{0, 1.5}}, {{0, 10}, {1, 20}}, "0,1.5,10\n"},
      {"first empty", {}, {{0, 10}}, ""},
      {"%g formatting",
       {{1234567, 0.0001}, {-2397.802734375, 1e-5}},
       {{0, 0.1 + 0.2}, {0, -7197.65625}},
       "1.23457e+06,0.0001,0.3\n-2397.8,1e-05,-7197.66\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Scoped to the iteration, so the panel leaves the host before the next one is pushed and
    // before TearDown destroys the frame.
    wxScopePanel scope(host_, Tabela(c.primeira), Tabela(c.segunda), 600, 600, 400, 0, 0, 0);
    EXPECT_TRUE(scope.Salva("scope_salva.txt"));
    EXPECT_EQ(Conteudo("scope_salva.txt"), c.arquivo);
  }
}

TEST_F(ScopeSalvaTest, AMissingFunctionLeavesTheFileEmpty) {
  const std::shared_ptr<TabelaMath> tabela = Tabela({{0, 1.5}});
  for (int faltando = 1; faltando <= 2; ++faltando) {
    SCOPED_TRACE(faltando);
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // Salva runs and an empty file proves it was truncated.
    std::ofstream("scope_salva.txt") << "earlier content\n";
    wxScopePanel scope(host_, faltando == 1 ? nullptr : tabela, faltando == 2 ? nullptr : tabela,
                       600, 600, 400, 0, 0, 0);
    // A missing function still counts as success; the false result is checked below for a path
    // that cannot be opened.
    EXPECT_TRUE(scope.Salva("scope_salva.txt"));
    EXPECT_EQ(Conteudo("scope_salva.txt"), "");
  }
}

TEST_F(ScopeSalvaTest, AFileThatCannotBeOpenedIsReported) {
  wxScopePanel scope(host_, Tabela({{0, 1}}), Tabela({{0, 2}}), 600, 600, 400, 0, 0, 0);
  EXPECT_FALSE(scope.Salva("no_such_folder/scope_salva.txt"));
}

}  // namespace
