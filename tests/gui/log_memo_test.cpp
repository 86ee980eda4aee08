// The Log writes every piece to the window's log box as well as to the file.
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

TEST(LogMemo, CaixaRecebeOMesmoQueOArquivo) {
  const char* nome = "log_memo.txt";
  std::remove(nome);
  wxFrame* janela = new wxFrame(nullptr, wxID_ANY, "log");
  wxTextCtrl* memo = new wxTextCtrl(janela, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                    wxTE_MULTILINE | wxTE_READONLY);
  {
    Log log(nome, memo);
    log << '\r' << "[Teste]" << 7 << '\0' << wxString::FromUTF8("SAÍDA ") << 2.5 << '\r'
        << std::string(300, 'x').c_str();
  }
  const std::string caixa = memo->GetValue().ToStdString(wxConvUTF8);
  const std::regex esperado(R"(\n\d+\.\d{3} - \[Teste\]7SAÍDA 2\.5\n\d+\.\d{3} - x{255})");
  EXPECT_TRUE(std::regex_match(caixa, esperado)) << caixa;
  EXPECT_EQ(zqxtest::LeArquivo(nome), caixa);
  janela->Destroy();
  zqxtest::PumpFor(50);
}

}  // namespace
