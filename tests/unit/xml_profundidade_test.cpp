// Every XML reader (command scripts, firmware packages, the model table)
// against files nested deeper than any of ours: each is refused like a file
// that is not well-formed, with a message, and never crashes the program (the
// XML library frees a tree by recursion, and a deep enough one overflows the
// stack, whether the file is well-formed or the parse fails half-way).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <wx/log.h>

#include "ArquivoXML.h"
#include "Bootloader.h"
#include "GrupoComandoUPS.h"
#include "UpsConstraints.h"
#include "wxlog_capture.h"

namespace {

// A file of the reader's kind, whose one entry holds `extra` levels of
// nesting the reader skips; `fechado` false leaves every one of them open.
using Documento = std::function<std::string(int extra, bool fechado)>;

std::string Aninhado(int niveis, bool fechado) {
  std::string texto;
  texto.reserve(static_cast<size_t>(niveis) * 7);
  for (int i = 0; i < niveis; ++i) texto += "<x>";
  if (fechado) {
    for (int i = 0; i < niveis; ++i) texto += "</x>";
  }
  return texto;
}

void Escreve(const std::string& nome, const std::string& conteudo) {
  std::ofstream(nome, std::ios::binary) << conteudo;
}

struct Leitor {
  const char* nome;
  // Levels above the nesting: the file's own elements around it.
  int proprios;
  Documento documento;
  // Reads the file; true when its entry was read.
  std::function<bool(const wxString&)> le;
};

std::string Fecha(bool fechado, const std::string& fim) { return fechado ? fim : std::string(); }

const Leitor kLeitores[] = {
    {"script", 3,
     [](int extra, bool fechado) {
       return "<Teste><Grupo><Comando Tamanho=\"1\" Pacote=\"94\">" + Aninhado(extra, fechado) +
              Fecha(fechado, "</Comando></Grupo></Teste>");
     },
     [](const wxString& arquivo) {
       GrupoComandoUPSList* grupos = GrupoComandoUPS::Load(arquivo);
       const bool lido = grupos->GetCount() == 1;
       for (GrupoComandoUPS* g : *grupos) delete g;
       delete grupos;
       return lido;
     }},
    {"package", 2,
     [](int extra, bool fechado) {
       return "<BootloaderZQX Modelo=\"5\" Linhas=\"1\"><LinhaFirmware Conteudo=\"S9030000FC\">" +
              Aninhado(extra, fechado) + Fecha(fechado, "</LinhaFirmware></BootloaderZQX>");
     },
     [](const wxString& arquivo) {
       Bootloader pacote;
       return pacote.Load(arquivo) && pacote.getModelo() == 5;
     }},
    {"model table", 2,
     [](int extra, bool fechado) {
       return "<modelos><modelo id=\"5\" nome=\"QCA\">" + Aninhado(extra, fechado) +
              Fecha(fechado, "</modelo></modelos>");
     },
     [](const wxString& arquivo) {
       UpsConstraints tabela;
       tabela.Load(arquivo);
       return tabela.getName(5) == "QCA";
     }},
};

TEST(ProfundidadeXML, CadaLeitorRecusaOQueEMaisFundoQueOLimite) {
  const int limite = PROFUNDIDADE_MAXIMA_XML;
  const struct {
    const char* nome;
    int total;  // levels in all
    bool fechado;
    bool lido;
  } casos[] = {
      {"at the limit", limite, true, true},
      {"one past the limit", limite + 1, true, false},
      {"200000 levels, well-formed (1.4 MB)", 200000, true, false},
      {"200000 levels left open", 200000, false, false},
  };
  for (const Leitor& l : kLeitores) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(l.nome) + ", " + c.nome);
      const std::string arquivo = std::string("fundo_") + l.nome + ".xml";
      Escreve(arquivo, l.documento(c.total - l.proprios, c.fechado));
      zqxtest::LogCapture log;
      EXPECT_EQ(l.le(wxString::FromUTF8(arquivo)), c.lido);
      // A script is refused silently (its reader reports nothing), and so is
      // the model table, read at every status record (RegistroStatus says it
      // once); the package says why, as for any file it cannot parse.
      const bool avisa = !c.lido && std::string(l.nome) == "package";
      ASSERT_EQ(log.Messages().size(), avisa ? 1u : 0u);
      if (avisa) {
        EXPECT_TRUE(log.Messages().front().Contains(wxString::Format("%d", limite)))
            << log.Messages().front();
      }
    }
  }
}

}  // namespace
