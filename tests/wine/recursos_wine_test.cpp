// The resources of the cross build's programs, read with Debian's icoutils
// as Windows reads them: the manifest (common controls 6, per-monitor DPI
// awareness v2), the icon Explorer, the taskbar and the uninstall entry show
// (the first icon group, in every size Windows picks from) and the version
// information of the project's version.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio_wine.h"
#include "srec_cat.h"

namespace {

// The standard output of the shell command `comando`.
std::string Saida(const std::string& comando) {
  std::string texto;
  FILE* tubo = popen(comando.c_str(), "r");
  if (tubo == nullptr) return texto;
  char bloco[4096];
  for (size_t n; (n = fread(bloco, 1, sizeof bloco, tubo)) > 0;) texto.append(bloco, n);
  pclose(tubo);
  return texto;
}

// The resource of type `tipo` in `exe`, raw, as wrestool extracts it.
std::string Recurso(const std::string& exe, int tipo) {
  return Saida("wrestool -x --raw --type=" + std::to_string(tipo) + " " + zqxtest::Aspas(exe));
}

// The version information's texts are UTF-16 ("FileVersion", NULs, "1.0.0"):
// without the NUL bytes the keys and values of ASCII texts read in a row.
std::string SemNulos(const std::string& utf16) {
  std::string texto;
  for (char c : utf16) {
    if (c != '\0') texto += c;
  }
  return texto;
}

struct Programa {
  const char* caminho;  // in the cross build
  const char* arquivo;
};
const Programa kProgramas[] = {{"/src/zqx-monitor.exe", "zqx-monitor.exe"},
                               {"/src/zqx/zqx.exe", "zqx.exe"}};

class Recursos : public ::testing::TestWithParam<Programa> {
 protected:
  std::string Exe() const { return zqxtest::Ambiente("ZQX_WINDOWS_BUILD") + GetParam().caminho; }
};

TEST_P(Recursos, ManifestoComControlesComunsSeisEDpiPorMonitor) {
  const std::string manifesto = Recurso(Exe(), 24);
  ASSERT_FALSE(manifesto.empty()) << "no manifest in " << Exe();
  EXPECT_NE(manifesto.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos)
      << manifesto;
  EXPECT_NE(manifesto.find(">PerMonitorV2"), std::string::npos) << manifesto;
}

// Explorer takes the first icon group: the program's, before the toolkit's
// ("WXICON_AAA"), with every size from the title bar's at 100 % to
// Explorer's largest.
TEST_P(Recursos, IconeDoProgramaPrimeiroEmTodosOsTamanhos) {
  const std::string lista = Saida("wrestool -l " + zqxtest::Aspas(Exe()));
  const size_t primeiro = lista.find("--type=14 ");
  ASSERT_NE(primeiro, std::string::npos) << lista;
  EXPECT_EQ(lista.compare(primeiro, 28, "--type=14 --name='APLICACAO'"), 0) << lista;

  const std::string icone = zqxtest::PastaAtual() + "/" + GetParam().arquivo + ".ico";
  Saida("wrestool -x --type=14 --name=APLICACAO --output=" + zqxtest::Aspas(icone) + " " +
        zqxtest::Aspas(Exe()));
  const std::string tamanhos = Saida("icotool -l " + zqxtest::Aspas(icone));
  for (int lado : {16, 20, 24, 32, 40, 48, 64, 256}) {
    const std::string medida = " --width=" + std::to_string(lado) + " --height=" +
                               std::to_string(lado) + " --bit-depth=32 ";
    EXPECT_NE(tamanhos.find(medida), std::string::npos) << lado << " px missing:\n" << tamanhos;
  }
}

TEST_P(Recursos, VersaoDoProjeto) {
  const std::string versao = zqxtest::Ambiente("ZQX_VERSAO");
  ASSERT_FALSE(versao.empty());
  const std::string textos = SemNulos(Recurso(Exe(), 16));
  ASSERT_FALSE(textos.empty()) << "no version information in " << Exe();
  const std::string pares[] = {"FileVersion" + versao, "ProductVersion" + versao,
                               "ProductNameMonitor ZQX", "CompanyNameEquipe ZQX",
                               "OriginalFilename" + std::string(GetParam().arquivo)};
  for (const std::string& par : pares) {
    EXPECT_NE(textos.find(par), std::string::npos) << par << " in " << textos;
  }
}

INSTANTIATE_TEST_SUITE_P(Programas, Recursos, ::testing::ValuesIn(kProgramas),
                         [](const ::testing::TestParamInfo<Programa>& p) {
                           return std::string(p.index == 0 ? "Janela" : "LinhaDeComando");
                         });

}  // namespace
