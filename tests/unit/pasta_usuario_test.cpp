// The per-user working folder: where it is, making and entering it, and what
// the log says about it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "PastaUsuario.h"
#include "file_util.h"
#include "log.h"
#include "wxlog_capture.h"

namespace {

// What follows `prefixo` on its line of `texto`; "(missing)" when no line has it.
std::string RestoDaLinha(const std::string& texto, const std::string& prefixo) {
  const size_t inicio = texto.find(prefixo);
  if (inicio == std::string::npos) return "(missing)";
  const size_t valor = inicio + prefixo.size();
  // With no newline after the value, find gives npos, and substr cuts that huge count at the end
  // of the text, so an unfinished last line still comes back whole. For "Pasta de trabalho /tmp\n"
  // the 18-character prefix puts valor at 18 and the newline at 22, giving 4 characters, "/tmp".
  return texto.substr(valor, texto.find('\n', valor) - valor);
}

// Each test starts in the test's working folder with its own HOME and no
// XDG_DATA_HOME, and gets all three back afterwards.
class PastaUsuarioTest : public ::testing::Test {
 protected:
  // The folder and both variables are saved before anything that can fail: TearDown runs even when
  // the ASSERT here stops the test, and it restores from these copies.
  void SetUp() override {
    inicio_ = wxGetCwd();
    Guarda("HOME", home_);
    Guarda("XDG_DATA_HOME", xdg_);
    base_ = inicio_ + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Leftovers of an earlier run would break tests that expect the user folder not to exist yet.
    wxFileName::Rmdir(base_, wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(wxFileName::Mkdir(base_, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    setenv("HOME", base_.utf8_str(), 1);
    unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override {
    // The next SetUp builds its base_ from the current folder, so staying inside this one would
    // nest the tests' folders.
    wxSetWorkingDirectory(inicio_);
    Devolve("HOME", home_);
    Devolve("XDG_DATA_HOME", xdg_);
  }

  wxString inicio_;
  wxString base_;

 private:
  struct Variavel {
    // Tells an unset variable from one set to empty, which must be restored differently.
    bool existia = false;
    std::string valor;
  };
  static void Guarda(const char* nome, Variavel& v) {
    const char* valor = std::getenv(nome);
    v.existia = valor != nullptr;
    if (valor) v.valor = valor;
  }
  static void Devolve(const char* nome, const Variavel& v) {
    if (v.existia)
      setenv(nome, v.valor.c_str(), 1);
    else
      unsetenv(nome);
  }
  Variavel home_;
  Variavel xdg_;
};

TEST_F(PastaUsuarioTest, PathFollowsTheXdgDataHome) {
  const char* const sobHome = "/.local/share/zqx-monitor";
  struct Caso {
    const char* caso;
    const char* xdg;  // null: unset
    const char* esperado;  // null: HOME + sobHome
  } const casos[] = {
      {"unset", nullptr, nullptr},
      {"empty", "", nullptr},
      {"relative is ignored", "dados", nullptr},
      {"absolute", "/srv/dados", "/srv/dados/zqx-monitor"},
      {"trailing slash", "/srv/dados/", "/srv/dados/zqx-monitor"},
  };
  for (const Caso& c : casos) {
    if (c.xdg)
      setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    // The rows that expect the fallback all resolve under this test's own HOME, never the real
    // user's.
    const wxString esperado = c.esperado ? wxString(c.esperado) : base_ + sobHome;
    EXPECT_EQ(PastaUsuario::Caminho(), esperado) << c.caso;
  }
}

TEST_F(PastaUsuarioTest, EntersTheFolderMakingItFirst) {
  const wxString pasta = PastaUsuario::Caminho();
  // Only base_ exists at this point, so the first Entra has to make .local and share as well as
  // the last folder.
  ASSERT_FALSE(wxDirExists(pasta));
  zqxtest::LogCapture dialogos;
  EXPECT_EQ(PastaUsuario::Entra(pasta), PastaUsuario::PASTA_OK);
  EXPECT_EQ(wxGetCwd(), pasta);
  // A second start finds it there, with what the first one left.
  std::ofstream(pasta.utf8_string() + "/Upsconstraints.xml") << "<modelos/>";
  // Without stepping out first, the folder check below would pass even if the second Entra did
  // nothing.
  ASSERT_TRUE(wxSetWorkingDirectory(inicio_));
  EXPECT_EQ(PastaUsuario::Entra(pasta), PastaUsuario::PASTA_OK);
  EXPECT_EQ(wxGetCwd(), pasta);
  EXPECT_TRUE(wxFileExists("Upsconstraints.xml"));
  EXPECT_TRUE(dialogos.Messages().empty());
}

TEST_F(PastaUsuarioTest, FailureLeavesTheWorkingFolder) {
  const std::string arquivo = base_.utf8_string() + "/arquivo";
  std::ofstream(arquivo) << "not a folder";
  // The first path is itself a regular file; the second would need a folder beneath one, which the
  // system refuses to make.
  const char* const casos[] = {"/arquivo", "/arquivo/zqx-monitor"};
  for (const char* caso : casos) {
    zqxtest::LogCapture dialogos;
    EXPECT_EQ(PastaUsuario::Entra(base_ + caso), PastaUsuario::PASTA_FALHOU) << caso;
    EXPECT_EQ(wxGetCwd(), inicio_) << caso;
    EXPECT_TRUE(dialogos.Messages().empty()) << caso;
  }
}

TEST_F(PastaUsuarioTest, LogNamesTheWorkingFolder) {
  struct Caso {
    const char* caso;
    int resultado;
    bool falha;
  } const casos[] = {
      {"entered", PastaUsuario::PASTA_OK, false},
      {"failed", PastaUsuario::PASTA_FALHOU, true},
  };
  for (const Caso& c : casos) {
    const std::string nome = base_.utf8_string() + "/log.txt";
    // Lines left by the previous case could otherwise satisfy, or spoil, the checks of this one.
    std::remove(nome.c_str());
    {
      Log log(nome.c_str(), nullptr);
      PastaUsuario::Registra(log, c.resultado, "/home/tecnico/.local/share/zqx-monitor");
    }
    const std::string texto = zqxtest::LeArquivo(nome);
    // The path handed to Registra is never entered here, so this line must report the real current
    // folder in both cases.
    EXPECT_EQ(RestoDaLinha(texto, "Pasta de trabalho "), inicio_.utf8_string()) << c.caso;
    // Comparing the search result with falha demands the message after a failure and its absence
    // after a success.
    EXPECT_EQ(texto.find("Falha ao criar ou abrir a pasta /home/tecnico/.local/share/zqx-monitor") !=
                  std::string::npos,
              c.falha)
        << c.caso << ": " << texto;
  }
}

}  // namespace
