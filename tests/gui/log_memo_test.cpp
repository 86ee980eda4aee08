// The Log writes every piece to the window's log box as well as to the file:
// the same text in the same order; the file up to date when the pass ends, the
// box taking what gathered in one append at most every INTERVALO_CAIXA_MS.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include "CaixaLog.h"
#include "file_util.h"
#include "gui_pump.h"
#include "Log.h"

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
    caixa_.reset(new CaixaLog(memo_));
  }
  void TearDown() override {
    janela_->Destroy();
    zqxtest::PumpFor(50);
  }
  std::string Caixa() const { return memo_->GetValue().ToStdString(wxConvUTF8); }

  static constexpr const char* kArquivo = "log_memo.txt";
  wxFrame* janela_ = nullptr;
  wxTextCtrl* memo_ = nullptr;
  // The box as the Log's output, as the window hands it over.
  std::unique_ptr<CaixaLog> caixa_;
  int appends_ = 0;
};

TEST_F(CaixaDeLog, CaixaRecebeOMesmoQueOArquivo) {
  {
    Log log(kArquivo, caixa_.get());
    log << '\r' << "[Teste]" << 7 << '\0' << wxString::FromUTF8("SAÍDA ") << 2.5 << '\r'
        << std::string(300, 'x').c_str();
  }
  const std::regex esperado(R"(\n\d+\.\d{3} - \[Teste\]7SAÍDA 2\.5\n\d+\.\d{3} - x{300})");
  EXPECT_TRUE(std::regex_match(Caixa(), esperado)) << Caixa();
  EXPECT_EQ(LeArquivo(kArquivo), Caixa());
}

// A reply arriving byte by byte, a few bytes a pass as the 5 ms ticks read
// them: at the end of every pass the file holds everything written, the last
// byte included; the box takes it in at most one append every
// INTERVALO_CAIXA_MS (counted against the time the passes really took), and
// shows exactly the file's text once the interval has run out.
TEST_F(CaixaDeLog, ArquivoEmDiaACadaPassoECaixaNoMaximoUmaAppendPorIntervalo) {
  Log log(kArquivo, caixa_.get());
  const auto inicio = std::chrono::steady_clock::now();
  std::string escrito;
  for (int passo = 0; passo < 60; ++passo) {
    if (passo % 20 == 0) log << '\r' << "[Serial::GetChar]Recebido";
    log << ' ' << 40 + passo;
    escrito = " " + std::to_string(40 + passo);
    zqxtest::PumpOnce();
    const std::string arquivo = LeArquivo(kArquivo);
    ASSERT_GE(arquivo.size(), escrito.size());
    EXPECT_EQ(arquivo.substr(arquivo.size() - escrito.size()), escrito) << passo;
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  const double ms = std::chrono::duration<double, std::milli>(
                        std::chrono::steady_clock::now() - inicio).count();
  EXPECT_GE(appends_, 1);
  // A tenth of slack for a timer that fires a little early.
  EXPECT_LE(appends_, static_cast<int>(ms / (0.9 * Log::INTERVALO_CAIXA_MS)) + 1) << ms << " ms";
  EXPECT_TRUE(zqxtest::PumpUntil([&] { return Caixa() == LeArquivo(kArquivo); }, 2000))
      << Caixa();
  // Once caught up, passes that write nothing append nothing.
  const int appends = appends_;
  zqxtest::PumpFor(3 * Log::INTERVALO_CAIXA_MS);
  EXPECT_EQ(appends_, appends);
}

// Descarrega hands the text to the box at once, however recent the last
// append.
TEST_F(CaixaDeLog, DescarregaAtualizaACaixaNaHora) {
  Log log(kArquivo, caixa_.get());
  for (const char* linha : {"[Teste]primeira", "[Teste]segunda"}) {
    log << '\r' << linha;
    log.Descarrega();
    const std::string caixa = Caixa();
    ASSERT_GE(caixa.size(), std::strlen(linha));
    EXPECT_EQ(caixa.substr(caixa.size() - std::strlen(linha)), linha);
    EXPECT_EQ(LeArquivo(kArquivo), caixa);
  }
}

}  // namespace
