// Shared pieces of the waveform viewer's window tests.
#ifndef ZQX_TESTS_GUI_SCOPE_APOIO_H
#define ZQX_TESTS_GUI_SCOPE_APOIO_H

#include <vector>

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

namespace zqxtest {

// A toolkit assertion (a handler left on a destroyed window, a DC misused)
// fails the running test instead of opening a message box nobody closes.
inline void FalhaNoAssert(const wxString& arquivo, int linha, const wxString& funcao,
                          const wxString& condicao, const wxString& mensagem) {
  ADD_FAILURE() << "toolkit assertion at " << arquivo << ":" << linha << " in " << funcao
                << ": " << condicao << " " << mensagem;
}

// Installs FalhaNoAssert for the life of a test fixture.
class AssertsFalham : public ::testing::Test {
 protected:
  void SetUp() override { anterior_ = wxSetAssertHandler(FalhaNoAssert); }
  void TearDown() override { wxSetAssertHandler(anterior_); }

 private:
  wxAssertHandler_t anterior_ = nullptr;
};

// The bytes of a reply that carries `grupos` samples of each trace: group k
// holds the raw samples amostras1[k] and amostras2[k], low byte first.
inline std::vector<unsigned char> BytesDeAmostras(const std::vector<int>& amostras1,
                                                  const std::vector<int>& amostras2) {
  std::vector<unsigned char> bytes;
  for (size_t k = 0; k < amostras1.size(); ++k) {
    for (int amostra : {amostras1[k], amostras2[k]}) {
      bytes.push_back(static_cast<unsigned char>(amostra & 0xFF));
      bytes.push_back(static_cast<unsigned char>((amostra >> 8) & 0xFF));
    }
  }
  return bytes;
}

}  // namespace zqxtest

#endif
