// The same firmware update by the window and by `zqx flash`, timed in one
// run: the 64 KiB image of firmware_bench (2050 lines), sent to a fresh
// simulated device each time, the way a technician starts it.
//
// The window: the real main window under the toolkit's event loop, "CONECTA"
// (which reads the device's status record), then, as soon as it reads
// "Pronto", "HABILITAR BOOTLOADER" with the package chosen in its file dialog
// and "Desligue o Nobreak" answered at once; timed from "CONECTA" to the
// status record of the new firmware ("Pronto", "VERSÃO: 2.15").
// zqx: the real program as a process of its own, `zqx flash PORT PACKAGE`,
// which also connects and reads the status record first; timed from its start
// to its exit, so its start-up counts against it too. Both step their
// executor every 5 ms (the window by its fast timer) against
// zqxsim::Simulador in this process.
//
// Usage: flash_bench [--rodadas N] [--xon MS] [--bytes N]
//   --rodadas N  window and zqx runs, alternated (default 1)
//   --xon MS     the device's time from XOFF to XON (default 30, its own)
//   --bytes N    the image's data bytes (default 65536)
// The zqx program is found beside this program's folder (../src/zqx/zqx).
// A failed update is tried again on a fresh device (at most kTentativas
// times) and counted. Exits 1 when an update fails every attempt, or when zqx
// took longer than the window by more than kFolga in the sum of the runs.
#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/modalhook.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MonitorFrm.h"
#include "Simulador.h"
#include "apoio_imagem.h"
#include "apoio_janela.h"
#include "apoio_opcoes.h"
#include "apoio_processo.h"
#include "processo_zqx.h"

namespace {

using Relogio = std::chrono::steady_clock;
using M = MonitorFrm;

// How much slower than the window zqx may be before the goal counts as
// missed: the machine is shared and one run is one sample.
constexpr double kFolga = 0.05;
constexpr int kEsperaMs = 600000;
// Attempts at each update before the run counts as failed.
constexpr int kTentativas = 3;
const char* const kPacote = "flash_bench.zqx";

struct Opcoes {
  int rodadas = 1;
  int xon = 30;
  size_t bytes = 65536;
};

// A device in its application firmware that takes 100 ms to send its header
// (the technician's switch-off) and `xon` ms from each XOFF to its XON.
zqxsim::Configuracao Dispositivo(int xon) {
  zqxsim::Configuracao cfg;
  cfg.ruido = 0;
  cfg.atrasoCabecalhoMs = 100;
  cfg.atrasoXonMs = xon;
  return cfg;
}

// Answers the window's dialogs as a quick technician would: the package in
// the file dialog (once GTK has taken the path), OK to every message box.
class Tecnico : public wxModalDialogHook {
 public:
  Tecnico(zqxbench::Toolkit& t, const wxString& caminho) : toolkit(t), pacote(caminho) {
    Register();
  }
  ~Tecnico() override { Unregister(); }

 protected:
  int Enter(wxDialog* dialogo) override {
    wxFileDialog* arquivo = dynamic_cast<wxFileDialog*>(dialogo);
    if (arquivo == nullptr) return wxID_OK;
    arquivo->SetPath(pacote);
    toolkit.EsperaAte([&] { return arquivo->GetPath() == pacote; }, 60000);
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}

 private:
  zqxbench::Toolkit& toolkit;
  const wxString pacote;
};

struct Medida {
  bool ok = false;
  double segundos = 0;
};

// The flash the device holds is the image's data, and it runs the new firmware.
bool Gravou(const zqxsim::Simulador& sim, const std::vector<uint8_t>& dados) {
  return sim.Ajustes().firmware == zqxbench::kFirmwareNovo && sim.Flash() == dados;
}

Medida PelaJanela(zqxbench::Toolkit& toolkit, const Opcoes& o, const std::vector<uint8_t>& dados) {
  Medida m;
  zqxsim::Simulador sim(Dispositivo(o.xon));
  if (sim.Inicia() != zqxsim::Simulador::kOk) return m;
  zqxbench::Janela j(sim.Porta());
  Tecnico tecnico(toolkit, wxGetCwd() + wxT("/") + kPacote);
  const Relogio::time_point inicio = Relogio::now();
  j.Clica(M::ID_WXBUTTON1);
  if (!toolkit.EsperaAte([&] { return j.Pronto(); }, kEsperaMs)) return m;
  j.Clica(M::ID_WXBUTTON13);
  // The buttons stay disabled from the enable request to the end, passed or
  // failed.
  const bool fim = toolkit.EsperaAte([&] { return j.Pronto(); }, kEsperaMs);
  m.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
  const wxString versao = j.Controle<wxTextCtrl>(M::ID_WXEDIT1)->GetValue();
  m.ok = fim && versao == wxString::FromUTF8("VERSÃO: 2.15") && Gravou(sim, dados);
  return m;
}

Medida PeloZqx(const Opcoes& o, const std::vector<uint8_t>& dados) {
  Medida m;
  zqxsim::Simulador sim(Dispositivo(o.xon));
  if (sim.Inicia() != zqxsim::Simulador::kOk) return m;
  const Relogio::time_point inicio = Relogio::now();
  const zqxtest::Execucao r = zqxtest::Zqx({"flash", sim.Porta(), kPacote}, kEsperaMs);
  m.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
  m.ok = r.codigo == 0 && Gravou(sim, dados);
  if (!m.ok) std::fprintf(stderr, "zqx flash: exit %d: %s", r.codigo, zqxtest::UltimoErro(r.erro).c_str());
  return m;
}

// `medida` until it succeeds, at most kTentativas times; the failures are
// added to `*falhas` and printed, so that an update lost on a shared machine
// shows in the figures instead of ending the run.
template <typename Funcao>
Medida Tenta(Funcao medida, int* falhas) {
  Medida m;
  for (int i = 0; i < kTentativas && !m.ok; ++i) {
    m = medida();
    if (!m.ok) ++*falhas;
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Opcoes o;
  if (!zqxbench::LeOpcoesNumericas(argc, argv,
                                   {{"--rodadas", &o.rodadas}, {"--xon", &o.xon}, {"--bytes", &o.bytes}})) {
    std::fprintf(stderr, "usage: flash_bench [--rodadas N] [--xon MS] [--bytes N]\n");
    return 2;
  }
  const std::string zqx = zqxbench::UsaZqxDoBuild();
  zqxbench::Toolkit toolkit(argc, argv);
  if (!toolkit.Ok()) {
    std::fprintf(stderr, "flash_bench: no display (run under xvfb-run)\n");
    return 2;
  }
  const std::vector<std::string> linhas = zqxbench::Imagem(o.bytes);
  wxString erro;
  if (!zqxbench::CriaPacote(linhas, "flash_bench.srec", kPacote, &erro)) {
    std::fprintf(stderr, "package: %s\n", static_cast<const char*>(erro.utf8_str()));
    return 1;
  }
  const std::vector<uint8_t> dados = zqxbench::DadosImagem(o.bytes);
  std::printf("image: %zu data bytes, %zu lines; device XON %d ms; zqx: %s\n", o.bytes,
              linhas.size(), o.xon, zqx.c_str());
  std::printf("%6s %12s %12s %10s\n", "run", "window(s)", "zqx(s)", "zqx/window");
  double somaJanela = 0, somaZqx = 0;
  int falhasJanela = 0, falhasZqx = 0;
  for (int i = 1; i <= o.rodadas; ++i) {
    const Medida janela = Tenta([&] { return PelaJanela(toolkit, o, dados); }, &falhasJanela);
    const Medida linha = Tenta([&] { return PeloZqx(o, dados); }, &falhasZqx);
    if (!janela.ok || !linha.ok) {
      std::printf("%6d update failed %d times: window %s, zqx %s\n", i, kTentativas,
                  janela.ok ? "ok" : "FAILED", linha.ok ? "ok" : "FAILED");
      return 1;
    }
    somaJanela += janela.segundos;
    somaZqx += linha.segundos;
    std::printf("%6d %12.2f %12.2f %10.3f\n", i, janela.segundos, linha.segundos,
                linha.segundos / janela.segundos);
  }
  std::printf("failed attempts (a line lost, retried on a fresh device): window %d, zqx %d\n",
              falhasJanela, falhasZqx);
  const double razao = somaZqx / somaJanela;
  std::printf("%6s %12.2f %12.2f %10.3f  %s\n", "all", somaJanela, somaZqx, razao,
              razao <= 1 + kFolga ? "zqx is not slower than the window" : "zqx is SLOWER");
  return razao <= 1 + kFolga ? 0 : 1;
}
