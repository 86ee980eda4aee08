// The firmware package reader fed an arbitrary file, then read as the update
// reads it: model, hardware, line count, and getLine for the announced count
// plus two calls (bounded, since "Linhas" is whatever the file says).
//
// Invariants: a file that does not load leaves no package, whose numbers are 0
// and whose lines are empty; Reset goes back to the first line; and a loaded
// package saved and loaded again gives the same numbers and lines.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Bootloader.h"
#include "fuzz_support.h"

namespace {

// More calls than a package within the fuzzer's input size (16 KiB: at most
// one child per two and a half bytes, "x<a/>") has lines, so a file claiming
// a huge "Linhas" still has every line read.
const long MAX_LEITURAS = 8192;

std::vector<wxString> Linhas(Bootloader& pacote) {
  const long chamadas =
      std::min(MAX_LEITURAS, std::max(0L, static_cast<long>(pacote.getLinhas())) + 2);
  std::vector<wxString> linhas;
  for (long i = 0; i < chamadas; ++i) linhas.push_back(pacote.getLine());
  return linhas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  Bootloader pacote;
  const bool carregado = pacote.Load(zqxfuzz::EscreveRascunho(zqxfuzz::ENTRADA, dados, tamanho));
  FUZZ_CHECK(carregado == pacote.Carregado(), "Load's result disagrees with Carregado");
  const int modelo = pacote.getModelo();
  const int hardware = pacote.getHardware();
  const std::vector<wxString> linhas = Linhas(pacote);
  if (!carregado) {
    FUZZ_CHECK(modelo == 0 && hardware == 0 && pacote.getLinhas() == 0,
               "numbers without a package");
    for (const wxString& l : linhas) FUZZ_CHECK(l.empty(), "a line without a package");
    return 0;
  }

  // Reset starts the lines again from the first.
  pacote.Reset();
  FUZZ_CHECK(pacote.getLine() == linhas.front(), "Reset did not go back to the first line");

  FUZZ_CHECK(pacote.Save(zqxfuzz::NomeRascunho(zqxfuzz::COPIA)),
             "a loaded package could not be saved");
  Bootloader copia;
  FUZZ_CHECK(copia.Load(zqxfuzz::NomeRascunho(zqxfuzz::COPIA)), "a saved package does not load");
  FUZZ_CHECK(copia.getModelo() == modelo && copia.getHardware() == hardware &&
                 copia.getLinhas() == pacote.getLinhas(),
             "numbers changed on the way back");
  const std::vector<wxString> relidas = Linhas(copia);
  for (size_t i = 0; i < linhas.size(); ++i) {
    FUZZ_CHECK(relidas[i] == linhas[i], "line " + std::to_string(i) +
                                            " changed on the way back: \"" +
                                            std::string(linhas[i].utf8_str()) + "\" became \"" +
                                            std::string(relidas[i].utf8_str()) + "\"");
  }
  return 0;
}
