// The model table reader fed an arbitrary file, then asked for the name and
// the power rating of every model code the status record can carry (0 to 255).
//
// Invariants: without a table every answer is empty; a table saved and loaded
// again gives the same answers.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "UpsConstraints.h"

namespace {

const int MAX_CODIGO = 255;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  UpsConstraints tabela;
  FUZZ_CHECK(tabela.Load(zqxfuzz::EscreveRascunho(zqxfuzz::ENTRADA, dados, tamanho)),
             "Load returned false");
  // Save succeeds exactly when a table was loaded: it is the one way to ask.
  const bool carregada = tabela.Save(zqxfuzz::NomeRascunho(zqxfuzz::COPIA));
  UpsConstraints copia;
  if (carregada) copia.Load(zqxfuzz::NomeRascunho(zqxfuzz::COPIA));
  for (int codigo = 0; codigo <= MAX_CODIGO; ++codigo) {
    const wxString nome = tabela.getName(codigo);
    const wxString potencia = tabela.getPotencia(codigo);
    const std::string onde = "model " + std::to_string(codigo);
    if (!carregada) {
      FUZZ_CHECK(nome.empty() && potencia.empty(), onde + ": an answer without a table");
      continue;
    }
    FUZZ_CHECK(copia.getName(codigo) == nome, onde + ": name changed on the way back");
    FUZZ_CHECK(copia.getPotencia(codigo) == potencia, onde + ": power changed on the way back");
  }
  return 0;
}
