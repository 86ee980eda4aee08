// The settings profile reader (PerfilAjustes::Le) fed an arbitrary file, as
// "Carregar" and `zqx perfil aplicar` read one a technician picked.
//
// Invariants: a refused file says why and gives no settings; an accepted one
// holds each setting at most once, each a setting a profile may carry; and an
// accepted profile saved and read again holds the same settings with the same
// values.
#include <cstdint>
#include <string>
#include <vector>

#include "AcoesAjuste.h"
#include "PerfilAjustes.h"
#include "fuzz_support.h"

namespace {

std::vector<std::string> Ajustes(const PerfilAjustes& perfil) {
  std::vector<std::string> texto;
  for (const PedidoAjuste& a : perfil.Ajustes()) {
    texto.push_back(std::to_string(a.Acao()) + "=" + std::string(a.Valor().texto.utf8_str()) +
                    "/" + std::to_string(a.Valor().numero));
  }
  return texto;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  PerfilAjustes perfil;
  wxString recusa;
  const bool lido =
      PerfilAjustes::Le(zqxfuzz::EscreveRascunho(zqxfuzz::ENTRADA, dados, tamanho), &perfil, &recusa);
  if (!lido) {
    FUZZ_CHECK(!recusa.empty(), "a refused profile says nothing");
    return 0;
  }
  std::vector<bool> vistos(AcoesAjuste::TOTAL_ACOES, false);
  for (const PedidoAjuste& a : perfil.Ajustes()) {
    FUZZ_CHECK(a.Acao() >= 0 && a.Acao() < AcoesAjuste::TOTAL_ACOES, "a setting out of the table");
    FUZZ_CHECK(PerfilAjustes::NoPerfil(AcoesAjuste::Da(a.Acao())),
               "a setting a profile never carries: " + std::to_string(a.Acao()));
    FUZZ_CHECK(!vistos[a.Acao()], "a setting twice: " + std::to_string(a.Acao()));
    vistos[a.Acao()] = true;
  }
  wxString falha;
  FUZZ_CHECK(perfil.Salva(zqxfuzz::NomeRascunho(zqxfuzz::COPIA), &falha),
             "an accepted profile could not be saved: " + std::string(falha.utf8_str()));
  PerfilAjustes copia;
  FUZZ_CHECK(PerfilAjustes::Le(zqxfuzz::NomeRascunho(zqxfuzz::COPIA), &copia, &recusa),
             "a saved profile does not read: " + std::string(recusa.utf8_str()));
  FUZZ_CHECK(Ajustes(copia) == Ajustes(perfil), "the settings changed on the way back");
  return 0;
}
