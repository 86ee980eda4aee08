// The package proof (ProvaPacote::Linhas) fed arbitrary lines, as a package
// from elsewhere may hold them: the one check every path makes before a byte
// goes out.
//
// Invariants, each checked by code independent of the checker: a proved list
// has exactly one end record, S7, as its last non-empty line, at least one
// data byte, and data records none of which shares an address with another
// or runs past its type's space; `registros` counts the non-empty lines; a
// refused list names a line that exists (or none, for a fault of the whole),
// and its words are never empty.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <wx/strconv.h>

#include "ProvaPacote.h"
#include "SRecord.h"
#include "fuzz_support.h"

namespace {

std::vector<wxString> Linhas(const uint8_t* dados, size_t tamanho) {
  std::vector<wxString> linhas;
  size_t inicio = 0;
  for (size_t i = 0; i <= tamanho; ++i) {
    if (i < tamanho && dados[i] != '\n') continue;
    linhas.emplace_back(reinterpret_cast<const char*>(dados) + inicio, wxConvISO8859_1, i - inicio);
    inicio = i + 1;
  }
  return linhas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::vector<wxString> linhas = Linhas(dados, tamanho);
  for (const ProvaPacote::Fim fim : {ProvaPacote::Fim::S7, ProvaPacote::Fim::QUALQUER}) {
    const ProvaPacote::Resultado r = ProvaPacote::Linhas(linhas, fim);
    if (!r.Provado()) {
      FUZZ_CHECK(r.linha >= 0 && r.linha <= static_cast<int>(linhas.size()), "no such line");
      FUZZ_CHECK(!ProvaPacote::Motivo(r).empty(), "a refusal without words");
      FUZZ_CHECK(!ProvaPacote::RecusaPacote(r, "x.zqx").empty(), "a refusal without a message");
      continue;
    }
    int registros = 0, fins = 0, ultimo = 0;
    uint64_t bytes = 0;
    std::map<uint64_t, uint64_t> escritos;  // first address -> one past the last
    for (size_t i = 0; i < linhas.size(); ++i) {
      if (linhas[i].empty()) continue;
      ++registros;
      ultimo = static_cast<int>(i) + 1;
      SRecord::Campos c;
      FUZZ_CHECK(SRecord::Le(linhas[i], &c) == SRecord::SREC_OK, "a bad record proved");
      FUZZ_CHECK(linhas[i].length() <= 255, "a line too long proved");
      if (c.tipo >= '7') {
        ++fins;
        FUZZ_CHECK(fim == ProvaPacote::Fim::QUALQUER || c.tipo == '7', "an S8 or S9 end proved");
      }
      if (c.tipo < '1' || c.tipo > '3' || c.dados.empty()) continue;
      const uint64_t de = c.endereco, ate = de + c.dados.size();
      FUZZ_CHECK(ate <= (uint64_t{1} << (8 * SRecord::BytesEndereco(c.tipo))), "past the space");
      for (const auto& [a, b] : escritos) FUZZ_CHECK(ate <= a || de >= b, "overlap proved");
      escritos[de] = ate;
      bytes += c.dados.size();
    }
    FUZZ_CHECK(fins == 1 && ultimo == r.linhaFim, "the end record is not the one last line");
    FUZZ_CHECK(bytes > 0, "no data proved");
    FUZZ_CHECK(registros == r.registros, "records miscounted");
  }
  return 0;
}
