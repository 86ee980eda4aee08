// The same firmware update by `zqx flash`, straight on the simulator's
// pseudo-terminal and through Debian's ser2net on 127.0.0.1 (rfc2217://, the
// two rate changes made by the server), alternated in one run on a fresh
// simulated device each time: what the network costs an update, in time and
// in zqx's own CPU time (the server's is not counted). ser2net runs twice:
// as it comes (it holds each byte from the device for about two
// characters' time in case more follow, "chardelay") and with that wait off,
// as the README's configuration has it.
//
// Usage: rede_bench [--rodadas N] [--bytes N] [--xon MS]
//   --rodadas N  updates of each kind, alternated (default 3)
//   --bytes N    the image's data bytes (default 16384: 514 lines)
//   --xon MS     the device's time from XOFF to XON (default 30, its own)
// The zqx program is found beside this program's folder (../src/zqx/zqx).
// Exits 1 when an update fails, or when the network without the wait took
// longer than the pseudo-terminal by more than kFolga in the sum of the runs.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Simulador.h"
#include "apoio_imagem.h"
#include "apoio_opcoes.h"
#include "apoio_processo.h"
#include "processo_zqx.h"
#include "servidor_ser2net.h"

namespace {

using Relogio = std::chrono::steady_clock;

// The network's extra time allowed: the steps are the same 5 ms either way,
// and a line's round trip through the server is well under one step.
constexpr double kFolga = 0.10;
constexpr int kEsperaMs = 600000;
const char* const kPacote = "rede_bench.zqx";

struct Opcoes {
  int rodadas = 3;
  size_t bytes = 16384;
  int xon = 30;
};

struct Medida {
  bool ok = false;
  double segundos = 0;
  double cpu = 0;  // zqx's user and system time
};

// The CPU time of the children waited for so far.
double CpuDosFilhos() {
  rusage uso{};
  getrusage(RUSAGE_CHILDREN, &uso);
  return uso.ru_utime.tv_sec + uso.ru_stime.tv_sec +
         (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

// How the update reaches the device.
enum Caminho { PTY, SER2NET, SER2NET_SEM_ESPERA };

// One update of a fresh device (its header 100 ms after the line is at
// 19200, `xon` ms from each XOFF to its XON) by `caminho`.
Medida Atualiza(const Opcoes& o, Caminho caminho, const std::vector<uint8_t>& dados) {
  Medida m;
  zqxsim::Configuracao cfg;
  cfg.ruido = 0;
  cfg.atrasoCabecalhoMs = 100;
  cfg.atrasoXonMs = o.xon;
  zqxsim::Simulador sim(cfg);
  if (sim.Inicia() != zqxsim::Simulador::kOk) return m;
  zqxtest::ServidorSer2net servidor;
  std::string porta = sim.Porta();
  if (caminho != PTY) {
    std::string erro;
    if (!servidor.Inicia(sim.Porta(), zqxtest::ServidorSer2net::RFC2217, &erro,
                         caminho == SER2NET_SEM_ESPERA)) {
      std::fprintf(stderr, "ser2net: %s\n", erro.c_str());
      return m;
    }
    porta = servidor.Nome();
  }
  const double cpuAntes = CpuDosFilhos();
  const Relogio::time_point inicio = Relogio::now();
  const zqxtest::Execucao r = zqxtest::Zqx({"flash", porta, kPacote}, kEsperaMs);
  m.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
  m.cpu = CpuDosFilhos() - cpuAntes;
  m.ok = r.codigo == 0 && sim.Ajustes().firmware == zqxbench::kFirmwareNovo && sim.Flash() == dados;
  if (!m.ok) {
    std::fprintf(stderr, "zqx flash %s: exit %d: %s", porta.c_str(), r.codigo,
                 zqxtest::UltimoErro(r.erro).c_str());
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Opcoes o;
  if (!zqxbench::LeOpcoesNumericas(argc, argv,
                                   {{"--rodadas", &o.rodadas}, {"--bytes", &o.bytes}, {"--xon", &o.xon}})) {
    std::fprintf(stderr, "usage: rede_bench [--rodadas N] [--bytes N] [--xon MS]\n");
    return 2;
  }
  if (!zqxtest::ServidorSer2net::Disponivel()) {
    std::fprintf(stderr, "rede_bench: ser2net is not installed (scripts/install-deps)\n");
    return 2;
  }
  const std::string zqx = zqxbench::UsaZqxDoBuild();
  const std::vector<std::string> linhas = zqxbench::Imagem(o.bytes);
  wxString erro;
  if (!zqxbench::CriaPacote(linhas, "rede_bench.srec", kPacote, &erro)) {
    std::fprintf(stderr, "package: %s\n", static_cast<const char*>(erro.utf8_str()));
    return 1;
  }
  const std::vector<uint8_t> dados = zqxbench::DadosImagem(o.bytes);
  std::printf("image: %zu data bytes, %zu lines; device XON %d ms; zqx: %s\n", o.bytes,
              linhas.size(), o.xon, zqx.c_str());
  std::printf("%6s %9s %9s %9s %8s %8s %8s %9s %9s\n", "run", "pty(s)", "ser2net", "sem esp.",
              "pty cpu", "cpu", "cpu", "/pty", "/pty");
  const char* const nomes[] = {"pty", "ser2net", "ser2net chardelay off"};
  Medida soma[3];
  for (int i = 1; i <= o.rodadas; ++i) {
    Medida m[3];
    for (int c = 0; c < 3; ++c) {
      m[c] = Atualiza(o, static_cast<Caminho>(c), dados);
      if (!m[c].ok) {
        std::printf("%6d update failed: %s\n", i, nomes[c]);
        return 1;
      }
      soma[c].segundos += m[c].segundos;
      soma[c].cpu += m[c].cpu;
    }
    std::printf("%6d %9.2f %9.2f %9.2f %8.2f %8.2f %8.2f %9.3f %9.3f\n", i, m[0].segundos,
                m[1].segundos, m[2].segundos, m[0].cpu, m[1].cpu, m[2].cpu,
                m[1].segundos / m[0].segundos, m[2].segundos / m[0].segundos);
  }
  const double razao = soma[SER2NET_SEM_ESPERA].segundos / soma[PTY].segundos;
  std::printf("%6s %9.2f %9.2f %9.2f %8.2f %8.2f %8.2f %9.3f %9.3f  %s\n", "all", soma[0].segundos,
              soma[1].segundos, soma[2].segundos, soma[0].cpu, soma[1].cpu, soma[2].cpu,
              soma[1].segundos / soma[0].segundos, razao,
              razao <= 1 + kFolga ? "without chardelay the network adds at most 10 %"
                                  : "the network is SLOWER");
  return razao <= 1 + kFolga ? 0 : 1;
}
