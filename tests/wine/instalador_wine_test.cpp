// The Windows installer under Wine, as a technician's PC runs it: a silent
// install into Program Files with the Start-menu shortcut and the sample model
// table, the uninstall entry (icon, version, size), zqx on the system's PATH
// of a terminal opened afterwards, the program started from the shortcut's
// command and folder (it works in the user's own folder), the installed
// program connected to the simulated device, and a silent uninstall that
// leaves only the user's folder and the PATH as it was.
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio_wine.h"
#include "file_util.h"
#include "srec_cat.h"

namespace {

using zqxtest::Dispositivo;
using zqxtest::EsperaAte;
using zqxtest::kEsperaWine;
using zqxtest::ProgramaWine;

// One of the ports scripts/windows declares to Wine (a port it does not
// declare is no port to the program).
const int kCom = 5;
const char* const kAtalho = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Monitor ZQX.lnk";
const char* const kPrograma = "C:\\Program Files\\ZQX Monitor\\zqx-monitor.exe";

std::string NoPrefixo(const std::string& caminho) { return zqxtest::Ambiente("WINEPREFIX") + caminho; }

const std::string kPastaInstalada = "/drive_c/Program Files/ZQX Monitor";
const std::string kArquivoAtalho =
    "/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Monitor ZQX.lnk";

// The user's own folder in the prefix (Wine names the user as the system does).
std::string PastaUsuario() {
  const passwd* usuario = getpwuid(getuid());
  return NoPrefixo("/drive_c/users/" + std::string(usuario != nullptr ? usuario->pw_name : "") +
                   "/AppData/Local/zqx-monitor");
}

bool Existe(const std::string& caminho) { return access(caminho.c_str(), F_OK) == 0; }

std::string Tabela() { return zqxtest::LeArquivo(zqxtest::Ambiente("ZQX_SOURCE_DIR") + "/data/Upsconstraints.xml"); }

// Runs a Windows program to its end; its exit status.
int Roda(const std::string& programa, const std::vector<std::string>& argumentos) {
  ProgramaWine p(programa, argumentos);
  return p.Termina(kEsperaWine);
}

struct Resultado {
  int status;
  std::string saida;
};

// Runs `wine` with `argumentos` (quoted for the shell) to its end.
Resultado Wine(const std::vector<std::string>& argumentos) {
  std::string comando = "wine";
  for (const std::string& a : argumentos) comando += " " + zqxtest::Aspas(a);
  Resultado r{-1, ""};
  FILE* tubo = popen(comando.c_str(), "r");
  if (tubo == nullptr) return r;
  char bloco[4096];
  for (size_t n; (n = fread(bloco, 1, sizeof bloco, tubo)) > 0;) r.saida.append(bloco, n);
  const int estado = pclose(tubo);
  r.status = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  return r;
}

// The data of the registry value `nome` under `chave`, as "reg query" prints
// it ("    NAME    REG_TYPE    DATA"); empty when there is none.
std::string ValorRegistro(const std::string& chave, const std::string& nome) {
  const std::string saida = Wine({"reg", "query", chave, "/v", nome}).saida;
  const std::string inicio = "    " + nome + "    REG_";
  const size_t linha = saida.find(inicio);
  if (linha == std::string::npos) return "";
  const size_t dados = saida.find("    ", linha + inicio.size());
  const size_t fim = saida.find_first_of("\r\n", dados);
  return dados == std::string::npos ? "" : saida.substr(dados + 4, fim - dados - 4);
}

const char* const kAmbiente =
    "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const char* const kRemocao =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\zqx-monitor";

std::string PathDoSistema() { return ValorRegistro(kAmbiente, "Path"); }

// `zqx --version` typed in a terminal opened now (its PATH the system's).
Resultado ZqxNoTerminal() { return Wine({"cmd", "/c", "zqx --version"}); }

// Asks the running monitor to close (its windows get WM_CLOSE, as from the
// close box) until its log, written out as it ends, holds `trecho`.
bool FechaMonitorAte(const std::string& log, const std::string& trecho) {
  return EsperaAte(
      [&] {
        if (zqxtest::LeArquivo(log).find(trecho) != std::string::npos) return true;
        Roda("taskkill", {"/IM", "zqx-monitor.exe"});
        return zqxtest::LeArquivo(log).find(trecho) != std::string::npos;
      },
      kEsperaWine);
}

TEST(InstaladorWine, InstalaIniciaPeloAtalhoConectaEDesinstala) {
  ASSERT_FALSE(zqxtest::Ambiente("WINEPREFIX").empty()) << "WINEPREFIX is not set";
  const std::string instalador = zqxtest::Ambiente("ZQX_WINDOWS_BUILD") + "/zqx-monitor-setup-" +
                                 zqxtest::Ambiente("ZQX_VERSAO") + ".exe";
  ASSERT_TRUE(Existe(instalador)) << instalador;
  ASSERT_FALSE(Existe(NoPrefixo(kPastaInstalada))) << "already installed";
  const std::string log = PastaUsuario() + "/ZQXLog.txt";
  std::remove(log.c_str());
  std::remove((PastaUsuario() + "/Upsconstraints.xml").c_str());

  const std::string pathAntes = PathDoSistema();
  ASSERT_FALSE(pathAntes.empty());
  EXPECT_NE(ZqxNoTerminal().status, 0) << "zqx runs before the install";

  ASSERT_EQ(Roda(instalador, {"/S"}), 0);
  const struct {
    const char* instalado;
    const char* construido;  // in the cross build's src folder
  } programas[] = {{"zqx-monitor.exe", "zqx-monitor.exe"}, {"zqx.exe", "zqx/zqx.exe"}};
  for (const auto& p : programas) {
    EXPECT_EQ(zqxtest::LeArquivo(NoPrefixo(kPastaInstalada) + "/" + p.instalado),
              zqxtest::LeArquivo(zqxtest::Ambiente("ZQX_WINDOWS_BUILD") + "/src/" + p.construido))
        << p.instalado;
  }
  EXPECT_EQ(zqxtest::LeArquivo(NoPrefixo(kPastaInstalada) + "/Upsconstraints.xml"), Tabela());
  EXPECT_TRUE(Existe(NoPrefixo(kPastaInstalada) + "/uninstall.exe"));
  EXPECT_TRUE(Existe(NoPrefixo(kArquivoAtalho)));
  EXPECT_EQ(zqxtest::LeArquivo(PastaUsuario() + "/Upsconstraints.xml"), Tabela());

  // The uninstall entry ("Apps"): the program's icon, the version and the
  // size of the install folder in KB.
  EXPECT_EQ(ValorRegistro(kRemocao, "DisplayIcon"), kPrograma);
  EXPECT_EQ(ValorRegistro(kRemocao, "DisplayVersion"), zqxtest::Ambiente("ZQX_VERSAO"));
  size_t bytes = 0;
  for (const char* arquivo :
       {"zqx-monitor.exe", "zqx.exe", "Upsconstraints.xml", "uninstall.exe"}) {
    bytes += zqxtest::LeArquivo(NoPrefixo(kPastaInstalada) + "/" + arquivo).size();
  }
  EXPECT_EQ(std::stoul(ValorRegistro(kRemocao, "EstimatedSize"), nullptr, 16), bytes / 1024);

  // zqx from a terminal: the install folder at the end of the system's PATH.
  const std::string pathInstalado = pathAntes + ";C:\\Program Files\\ZQX Monitor";
  EXPECT_EQ(PathDoSistema(), pathInstalado);
  const Resultado zqx = ZqxNoTerminal();
  EXPECT_EQ(zqx.status, 0);
  EXPECT_EQ(zqx.saida, "zqx " + zqxtest::Ambiente("ZQX_VERSAO") + "\r\n");

  // A second install keeps the table the user has made their own, and adds
  // the folder to the PATH no second time.
  std::ofstream(PastaUsuario() + "/Upsconstraints.xml") << "<Modelos/>";
  ASSERT_EQ(Roda(instalador, {"/S"}), 0);
  EXPECT_EQ(zqxtest::LeArquivo(PastaUsuario() + "/Upsconstraints.xml"), "<Modelos/>");
  EXPECT_EQ(PathDoSistema(), pathInstalado);

  // From the shortcut the program works in the user's folder.
  ASSERT_EQ(Roda("start", {kAtalho}), 0);
  ASSERT_TRUE(EsperaAte([&] { return Existe(log); }, kEsperaWine)) << "the monitor did not start";
  EXPECT_TRUE(FechaMonitorAte(
      log, "Pasta de trabalho C:\\users\\" + std::string(getpwuid(getuid())->pw_name) +
               "\\AppData\\Local\\zqx-monitor"))
      << zqxtest::LeArquivo(log);

  // The installed program reaches the device through a COM port.
  {
    Dispositivo d(zqxtest::NaCom(kCom));
    ASSERT_TRUE(d.Iniciado()) << d.Erro();
    ProgramaWine monitor(kPrograma, {"--pasta-usuario", "\\\\.\\COM" + std::to_string(kCom)},
                         {"ZQX_AUTOCONNECT=1"});
    EXPECT_TRUE(EsperaAte([&] { return !d.Quadros().empty() && !d.Quadros()[0].resposta.empty(); },
                          kEsperaWine))
        << "the status request did not reach the device";
    // The record's last byte (the end byte 254) trails the write's line, which
    // the log writes out once the next line starts (the measurement poll's).
    EXPECT_TRUE(EsperaAte([&] { return zqxtest::LeArquivo(log).find(" 254\n") != std::string::npos; },
                          kEsperaWine))
        << zqxtest::LeArquivo(log);
    EXPECT_TRUE(FechaMonitorAte(log, "[Serial::~Serial]Destruido objeto Serial"));
  }

  ASSERT_EQ(Roda(NoPrefixo(kPastaInstalada) + "/uninstall.exe", {"/S"}), 0);
  // The uninstaller works on from a copy of itself, after it has returned.
  EXPECT_TRUE(EsperaAte([&] { return !Existe(NoPrefixo(kPastaInstalada)); }, kEsperaWine))
      << "Program Files still holds the program";
  EXPECT_FALSE(Existe(NoPrefixo(kArquivoAtalho)));
  EXPECT_TRUE(Existe(log)) << "the user's folder is theirs and stays";
  EXPECT_EQ(PathDoSistema(), pathAntes);
  EXPECT_NE(ZqxNoTerminal().status, 0) << "zqx still runs after the uninstall";
  EXPECT_EQ(ValorRegistro(kRemocao, "DisplayName"), "") << "the uninstall entry stays";
}

}  // namespace
