// Idle cost of the window, measured in the toolkit's own event loop beside the
// bare toolkit: moldura_referencia (a frame, a 5 ms timer doing nothing, one
// multi-line box) runs as a process of its own on the same display over the
// same stretches, and every figure is given as the window's, the reference's
// and their ratio, so that a busy machine moves both alike.
//
// The stretches: disconnected (both timers ticking, nothing polled); connected
// to the simulated device (zqx-sim, a process of its own, at 2400 baud) and
// polling it every 5 s; the peak memory of both after that. Then it fills the
// log box with the lines an 8-hour shift of such polling writes (counted from
// the connected stretch, written through LogMaster as the program writes them)
// and reports what one more log line costs, before and after the shift, and
// another stretch of polling with the full log box. Last, a firmware update
// through "ATUALIZAR FIRMWARE" (a zqx-sim started in its bootloader), twice:
// as the program runs it, and with the log box left out (the Log writing the
// file only), so that the difference is what the log box costs.
//
// The cost of an append is taken twice: the call itself (the Log writes the
// file, and Descarrega appends to the text box at once), and the call plus
// the toolkit's events it leaves pending (layout, scrolling, redraw),
// dispatched until none is left.
// Needs a display (run under xvfb-run).
//
// Usage: ocioso_bench [--sim PATH] [--referencia PATH] [--segundos N] [--firmware BYTES]
//   PATH: zqx-sim (default ../sim/zqx-sim beside this program's folder) and the
//         reference (default moldura_referencia beside this program)
//   N: length of each measured stretch of polling (default 60)
//   BYTES: data bytes of the firmware image (default 65536; 0 skips the update)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include "apoio_imagem.h"
#include "apoio_janela.h"
#include "apoio_processo.h"
#include "Log.h"

namespace {

using zqxbench::Janela;
using zqxbench::Processo;
using zqxbench::Toolkit;
using Relogio = std::chrono::steady_clock;
using M = MonitorFrm;

constexpr int kEsperaMs = 30000;
// Both programs settle (fonts, first paints, caches) before anything is counted.
constexpr int kAquecimentoMs = 12000;
constexpr int kEsperaAtualizacaoMs = 900000;
constexpr int kEsperaArquivoMs = 3000;
constexpr int kTentativasArquivo = 20;
constexpr int kTurnoHoras = 8;
constexpr int kAppends = 300;
constexpr long kLinhasPorPasso = 10;
// The longest piece the Log writes whole; longer lines go in several pieces.
constexpr size_t kPeca = 200;
// What the window may cost, as a multiple of the bare toolkit's.
constexpr double kAlvoDesconectado = 1.3;
constexpr double kAlvoConectado = 1.25;
constexpr double kAlvoMemoria = 1.2;
const char* const kPacote = "ocioso.zqx";

struct Opcoes {
  std::string simulador;
  std::string referencia;
  int segundos = 60;
  long firmware = 65536;
};

bool LeOpcoes(int argc, char** argv, Opcoes& o) {
  o.simulador = zqxbench::PastaDoPrograma() + "/../sim/zqx-sim";
  o.referencia = zqxbench::PastaDoPrograma() + "/moldura_referencia";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--sim") == 0) o.simulador = argv[i + 1];
    else if (std::strcmp(argv[i], "--referencia") == 0) o.referencia = argv[i + 1];
    else if (std::strcmp(argv[i], "--segundos") == 0) o.segundos = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--firmware") == 0) o.firmware = std::atol(argv[i + 1]);
    else return false;
  }
  return argc % 2 == 1 && o.segundos > 0 && o.firmware >= 0;
}

// CPU of the window's process and of the reference over one stretch of time.
struct Trecho {
  double cpu = 0;
  double cpuReferencia = 0;
  double segundos = 0;
  double CpuPorMinuto() const { return cpu / segundos * 60; }
  double ReferenciaPorMinuto() const { return cpuReferencia / segundos * 60; }
  double Razao() const { return cpuReferencia > 0 ? cpu / cpuReferencia : 0; }
};

// Starts counting at construction; Fim() gives the stretch so far.
class Cronometro {
 public:
  explicit Cronometro(pid_t referencia)
      : referencia_(referencia),
        cpu_(zqxbench::SegundosCpu()),
        cpuReferencia_(zqxbench::SegundosCpuDe(referencia)),
        inicio_(Relogio::now()) {}
  Trecho Fim() const {
    Trecho t;
    t.segundos = std::chrono::duration<double>(Relogio::now() - inicio_).count();
    t.cpu = zqxbench::SegundosCpu() - cpu_;
    t.cpuReferencia = zqxbench::SegundosCpuDe(referencia_) - cpuReferencia_;
    return t;
  }

 private:
  const pid_t referencia_;
  const double cpu_;
  const double cpuReferencia_;
  const Relogio::time_point inicio_;
};

Trecho Mede(Toolkit& toolkit, int segundos, pid_t referencia) {
  const Cronometro cronometro(referencia);
  toolkit.Roda(segundos * 1000);
  return cronometro.Fim();
}

void ImprimeTrecho(const char* nome, const Trecho& t, double alvo) {
  std::printf("  %-36s window %6.3f  reference %6.3f CPU s/min  ratio %5.2f  (target <= %.2f)\n",
              nome, t.CpuPorMinuto(), t.ReferenciaPorMinuto(), t.Razao(), alvo);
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
    // The box's append at once, whatever the time since the last one.
    LogMaster->Descarrega();
    const Relogio::time_point escrito = Relogio::now();
    // What the append left pending.
    wxTheApp->ProcessPendingEvents();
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

// zqx-sim with exact measurements and the link `link` to its port (given to
// Remove, so the working folder loses it at the end); `extra` adds options.
// Null when it did not start within the wait.
std::unique_ptr<Processo> Simulador(Toolkit& toolkit, zqxbench::PastaDeTrabalho& pasta,
                                    const Opcoes& opcoes, const std::string& nome,
                                    std::vector<std::string> extra = {}) {
  const std::string link = pasta.Caminho() + "/" + nome;
  pasta.Remove(nome);
  std::vector<std::string> args = {opcoes.simulador, "--link", link, "--freeze-noise"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::unique_ptr<Processo> sim(new Processo(args));
  if (!sim->Ok() || !toolkit.EsperaAte([&] { return access(link.c_str(), F_OK) == 0; }, kEsperaMs)) {
    std::fprintf(stderr, "ocioso_bench: zqx-sim did not start (%s)\n", opcoes.simulador.c_str());
    return nullptr;
  }
  return sim;
}

// Answers the window's file dialog with `caminho`. GTK's file chooser takes a
// path only once it has looked at the folder, which it does asynchronously,
// and now and then not at all: the path is given again every few seconds.
// Cancels when the chooser never took it, and says so.
class RespondeArquivo : public wxModalDialogHook {
 public:
  RespondeArquivo(Toolkit& toolkit, const wxString& caminho) : toolkit_(toolkit), caminho_(caminho) {
    Register();
  }
  ~RespondeArquivo() override { Unregister(); }

 protected:
  int Enter(wxDialog* dialogo) override {
    wxFileDialog* arquivo = dynamic_cast<wxFileDialog*>(dialogo);
    if (arquivo == nullptr) return wxID_CANCEL;
    for (int tentativa = 0; tentativa < kTentativasArquivo; ++tentativa) {
      arquivo->SetPath(caminho_);
      if (toolkit_.EsperaAte([&] { return arquivo->GetPath() == caminho_; }, kEsperaArquivoMs)) {
        return wxID_OK;
      }
    }
    std::fprintf(stderr, "ocioso_bench: the file dialog did not take %s\n",
                 static_cast<const char*>(caminho_.utf8_str()));
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

 private:
  Toolkit& toolkit_;
  const wxString caminho_;
};

// One firmware update of kPacote through "ATUALIZAR FIRMWARE" on a fresh
// device in its bootloader, the window's CPU counted from the click to the
// device's new record shown. With `semCaixa` the Log writes the file only
// (a Log of its own, on another file, for the update's connection).
bool Atualiza(Toolkit& toolkit, Janela& j, zqxbench::PastaDeTrabalho& pasta, const Opcoes& opcoes,
              pid_t referencia, bool semCaixa, const std::string& nome, Trecho* trecho) {
  std::unique_ptr<Processo> sim = Simulador(toolkit, pasta, opcoes, nome, {"--bootloader"});
  if (!sim) return false;
  wxArrayString porta;
  porta.Add(wxString::FromUTF8(pasta.Caminho() + "/" + nome));
  j.Frame()->AdicionaPortas(porta);
  Log* daJanela = LogMaster;
  if (semCaixa) {
    pasta.Remove("ZQXLog-sem-caixa.txt");
    LogMaster = new Log("ZQXLog-sem-caixa.txt", nullptr);
  }
  const Cronometro cronometro(referencia);
  {
    RespondeArquivo resposta(toolkit, wxString::FromUTF8(pasta.Caminho() + "/" + kPacote));
    j.Clica(M::ID_WXBUTTON1);
    j.Clica(M::ID_WXBUTTON14);
  }
  const bool terminou = toolkit.RodaAte([&] { return j.Status() == wxT("Pronto"); },
                                        kEsperaAtualizacaoMs);
  *trecho = cronometro.Fim();
  const wxString versao = j.Controle<wxTextCtrl>(M::ID_WXEDIT1)->GetValue();
  j.Clica(M::ID_WXBUTTON1);
  if (semCaixa) {
    delete LogMaster;
    LogMaster = daJanela;
  }
  return terminou && versao == wxString::Format(wxT("VERSÃO: %d.%d"), zqxbench::kHardware,
                                                zqxbench::kFirmwareNovo);
}

// Both updates and their figures; false when one failed.
bool MedeAtualizacao(Toolkit& toolkit, Janela& j, zqxbench::PastaDeTrabalho& pasta,
                     const Opcoes& opcoes, pid_t referencia) {
  const std::vector<std::string> linhas = zqxbench::Imagem(static_cast<size_t>(opcoes.firmware));
  wxString erro;
  pasta.Remove("ocioso.srec");
  pasta.Remove(kPacote);
  if (!zqxbench::CriaPacote(linhas, "ocioso.srec", kPacote, &erro)) {
    std::fprintf(stderr, "ocioso_bench: package: %s\n", static_cast<const char*>(erro.utf8_str()));
    return false;
  }
  std::printf("  firmware update: %ld data bytes, %zu lines, the device's XON after 30 ms\n",
              opcoes.firmware, linhas.size());
  // A fresh log box, as after a start of the program.
  j.Memo()->Clear();
  Trecho comCaixa, semCaixa;
  if (!Atualiza(toolkit, j, pasta, opcoes, referencia, false, "zqx-boot-1", &comCaixa) ||
      !Atualiza(toolkit, j, pasta, opcoes, referencia, true, "zqx-boot-2", &semCaixa)) {
    std::fprintf(stderr, "ocioso_bench: the firmware update failed (status \"%s\", \"%s\")\n",
                 static_cast<const char*>(j.Status().utf8_str()),
                 static_cast<const char*>(
                     j.Controle<wxTextCtrl>(M::ID_WXEDIT1)->GetValue().utf8_str()));
    return false;
  }
  std::printf("  firmware update, as the program runs it: window %.2f CPU s over %.1f s, "
              "reference %.2f CPU s, ratio %.2f; the log box then holds %d lines\n",
              comCaixa.cpu, comCaixa.segundos, comCaixa.cpuReferencia, comCaixa.Razao(),
              j.Memo()->GetNumberOfLines());
  std::printf("  firmware update without the log box: window %.2f CPU s over %.1f s, "
              "reference %.2f CPU s, ratio %.2f\n",
              semCaixa.cpu, semCaixa.segundos, semCaixa.cpuReferencia, semCaixa.Razao());
  // Per second of update, so that a slower second run does not count as cost.
  const double caixa = comCaixa.cpu / comCaixa.segundos - semCaixa.cpu / semCaixa.segundos;
  const double resto = semCaixa.cpu / semCaixa.segundos;
  std::printf("  the log box's share of an update: %.2f CPU s against %.2f for the rest of the "
              "program (%.2f times; target below 1)\n",
              caixa * comCaixa.segundos, resto * comCaixa.segundos, resto > 0 ? caixa / resto : 0);
  return true;
}

// GTK keeps the GL visuals of a display in a property of its root window,
// found by the first GTK program on that display, which loads the GL driver
// to find them (Mesa's, with LLVM: some 55 MB resident); Xvfb forgets the
// property when its last client leaves, a desktop keeps it for the session. A
// program started first on a fresh display would so carry memory the others
// never load: a first copy of the reference takes that cost, and stays until
// both measured programs have started. Null when it did not start.
std::unique_ptr<Processo> PrimeiraReferencia(zqxbench::PastaDeTrabalho& pasta,
                                             const Opcoes& opcoes) {
  const std::string pronta = pasta.Caminho() + "/primeira-pronta";
  pasta.Remove("primeira-pronta");
  std::unique_ptr<Processo> primeira(new Processo({opcoes.referencia, "--pronto", pronta}));
  const Relogio::time_point fim = Relogio::now() + std::chrono::milliseconds(kEsperaMs);
  while (primeira->Ok() && access(pronta.c_str(), F_OK) != 0) {
    if (Relogio::now() >= fim) return nullptr;
    usleep(10000);
  }
  return primeira->Ok() ? std::move(primeira) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Opcoes opcoes;
  if (!LeOpcoes(argc, argv, opcoes)) {
    std::fprintf(stderr, "usage: ocioso_bench [--sim PATH] [--referencia PATH] [--segundos N] "
                         "[--firmware BYTES]\n");
    return 2;
  }
  zqxbench::PastaDeTrabalho pasta;
  std::unique_ptr<Processo> primeira = PrimeiraReferencia(pasta, opcoes);
  Toolkit toolkit(argc, argv);
  if (!pasta.Ok() || !primeira || !toolkit.Ok()) {
    std::fprintf(stderr, "ocioso_bench: no working folder or no display (run under xvfb-run)\n");
    return 2;
  }
  std::unique_ptr<Processo> simulador = Simulador(toolkit, pasta, opcoes, "zqx-porta");
  if (!simulador) return 2;
  pasta.Remove("referencia-pronta");
  Processo referencia({opcoes.referencia, "--pronto", pasta.Caminho() + "/referencia-pronta"});
  if (!referencia.Ok() ||
      !toolkit.EsperaAte([] { return access("referencia-pronta", F_OK) == 0; }, kEsperaMs)) {
    std::fprintf(stderr, "ocioso_bench: the reference did not start (%s)\n",
                 opcoes.referencia.c_str());
    return 2;
  }
  const pid_t ref = referencia.Pid();
  primeira.reset();

  std::printf("Idle cost of the window beside the bare toolkit (moldura_referencia); the device "
              "is zqx-sim at 2400 baud, polled every 5 s\n");
  Janela j(pasta.Caminho() + "/zqx-porta");
  wxTextCtrl* memo = j.Memo();
  toolkit.Roda(kAquecimentoMs);
  ImprimeTrecho("disconnected (timers ticking):", Mede(toolkit, opcoes.segundos, ref),
                kAlvoDesconectado);
  j.Clica(M::ID_WXBUTTON1);
  if (!toolkit.EsperaAte([&] { return j.Pronto(); }, kEsperaMs)) {
    std::fprintf(stderr, "ocioso_bench: the window did not connect\n");
    return 1;
  }
  toolkit.Roda(6000);  // the first poll, and whatever starts once

  const int linhasAntes = memo->GetNumberOfLines();
  const wxString textoAntes = memo->GetValue();
  const Trecho inicial = Mede(toolkit, opcoes.segundos, ref);
  ImprimeTrecho("connected, polling, fresh log box:", inicial, kAlvoConectado);
  const long hwm = zqxbench::MemoriaKb("VmHWM"), hwmReferencia = zqxbench::MemoriaKb("VmHWM", ref);
  std::printf("  %-36s window %ld kB  reference %ld kB  ratio %5.2f  (target <= %.2f)\n",
              "peak memory (VmHWM):", hwm, hwmReferencia,
              hwmReferencia > 0 ? static_cast<double>(hwm) / hwmReferencia : 0, kAlvoMemoria);
  const int linhasMinuto = memo->GetNumberOfLines() - linhasAntes;
  const long linhasTurno = static_cast<long>(linhasMinuto / inicial.segundos * 3600 * kTurnoHoras);
  const CustoAppend antes = MedeAppend(*wxEventLoopBase::GetActive());
  std::printf("  one more log line, fresh log box: %.3f ms the call, %.3f ms with its events "
              "(median of %d)\n",
              antes.chamada, antes.comEventos, kAppends);

  // The shift: the stretch's own lines, again and again.
  const std::vector<wxString> modelo = LinhasSemCarimbo(memo->GetValue().Mid(textoAntes.length()));
  std::printf("  log lines written: %d in %.1f s, so %ld in an %d-hour shift\n", linhasMinuto,
              inicial.segundos, linhasTurno, kTurnoHoras);
  const Relogio::time_point inicioTurno = Relogio::now();
  // A few lines a pass, as the program writes them; the box takes what
  // gathered at most every Log::INTERVALO_CAIXA_MS.
  for (long i = 0; i < linhasTurno && !modelo.empty(); ++i) {
    Escreve(modelo[i % modelo.size()]);
    if (i % kLinhasPorPasso == kLinhasPorPasso - 1) wxTheApp->ProcessPendingEvents();
  }
  toolkit.Bombeia(5000);
  std::printf("  writing the shift's lines took %.1f s; the log box holds %d lines, %zu characters\n",
              std::chrono::duration<double>(Relogio::now() - inicioTurno).count(),
              memo->GetNumberOfLines(), static_cast<size_t>(memo->GetLastPosition()));
  ImprimeMemoria("after the shift");
  const CustoAppend depois = MedeAppend(*wxEventLoopBase::GetActive());
  std::printf("  one more log line after the shift: %.3f ms the call, %.3f ms with its events "
              "(median of %d)\n",
              depois.chamada, depois.comEventos, kAppends);
  ImprimeTrecho("connected, polling, full log box:", Mede(toolkit, opcoes.segundos, ref),
                kAlvoConectado);
  j.Clica(M::ID_WXBUTTON1);

  if (opcoes.firmware > 0 && !MedeAtualizacao(toolkit, j, pasta, opcoes, ref)) return 1;
  return 0;
}
