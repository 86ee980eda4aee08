// The per-user working folder: where it is, making and entering it, and what
// the log says about it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "PastaUsuario.h"
#include "file_util.h"
#include "Log.h"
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

// Sets the variable `nome` to `valor`, or removes it when `valor` is null.
void DefineVariavel(const char* nome, const char* valor) {
  if (valor)
    wxSetEnv(nome, wxString::FromUTF8(valor));
  else
    wxUnsetEnv(nome);
}

// Each test starts in the test's working folder, with a fresh folder of its
// own standing for the user's data (Linux: HOME, with no XDG_DATA_HOME;
// Windows: LOCALAPPDATA), and gets the variables back afterwards.
class PastaUsuarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    inicio_ = wxGetCwd();
    for (Variavel& v : variaveis_) Guarda(v);
    wxFileName pasta = wxFileName::DirName(inicio_);
    pasta.AppendDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    base_ = pasta.GetPath();
    wxFileName::Rmdir(base_, wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(wxFileName::Mkdir(base_, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
#ifdef __WINDOWS__
    DefineVariavel("LOCALAPPDATA", base_.utf8_str());
#else
    DefineVariavel("HOME", base_.utf8_str());
    DefineVariavel("XDG_DATA_HOME", nullptr);
#endif
  }
  void TearDown() override {
    wxSetWorkingDirectory(inicio_);
    for (const Variavel& v : variaveis_) DefineVariavel(v.nome, v.existia ? v.valor.c_str() : nullptr);
  }

  wxString inicio_;
  wxString base_;

 private:
  struct Variavel {
    const char* nome;
    // Tells an unset variable from one set to empty, which must be restored differently.
    bool existia = false;
    std::string valor;
  };
  static void Guarda(Variavel& v) {
    const char* valor = std::getenv(v.nome);
    v.existia = valor != nullptr;
    if (valor) v.valor = valor;
  }
  Variavel variaveis_[3] = {{"HOME", false, ""}, {"XDG_DATA_HOME", false, ""}, {"LOCALAPPDATA", false, ""}};
};

#ifdef __WINDOWS__
TEST_F(PastaUsuarioTest, PathIsUnderTheLocalAppData) {
  EXPECT_EQ(PastaUsuario::Caminho(), base_ + "\\zqx-monitor");
}
#else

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
    DefineVariavel("XDG_DATA_HOME", c.xdg);
    const wxString esperado = c.esperado ? wxString(c.esperado) : base_ + sobHome;
    EXPECT_EQ(PastaUsuario::Caminho(), esperado) << c.caso;
  }
}
#endif

TEST_F(PastaUsuarioTest, EntersTheFolderMakingItFirst) {
  const wxString pasta = PastaUsuario::Caminho();
  ASSERT_FALSE(wxDirExists(pasta));
  zqxtest::LogCapture dialogos;
  EXPECT_EQ(PastaUsuario::Entra(pasta), PastaUsuario::Entrada::PASTA_OK);
  EXPECT_EQ(wxGetCwd(), pasta);
  // A second start finds it there, with what the first one left.
  std::ofstream(pasta.utf8_string() + "/Upsconstraints.xml") << "<modelos/>";
  ASSERT_TRUE(wxSetWorkingDirectory(inicio_));
  EXPECT_EQ(PastaUsuario::Entra(pasta), PastaUsuario::Entrada::PASTA_OK);
  EXPECT_EQ(wxGetCwd(), pasta);
  EXPECT_TRUE(wxFileExists("Upsconstraints.xml"));
  EXPECT_TRUE(dialogos.Messages().empty());
}

TEST_F(PastaUsuarioTest, FailureLeavesTheWorkingFolder) {
  const std::string arquivo = base_.utf8_string() + "/arquivo";
  std::ofstream(arquivo) << "not a folder";
  const char* const casos[] = {"/arquivo", "/arquivo/zqx-monitor"};
  for (const char* caso : casos) {
    zqxtest::LogCapture dialogos;
    EXPECT_EQ(PastaUsuario::Entra(base_ + caso), PastaUsuario::Entrada::PASTA_FALHOU) << caso;
    EXPECT_EQ(wxGetCwd(), inicio_) << caso;
    EXPECT_TRUE(dialogos.Messages().empty()) << caso;
  }
}

TEST_F(PastaUsuarioTest, LogNamesTheWorkingFolder) {
  struct Caso {
    const char* caso;
    PastaUsuario::Entrada resultado;
    bool falha;
  } const casos[] = {
      {"entered", PastaUsuario::Entrada::PASTA_OK, false},
      {"failed", PastaUsuario::Entrada::PASTA_FALHOU, true},
  };
  for (const Caso& c : casos) {
    const std::string nome = base_.utf8_string() + "/log.txt";
    std::remove(nome.c_str());
    {
      Log log(nome.c_str(), nullptr);
      PastaUsuario::Registra(log, c.resultado, "/home/tecnico/.local/share/zqx-monitor");
    }
    const std::string texto = zqxtest::LeArquivo(nome);
    EXPECT_EQ(RestoDaLinha(texto, "Pasta de trabalho "), inicio_.utf8_string()) << c.caso;
    EXPECT_EQ(texto.find("Falha ao criar ou abrir a pasta /home/tecnico/.local/share/zqx-monitor") !=
                  std::string::npos,
              c.falha)
        << c.caso << ": " << texto;
  }
}

}  // namespace
