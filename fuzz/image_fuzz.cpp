// The package builder's reader of firmware images (Bootloader::Criar) fed an
// arbitrary file, then the package saved and loaded again, as the technician
// builds a package and the update later loads it.
//
// Invariants: a final DOS end-of-file byte (0x1A) is no part of the image; an
// image is refused exactly when a line is longer than a package holds, holds
// a character XML cannot (a control character other than tab and CR), or is
// a data record (S1, S2, S3) after the first end record (S7); a built package
// holds one line per image line (LF ends a line; blanks, tabs and CRs at its
// end are no part of it; each byte one character), in order; and a saved
// package loads again with the same numbers and the same lines.
#include <cstdint>
#include <string>
#include <vector>

#include <wx/strconv.h>

#include "Bootloader.h"
#include "fuzz_support.h"

namespace {

// The lines of the image as a package must hold them, split independently of
// the code under test.
std::vector<std::string> LinhasDaImagem(const uint8_t* dados, size_t tamanho) {
  if (tamanho > 0 && dados[tamanho - 1] == 0x1A) --tamanho;
  std::vector<std::string> linhas(1);
  for (size_t i = 0; i < tamanho; ++i) {
    if (dados[i] != '\n') {
      linhas.back() += static_cast<char>(dados[i]);
      continue;
    }
    linhas.emplace_back();
  }
  for (std::string& l : linhas) {
    while (!l.empty() && (l.back() == ' ' || l.back() == '\t' || l.back() == '\r')) l.pop_back();
  }
  return linhas;
}

// The line with every character outside printable ASCII as its code in <>.
std::string Visivel(const wxString& s) {
  std::string r;
  for (wxUniChar c : s) {
    const unsigned codigo = c.GetValue();
    r += codigo >= 0x20 && codigo < 0x7F ? std::string(1, static_cast<char>(codigo))
                                         : "<" + std::to_string(codigo) + ">";
  }
  return r;
}

void ConfereLinhas(Bootloader& pacote, const std::vector<std::string>& esperadas,
                   const char* onde) {
  FUZZ_CHECK(pacote.getLinhas() == static_cast<int>(esperadas.size()),
             std::string(onde) + ": Linhas is " + std::to_string(pacote.getLinhas()) +
                 ", image has " + std::to_string(esperadas.size()));
  pacote.Reset();
  for (size_t i = 0; i < esperadas.size(); ++i) {
    const wxString esperada(esperadas[i].data(), wxConvISO8859_1, esperadas[i].size());
    const wxString linha = pacote.getLine();
    FUZZ_CHECK(linha == esperada, std::string(onde) + ": line " + std::to_string(i + 1) + " is \"" +
                                      Visivel(linha) + "\", image has \"" + Visivel(esperada) +
                                      "\"");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::vector<std::string> esperadas = LinhasDaImagem(dados, tamanho);
  bool recusada = false;
  bool depoisDoFim = false;
  for (const std::string& l : esperadas) {
    recusada = recusada || l.size() > static_cast<size_t>(Bootloader::TAMANHO_LINHA);
    for (unsigned char c : l) recusada = recusada || (c < 0x20 && c != '\t' && c != '\r');
    const std::string tipo = l.substr(0, 2);
    recusada = recusada || (depoisDoFim && (tipo == "S1" || tipo == "S2" || tipo == "S3"));
    depoisDoFim = depoisDoFim || tipo == "S7";
  }

  Bootloader pacote;
  wxString erro;
  const bool criado =
      pacote.Criar(zqxfuzz::EscreveRascunho(zqxfuzz::ENTRADA, dados, tamanho), 5, 2, 14, &erro);
  FUZZ_CHECK(criado == !recusada,
             "Criar returned " + std::to_string(criado) + ": " + std::string(erro.utf8_str()));
  if (!criado) {
    FUZZ_CHECK(!pacote.Carregado() && !erro.empty(),
               "a refused image left a package or no message");
    return 0;
  }
  FUZZ_CHECK(pacote.getModelo() == 5 && pacote.getHardware() == 2,
             "model or hardware of a new package");
  ConfereLinhas(pacote, esperadas, "built");

  FUZZ_CHECK(pacote.Save(zqxfuzz::NomeRascunho(zqxfuzz::COPIA)),
             "a built package could not be saved");
  Bootloader copia;
  FUZZ_CHECK(copia.Load(zqxfuzz::NomeRascunho(zqxfuzz::COPIA)), "a saved package does not load");
  FUZZ_CHECK(copia.getModelo() == 5 && copia.getHardware() == 2,
             "model or hardware on the way back");
  ConfereLinhas(copia, esperadas, "saved and loaded");
  return 0;
}
