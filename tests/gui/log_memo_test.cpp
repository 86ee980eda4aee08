// The Log writes every piece to the window's log box as well as to the file:
// the same text in the same order, the box taking a whole pass in one append,
// and both up to date when the pass ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include "file_util.h"
#include "gui_pump.h"
#include "log.h"

namespace {

using zqxtest::LeArquivo;

// A frame with a multi-line box, its text events counted; destroyed with the
// fixture.
class CaixaDeLog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove(kArquivo);
    janela_ = new wxFrame(nullptr, wxID_ANY, "log");
    memo_ = new wxTextCtrl(janela_, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY);
    memo_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ++appends_; });
  }
  void TearDown() override {
    janela_->Destroy();
    zqxtest::PumpFor(50);
  }
  std::string Caixa() const { return memo_->GetValue().ToStdString(wxConvUTF8); }

  static constexpr const char* kArquivo = "log_memo.txt";
  wxFrame* janela_ = nullptr;
  wxTextCtrl* memo_ = nullptr;
  int appends_ = 0;
};

TEST_F(CaixaDeLog, CaixaRecebeOMesmoQueOArquivo) {
  {
    Log log(kArquivo, memo_);
    log << '\r' << "[Teste]" << 7 << '\0' << wxString::FromUTF8("SAÍDA ") << 2.5 << '\r'
        << std::string(300, 'x').c_str();
  }
  const std::regex esperado(R"(\n\d+\.\d{3} - \[Teste\]7SAÍDA 2\.5\n\d+\.\d{3} - x{255})");
  EXPECT_TRUE(std::regex_match(Caixa(), esperado)) << Caixa();
  EXPECT_EQ(LeArquivo(kArquivo), Caixa());
}

// A pass that writes lines and received bytes piece by piece: when it ends,
// the box has taken them in one append, and the file holds them too, the last
// message included, while the program runs on.
TEST_F(CaixaDeLog, UmaAppendPorPassoEArquivoEmDia) {
  Log log(kArquivo, memo_);
  const struct {
    const char* linha;
    int bytes;
  } passos[] = {
      {"[Serial::Write]Enviando 8 bytes", 0},
      {"[Serial::Write]8 bytes enviados", 26},
      {"[UpsMaster::Exec]Todos comandos Executados", 3},
  };
  int passo = 0;
  for (const auto& p : passos) {
    log << '\r' << p.linha;
    for (int i = 0; i < p.bytes; ++i) log << ' ' << 40 + i;
    ++passo;
    zqxtest::PumpOnce();
    EXPECT_EQ(appends_, passo) << p.linha;
    EXPECT_EQ(LeArquivo(kArquivo), Caixa()) << p.linha;
    const std::string fim = p.bytes > 0 ? " " + std::to_string(40 + p.bytes - 1) : p.linha;
    EXPECT_EQ(Caixa().substr(Caixa().size() - fim.size()), fim) << p.linha;
  }
  // A pass that writes nothing appends nothing.
  zqxtest::PumpOnce();
  EXPECT_EQ(appends_, passo);
}

}  // namespace
