// The command script reader fed an arbitrary file, then every group it returns
// walked: step count, XML writer, text dump, and everything deleted.
//
// Invariants: TotalEtapas counts the command chain (never empty: Load drops a
// group without commands); no frame is longer than the 128-byte buffer; the
// text dump has one line per command between the group's two lines; and the
// groups written back by Salva under a "Teste" root load again as the same
// groups, field by field.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "ProtocoloUPS.h"
#include "ComandoUPS.h"
#include "CondicaoUPS.h"
#include "fuzz_support.h"
#include "GrupoComandoUPS.h"

namespace {

// The groups of a list, deleted with it (the list never owns them).
class Grupos {
 public:
  explicit Grupos(GrupoComandoUPSList* lista) : lista_(lista) {}
  ~Grupos() {
    for (GrupoComandoUPS* g : *lista_) delete g;
    delete lista_;
  }
  Grupos(const Grupos&) = delete;
  Grupos& operator=(const Grupos&) = delete;

  size_t Tamanho() const { return lista_->GetCount(); }
  const GrupoComandoUPS* operator[](size_t i) const { return lista_->Item(i)->GetData(); }

 private:
  GrupoComandoUPSList* const lista_;
};

std::string Onde(size_t g, int c) {
  return "group " + std::to_string(g) + ", command " + std::to_string(c);
}

int ContaComandos(const GrupoComandoUPS* g) {
  int n = 0;
  for (const ComandoUPS* c = g->PegaRaiz(); c != nullptr; c = c->PegaProximo()) ++n;
  return n;
}

void ConfereCondicoes(const CondicaoUPS* a, const CondicaoUPS* b, const std::string& onde) {
  for (; a != nullptr && b != nullptr; a = a->PegaProxima(), b = b->PegaProxima()) {
    FUZZ_CHECK(a->PegaTipoPacote() == b->PegaTipoPacote() && a->PegaPosicao() == b->PegaPosicao() &&
                   a->PegaValorZQX() == b->PegaValorZQX() &&
                   a->PegaValorSEC() == b->PegaValorSEC() &&
                   a->PegaComentario() == b->PegaComentario(),
               onde + ": condition changed on the way back");
  }
  FUZZ_CHECK(a == nullptr && b == nullptr, onde + ": condition count changed on the way back");
}

void ConfereComando(const ComandoUPS* a, const ComandoUPS* b, const std::string& onde) {
  FUZZ_CHECK(a->PegaTamanho() == b->PegaTamanho() &&
                 a->PegaRespostaEsperada() == b->PegaRespostaEsperada() &&
                 a->PegaTimeout() == b->PegaTimeout() && a->PegaRetries() == b->PegaRetries() &&
                 a->PegaComentario() == b->PegaComentario(),
             onde + ": command changed on the way back");
  for (int i = 0; i < a->PegaTamanho(); ++i)
    FUZZ_CHECK(a->PegaPacote()[i] == b->PegaPacote()[i], onde + ": frame changed on the way back");
  ConfereCondicoes(a->PegaCondicoes(), b->PegaCondicoes(), onde);
}

// One group as loaded: its step count, frame sizes and text dump.
void ConfereGrupo(const GrupoComandoUPS* g, size_t indice) {
  const int comandos = ContaComandos(g);
  FUZZ_CHECK(comandos > 0, Onde(indice, 0) + ": empty group loaded");
  FUZZ_CHECK(g->TotalEtapas(0) == comandos, Onde(indice, 0) + ": TotalEtapas");
  for (const ComandoUPS* c = g->PegaRaiz(); c != nullptr; c = c->PegaProximo()) {
    FUZZ_CHECK(c->PegaTamanho() >= -1 && c->PegaTamanho() <= ProtocoloUPS::TAMANHO_BUFFER,
               Onde(indice, 0) + ": frame size " + std::to_string(c->PegaTamanho()));
  }
  std::ostringstream dump;
  g->Salva(dump, static_cast<int>(indice));
  const std::string texto = dump.str();
  int linhas = 0;
  for (char ch : texto) linhas += ch == '\n';
  FUZZ_CHECK(linhas == comandos + 2,
             Onde(indice, 0) + ": text dump has " + std::to_string(linhas) + " lines");
}

// The loaded groups written back as a script, in memory.
std::string Reescreve(const Grupos& grupos) {
  wxXmlNode* teste = new wxXmlNode(wxXML_ELEMENT_NODE, "Teste");
  wxXmlNode* ultimo = nullptr;
  for (size_t i = 0; i < grupos.Tamanho(); ++i) {
    wxXmlNode* grupo = grupos[i]->Salva();
    teste->InsertChildAfter(grupo, ultimo);
    ultimo = grupo;
  }
  wxXmlDocument documento;
  documento.SetRoot(teste);
  wxMemoryOutputStream saida;
  FUZZ_CHECK(documento.Save(saida, 1), "the written script could not be saved");
  std::string texto(saida.GetLength(), '\0');
  saida.CopyTo(&texto[0], texto.size());
  return texto;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const Grupos grupos(
      GrupoComandoUPS::Load(zqxfuzz::EscreveRascunho(zqxfuzz::ENTRADA, dados, tamanho)));
  for (size_t i = 0; i < grupos.Tamanho(); ++i) ConfereGrupo(grupos[i], i);
  if (grupos.Tamanho() == 0) return 0;

  const std::string script = Reescreve(grupos);
  const Grupos relidos(GrupoComandoUPS::Load(zqxfuzz::EscreveRascunho(
      zqxfuzz::COPIA, reinterpret_cast<const uint8_t*>(script.data()), script.size())));
  FUZZ_CHECK(relidos.Tamanho() == grupos.Tamanho(),
             "read back " + std::to_string(relidos.Tamanho()) + " of " +
                 std::to_string(grupos.Tamanho()) + " groups:\n" + script);
  for (size_t i = 0; i < grupos.Tamanho(); ++i) {
    FUZZ_CHECK(grupos[i]->PegaTestSlot() == relidos[i]->PegaTestSlot() &&
                   grupos[i]->PegaComentario() == relidos[i]->PegaComentario(),
               Onde(i, 0) + ": group changed on the way back");
    const ComandoUPS* a = grupos[i]->PegaRaiz();
    const ComandoUPS* b = relidos[i]->PegaRaiz();
    int c = 0;
    for (; a != nullptr && b != nullptr; a = a->PegaProximo(), b = b->PegaProximo(), ++c)
      ConfereComando(a, b, Onde(i, c) + "\n" + script);
    FUZZ_CHECK(a == nullptr && b == nullptr,
               Onde(i, c) + ": command count changed on the way back");
  }
  return 0;
}
