// The log file: stamps, whole texts however long, UTF-8 and numbers whatever the
// locale, appending, and lines that survive a killed program.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <regex>
#include <string>

#include <filesystem>
#include <fstream>
#include <vector>

#include "file_util.h"
#include "pasta_temporaria.h"
#include "Log.h"

namespace {

using zqxtest::LeArquivo;

// A file of its own for each test, removed first.
std::string ArquivoNovo() {
  const std::string nome =
      std::string("log_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
  std::remove(nome.c_str());
  return nome;
}

// Writes with `escreve` on a fresh Log and returns the file once closed.
template <typename F>
std::string Escrito(F escreve) {
  const std::string nome = ArquivoNovo();
  {
    Log log(nome.c_str(), nullptr);
    escreve(log);
  }
  return LeArquivo(nome);
}

TEST(Log, CarimboDeTempoDecorrido) {
  const std::string texto = Escrito([](Log& log) { log << '\r' << "[A::B]texto " << 12; });
  EXPECT_TRUE(std::regex_match(texto, std::regex(R"(\n\d+\.\d{3} - \[A::B\]texto 12)"))) << texto;
}

double PrimeiroCarimbo(const std::string& linha) { return std::stod(linha.substr(1)); }

TEST(Log, NovaLinhaDeCalendarioReiniciaAOrigem) {
  const std::string nome = ArquivoNovo();
  // A clock of the test's: 1.5 s pass at once.
  Cadencia::Relogio::time_point agora = Cadencia::Relogio::now();
  Log log(nome.c_str(), nullptr, [&agora] { return agora; });
  agora += std::chrono::milliseconds(1500);
  log << '\r' << "antes";
  log << '\n' << "calendario";
  log << '\r' << "depois" << '\r';
  const std::string texto = LeArquivo(nome);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(texto, m,
                               std::regex(R"((\n\d+\.\d{3}) - antes)"
                                          R"(\n[ \d]\d/\d{1,2}/\d{1,2} \d{1,2}:\d{1,2}:\d{1,2} - calendario)"
                                          R"((\n\d+\.\d{3}) - depois\n\d+\.\d{3} - )")))
      << texto;
  // The first stamp counts from construction, at least the pause; the second
  // from the '\n' just before it.
  EXPECT_GE(PrimeiroCarimbo(m[1]), 1.5);
  EXPECT_LT(PrimeiroCarimbo(m[2]), PrimeiroCarimbo(m[1]));
}

time_t Utc(int ano, int mes, int dia, int hora, int minuto, int segundo) {
  struct tm t = {};
  t.tm_year = ano - 1900;
  t.tm_mon = mes - 1;
  t.tm_mday = dia;
  t.tm_hour = hora;
  t.tm_min = minuto;
  t.tm_sec = segundo;
  return timegm(&t);
}

// The PC's time zone for one test, put back afterwards.
class FusoHorario {
 public:
  explicit FusoHorario(const char* tz) {
    const char* antes = std::getenv("TZ");
    if (antes != nullptr) anterior_ = antes;
    tinha_ = antes != nullptr;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~FusoHorario() {
    if (tinha_) {
      setenv("TZ", anterior_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string anterior_;
  bool tinha_ = false;
};

// Date and hour in the PC's local time, both: here Brasília's, three hours
// behind UTC with no summer time.
TEST(Log, CarimboDeCalendario) {
  const FusoHorario brasilia("BRT3");
  const struct {
    time_t quando;
    const char* carimbo;
  } casos[] = {
      {Utc(2024, 3, 7, 12, 5, 3), " 7/3/24 9:5:3"},
      // The evening before in Brasília: the date goes back with the hour (it
      // once stayed the UTC date, " 8/3/24 22:30:0").
      {Utc(2024, 3, 8, 1, 30, 0), " 7/3/24 22:30:0"},
      {Utc(2005, 1, 15, 10, 9, 0), "15/1/5 7:9:0"},
      {Utc(2024, 12, 31, 3, 0, 59), "31/12/24 0:0:59"},
      {Utc(2000, 10, 1, 2, 59, 59), "30/9/0 23:59:59"},
      {Utc(2025, 1, 1, 2, 0, 0), "31/12/24 23:0:0"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Log::CarimboCalendario(c.quando).ToStdString(), c.carimbo) << c.carimbo;
  }
}

TEST(Log, GuardaOTextoInteiro) {
  std::string cedilhas;
  for (int i = 0; i < 300; ++i) cedilhas += "ç";
  std::string euros;
  for (int i = 0; i < 300; ++i) euros += "€";
  // A message naming a package deep in a long folder: its end is what tells.
  const std::string caminho = "Pacote inválido: " + std::string(40, 'p') + "/" +
                              std::string(240, 'q') + "/firmware.zqx";

  const struct {
    const char* nome;
    std::string texto;
  } casos[] = {
      {"ascii", std::string(300, 'a')},
      {"dois_bytes", cedilhas},
      {"tres_bytes", euros},
      {"caminho_longo", caminho},
      {"muito_longo", std::string(70000, 'z')},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Escrito([&](Log& log) { log << c.texto.c_str(); }), c.texto) << c.nome;
    EXPECT_EQ(Escrito([&](Log& log) { log << wxString::FromUTF8(c.texto.c_str()); }), c.texto)
        << c.nome << " (wxString)";
  }
}

TEST(Log, NulNaoEscreveNada) {
  const std::string texto = Escrito([](Log& log) {
    log << "a" << '\0' << "b" << wxString("c\0d", 3) << static_cast<const char*>(nullptr) << "e";
  });
  EXPECT_EQ(texto, "abce");
}

TEST(Log, NumerosECaracteres) {
  const std::string texto = Escrito([](Log& log) {
    log << -42 << ' ' << 0 << ' ' << 3.5 << ' ' << 2400.0 << ' ' << 1234567.0 << ' ' << 0.1 << ' '
        << static_cast<char>(0xE9);
  });
  // A lone byte from 0x80 up is the Latin-1 character of that code.
  EXPECT_EQ(texto, "-42 0 3.5 2400 1.23457e+06 0.1 é");
}

TEST(Log, TextoQueNaoEUtf8ContinuaVisivel) {
  EXPECT_EQ(Escrito([](Log& log) { log << "A\xFF"; }), "A\xC3\xBF");
}

// Restores the C and C++ locales when it goes.
class LocaleTrocado {
 public:
  LocaleTrocado() : c_(setlocale(LC_ALL, nullptr)), cpp_(std::locale()) {}
  ~LocaleTrocado() {
    setlocale(LC_ALL, c_.c_str());
    std::locale::global(cpp_);
  }

 private:
  const std::string c_;
  const std::locale cpp_;
};

TEST(Log, PontoDecimalComLocaleDeVirgula) {
  LocaleTrocado guarda;
  if (setlocale(LC_ALL, "pt_BR.UTF-8") == nullptr) GTEST_SKIP() << "pt_BR.UTF-8 not installed";
  std::locale::global(std::locale("pt_BR.UTF-8"));
  EXPECT_EQ(Escrito([](Log& log) { log << 3.5 << ";" << 1234.25 << ";" << 1234567; }),
            "3.5;1234.25;1234567");
}

TEST(Log, Utf8NoArquivoComLocaleC) {
  LocaleTrocado guarda;
  setlocale(LC_ALL, "C");
  const std::string texto =
      Escrito([](Log& log) { log << "SAÍDA " << wxString::FromUTF8("Comutação") << " "; });
  EXPECT_EQ(texto, "SAÍDA Comutação ");
}

TEST(Log, AcrescentaAoArquivoExistente) {
  const std::string nome = ArquivoNovo();
  {
    Log primeiro(nome.c_str(), nullptr);
    primeiro << '\r' << "primeira execucao";
  }
  {
    Log segundo(nome.c_str(), nullptr);
    segundo << '\r' << "segunda execucao";
  }
  const std::string texto = LeArquivo(nome);
  EXPECT_TRUE(std::regex_match(
      texto, std::regex(R"(\n\d+\.\d{3} - primeira execucao\n\d+\.\d{3} - segunda execucao)")))
      << texto;
}

TEST(Log, ArquivoQueNaoAbreEIgnorado) {
  Log log("pasta-que-nao-existe/ZQXLog.txt", nullptr);
  log << '\r' << "nada" << 1 << 2.0 << wxString("x") << '\n';
  EXPECT_TRUE(LeArquivo("pasta-que-nao-existe/ZQXLog.txt").empty());
}

// Without a toolkit no pass ends by itself: Descarrega hands the message being
// written to the file while the Log lives, so a failure's last line is there.
TEST(Log, DescarregaLevaAMensagemEmCursoAoArquivo) {
  const std::string nome = ArquivoNovo();
  Log log(nome.c_str(), nullptr);
  log << '\r' << "primeira" << '\r' << "[Serial::GetChar]Recebido" << ' ' << 94 << ' ' << 68;
  log.Descarrega();
  EXPECT_TRUE(std::regex_match(
      LeArquivo(nome),
      std::regex(R"(\n\d+\.\d{3} - primeira\n\d+\.\d{3} - \[Serial::GetChar\]Recebido 94 68)")))
      << LeArquivo(nome);
  log << ' ' << 48;
  log.Descarrega();
  const std::string texto = LeArquivo(nome);
  ASSERT_GE(texto.size(), 9u);
  EXPECT_EQ(texto.substr(texto.size() - 9), " 94 68 48") << texto;
}

TEST(Log, LinhasCompletasSobrevivemAoKill) {
  const std::string nome = ArquivoNovo();
  const pid_t filho = fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    Log* log = new Log(nome.c_str(), nullptr);  // never destroyed: the kill comes first
    for (int i = 1; i <= 5; ++i) *log << '\r' << "linha " << i;
    *log << '\r' << "linha incompleta";
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(filho, &status, 0), filho);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::string texto = LeArquivo(nome);
  EXPECT_TRUE(std::regex_search(
      texto, std::regex(R"(^(\n\d+\.\d{3} - linha \d){5}\n)")))
      << texto;
  for (int i = 1; i <= 5; ++i) {
    EXPECT_NE(texto.find("linha " + std::to_string(i) + "\n"), std::string::npos) << i;
  }
}

// The box alone, as the window's log box takes the pieces.
class CaixaDeTeste : public DestinoLog {
 public:
  void Acrescenta(const wxString& texto) override { recebido += texto; }
  wxString recebido;
};

// A log file that cannot be created says so, by its whole path and the
// reason, in FalhaArquivo and as the box's first line; the box goes on
// receiving everything. A path through a regular file fails for root too.
TEST(Log, ArquivoQueNaoPodeSerCriadoDizQualEPorQue) {
  zqxtest::PastaTemporaria pasta;
  ASSERT_FALSE(pasta.Pasta().empty());
  std::ofstream(pasta.Caminho("comum")) << "um arquivo, não uma pasta\n";
  struct Caso {
    std::string caminho;
    const char* motivo;
  };
  std::vector<Caso> casos = {
      {pasta.Caminho("comum") + "/ZQXLog.txt", "o caminho passa por um arquivo que não é pasta"},
      {pasta.Caminho("nao-existe") + "/ZQXLog.txt", "a pasta não existe"},
  };
  // Root writes a folder whatever its mode: this case runs for the others.
  const std::string protegida = pasta.Caminho("so-leitura");
  if (geteuid() != 0) {
    std::filesystem::create_directory(protegida);
    std::filesystem::permissions(protegida, std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_exec);
    casos.push_back({protegida + "/ZQXLog.txt", "sem permissão de escrita na pasta"});
  }
  for (const Caso& c : casos) {
    CaixaDeTeste caixa;
    {
      Log log(c.caminho.c_str(), &caixa);
      const std::string esperado = "O registro " + c.caminho + " não pôde ser criado (" +
                                   c.motivo + "): nada desta sessão fica em arquivo.";
      EXPECT_EQ(log.FalhaArquivo().utf8_string(), esperado) << c.caminho;
      log << '\r' << "[A::B]depois";
      log.Descarrega();
      const std::string recebido = caixa.recebido.utf8_string();
      const size_t falha = recebido.find(" - [Log::Log]" + esperado + "\n");
      EXPECT_EQ(recebido.rfind('\n', falha), 0u) << "the box's first line: " << recebido;
      EXPECT_GT(recebido.find(" - [A::B]depois"), falha) << recebido;
    }
    EXPECT_FALSE(std::filesystem::exists(c.caminho)) << c.caminho;
  }
  if (geteuid() != 0) std::filesystem::permissions(protegida, std::filesystem::perms::owner_all);

  // A relative name is told by its whole path, and an open file says nothing.
  const std::string nome = ArquivoNovo();
  Log aberto(nome.c_str(), nullptr);
  EXPECT_EQ(aberto.FalhaArquivo(), wxString());
}

}  // namespace
