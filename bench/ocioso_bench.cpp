// Idle cost of the window, measured in the toolkit's own event loop: first
// disconnected (its two timers ticking, nothing polled), then connected to the
// simulated device (zqx-sim, a process of its own, at 2400 baud) and polling it
// every 5 s. For each stretch (a minute by default) it reports the CPU seconds
// the window's process spent, and its memory. Then it fills the log box with
// the lines an 8-hour shift of such polling writes (counted from the connected
// minute, written through LogMaster as the program writes them) and reports
// what one more log line costs, before and after the shift, the memory, and
// another minute of polling with the full log box.
//
// The cost of an append is taken twice: the call itself (the Log writes the
// file and appends to the text box), and the call plus the toolkit's events it
// leaves pending (layout, scrolling, redraw), dispatched until none is left.
// Needs a display (run under xvfb-run).
//
// Usage: ocioso_bench [--sim PATH] [--segundos N]
//   PATH: the zqx-sim program (default: ../sim/zqx-sim beside this program's folder)
//   N: length of each measured stretch of polling (default 60)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "apoio_janela.h"
#include "apoio_processo.h"
#include "log.h"

extern char** environ;

namespace {

using zqxbench::Janela;
using Relogio = std::chrono::steady_clock;
using M = MonitorFrm;

constexpr int kEsperaMs = 30000;
constexpr int kTurnoHoras = 8;
constexpr int kAppends = 300;
// The longest piece the Log writes whole; longer lines go in several pieces.
constexpr size_t kPeca = 200;

struct Opcoes {
  std::string simulador;
  int segundos = 60;
};

std::string PastaDoPrograma() {
  char caminho[4096];
  const ssize_t n = readlink("/proc/self/exe", caminho, sizeof caminho - 1);
  if (n <= 0) return ".";
  caminho[n] = '\0';
  std::string texto(caminho);
  return texto.substr(0, texto.rfind('/'));
}

bool LeOpcoes(int argc, char** argv, Opcoes& o) {
  o.simulador = PastaDoPrograma() + "/../sim/zqx-sim";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--sim") == 0) o.simulador = argv[i + 1];
    else if (std::strcmp(argv[i], "--segundos") == 0) o.segundos = std::atoi(argv[i + 1]);
    else return false;
  }
  return argc % 2 == 1 && o.segundos > 0;
}

// zqx-sim on its own, with exact measurements and the link `link` to its port;
// stopped by the destructor.
class Simulador {
 public:
  Simulador(const std::string& programa, const std::string& link) {
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    for (int fd : {0, 1, 2}) {
      posix_spawn_file_actions_addopen(&acoes, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    std::vector<std::string> args = {programa, "--link", link, "--freeze-noise"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&acoes);
  }
  ~Simulador() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  Simulador(const Simulador&) = delete;
  Simulador& operator=(const Simulador&) = delete;
  bool Ok() const { return pid > 0; }

 private:
  pid_t pid = -1;
};

// CPU and wall time of a stretch of the program's own event loop.
struct Trecho {
  double cpu = 0;
  double segundos = 0;
  double CpuPorMinuto() const { return cpu / segundos * 60; }
};

Trecho Mede(zqxbench::Toolkit& toolkit, int segundos) {
  const double cpu = zqxbench::SegundosCpu();
  const Relogio::time_point inicio = Relogio::now();
  toolkit.Roda(segundos * 1000);
  Trecho t;
  t.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
  t.cpu = zqxbench::SegundosCpu() - cpu;
  return t;
}

// One log line as the program writes it: '\r', then the text in pieces.
void Escreve(const wxString& texto) {
  *LogMaster << '\r';
  for (size_t i = 0; i < texto.length(); i += kPeca) *LogMaster << texto.Mid(i, kPeca);
}

// Median time of one more log line, in ms: the call alone, and the call with
// the toolkit events it leaves pending.
struct CustoAppend {
  double chamada = 0;
  double comEventos = 0;
};

CustoAppend MedeAppend(wxEventLoopBase& laco) {
  const wxString linha = wxT("[Serial::Write]Enviando 8 bytes zqx-porta");
  std::vector<double> chamada, comEventos;
  for (int i = 0; i < kAppends; ++i) {
    while (laco.Pending()) laco.Dispatch();
    const Relogio::time_point inicio = Relogio::now();
    Escreve(linha);
    const Relogio::time_point escrito = Relogio::now();
    while (laco.Pending()) laco.Dispatch();
    const Relogio::time_point fim = Relogio::now();
    chamada.push_back(std::chrono::duration<double, std::milli>(escrito - inicio).count());
    comEventos.push_back(std::chrono::duration<double, std::milli>(fim - inicio).count());
  }
  return {zqxbench::Mediana(chamada), zqxbench::Mediana(comEventos)};
}

// The lines of `texto` with their time stamps ("12.345 - ") taken off.
std::vector<wxString> LinhasSemCarimbo(const wxString& texto) {
  std::vector<wxString> linhas;
  size_t inicio = 0;
  while (inicio < texto.length()) {
    size_t fim = texto.find('\n', inicio);
    if (fim == wxString::npos) fim = texto.length();
    const wxString linha = texto.Mid(inicio, fim - inicio);
    const size_t separador = linha.find(wxT(" - "));
    if (separador != wxString::npos) linhas.push_back(linha.Mid(separador + 3));
    inicio = fim + 1;
  }
  return linhas;
}

void ImprimeMemoria(const char* quando) {
  std::printf("  memory %s: VmRSS %ld kB, VmHWM %ld kB\n", quando, zqxbench::MemoriaKb("VmRSS"),
              zqxbench::MemoriaKb("VmHWM"));
}

}  // namespace

int main(int argc, char** argv) {
  Opcoes opcoes;
  if (!LeOpcoes(argc, argv, opcoes)) {
    std::fprintf(stderr, "usage: ocioso_bench [--sim PATH] [--segundos N]\n");
    return 2;
  }
  zqxbench::PastaDeTrabalho pasta;
  zqxbench::Toolkit toolkit(argc, argv);
  if (!pasta.Ok() || !toolkit.Ok()) {
    std::fprintf(stderr, "ocioso_bench: no working folder or no display (run under xvfb-run)\n");
    return 2;
  }
  const std::string link = pasta.Caminho() + "/zqx-porta";
  pasta.Remove("zqx-porta");
  Simulador simulador(opcoes.simulador, link);
  if (!simulador.Ok() ||
      !toolkit.EsperaAte([&] { return access(link.c_str(), F_OK) == 0; }, kEsperaMs)) {
    std::fprintf(stderr, "ocioso_bench: zqx-sim did not start (%s)\n", opcoes.simulador.c_str());
    return 2;
  }

  std::printf("Idle cost of the window; the device is zqx-sim at 2400 baud, polled every 5 s\n");
  Janela j(link);
  wxTextCtrl* memo = j.Memo();
  // The timers alone: the fast one ticks every 5 ms whether connected or not.
  toolkit.Roda(2000);
  const Trecho desconectado = Mede(toolkit, opcoes.segundos);
  std::printf("  disconnected (timers ticking, nothing polled): %.3f CPU s per minute\n",
              desconectado.CpuPorMinuto());
  j.Clica(M::ID_WXBUTTON1);
  if (!toolkit.EsperaAte([&] { return j.Pronto(); }, kEsperaMs)) {
    std::fprintf(stderr, "ocioso_bench: the window did not connect\n");
    return 1;
  }
  toolkit.Roda(6000);  // the first poll, and whatever starts once

  const int linhasAntes = memo->GetNumberOfLines();
  const wxString textoAntes = memo->GetValue();
  const Trecho inicial = Mede(toolkit, opcoes.segundos);
  const int linhasMinuto = memo->GetNumberOfLines() - linhasAntes;
  const long linhasTurno = static_cast<long>(linhasMinuto / inicial.segundos * 3600 * kTurnoHoras);
  std::printf("  connected, fresh log box: %.3f CPU s per minute (%.3f s over %.1f s)\n",
              inicial.CpuPorMinuto(), inicial.cpu, inicial.segundos);
  ImprimeMemoria("after that stretch");
  const CustoAppend antes = MedeAppend(*wxEventLoopBase::GetActive());
  std::printf("  one more log line, fresh log box: %.3f ms the call, %.3f ms with its events "
              "(median of %d)\n",
              antes.chamada, antes.comEventos, kAppends);

  // The shift: the minute's own lines, again and again.
  const std::vector<wxString> modelo = LinhasSemCarimbo(memo->GetValue().Mid(textoAntes.length()));
  std::printf("  log lines written: %d in %.1f s, so %ld in an %d-hour shift\n", linhasMinuto,
              inicial.segundos, linhasTurno, kTurnoHoras);
  const Relogio::time_point inicioTurno = Relogio::now();
  for (long i = 0; i < linhasTurno && !modelo.empty(); ++i) Escreve(modelo[i % modelo.size()]);
  toolkit.Bombeia(5000);
  std::printf("  writing the shift's lines took %.1f s; the log box holds %d lines, %zu characters\n",
              std::chrono::duration<double>(Relogio::now() - inicioTurno).count(),
              memo->GetNumberOfLines(), static_cast<size_t>(memo->GetLastPosition()));
  ImprimeMemoria("after the shift");
  const CustoAppend depois = MedeAppend(*wxEventLoopBase::GetActive());
  std::printf("  one more log line after the shift: %.3f ms the call, %.3f ms with its events "
              "(median of %d)\n",
              depois.chamada, depois.comEventos, kAppends);
  const Trecho cheio = Mede(toolkit, opcoes.segundos);
  std::printf("  connected, full log box: %.3f CPU s per minute (%.3f s over %.1f s)\n",
              cheio.CpuPorMinuto(),
              cheio.cpu, cheio.segundos);
  ImprimeMemoria("at the end");

  j.Clica(M::ID_WXBUTTON1);
  return 0;
}
