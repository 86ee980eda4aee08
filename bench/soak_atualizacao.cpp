// Soak test of the firmware update: N whole updates of a 16 KiB image by the
// real `zqx flash` program (the Release build beside this one) against a fresh
// simulated device each time, as a technician's bench meets them: the
// device's XON comes 0 to 40 ms after its XOFF (its flash write), a USB-serial
// adapter hands its bytes over every 0 to 16 ms (0: none), both drawn at
// random, and every second update runs with a busy loop on every core beside
// it, so that zqx's 5 ms steps come late.
//
// Every update must end with exit 0, the device on its new firmware and its
// flash equal to the image, byte for byte. One row per update: its delays,
// whether the cores were busy, its time (zqx's start to its exit: start-up,
// status query, enable request, the header's 100 ms, every line, the final
// query) against the line time (what the bootloader's part of the transfer
// needs at 19200 baud: header, every line's characters, XOFF and XON, ten bits
// a byte). Exits 1 when an update fails.
//
// The program runs in the current folder (package, image, zqx's ZQXLog.txt).
//
// Usage: soak_atualizacao [--atualizacoes N] [--semente N]
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <wx/init.h>

#include "AtualizacaoFirmware.h"
#include "Simulador.h"
#include "apoio_imagem.h"
#include "apoio_opcoes.h"
#include "apoio_processo.h"
#include "processo_zqx.h"

namespace {

using Relogio = std::chrono::steady_clock;

constexpr size_t kBytesImagem = 16384;
constexpr int kMaiorXonMs = 40;
constexpr int kMaiorLatenciaMs = 16;
constexpr int kCabecalhoMs = 100;
// The bootloader's XOFF and XON after each line.
constexpr long kBytesPorLinha = 2;
constexpr int kBitsPorByte = 10;  // start, 8 data bits, stop
constexpr int kEsperaMs = 600000;
const char* const kPacote = "soak_atualizacao.zqx";

struct Opcoes {
  int atualizacoes = 50;
  unsigned semente = 1;
};

// A busy loop on every core while it lives: child processes that only spin,
// at the same priority as everything else.
class Ocupacao {
 public:
  explicit Ocupacao(bool ligada) {
    const unsigned nucleos = ligada ? std::max(1u, std::thread::hardware_concurrency()) : 0;
    for (unsigned i = 0; i < nucleos; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        for (volatile unsigned long voltas = 0;; voltas = voltas + 1) {
        }
      }
      if (pid > 0) filhos.push_back(pid);
    }
  }
  ~Ocupacao() {
    for (pid_t pid : filhos) kill(pid, SIGKILL);
    for (pid_t pid : filhos) waitpid(pid, nullptr, 0);
  }
  Ocupacao(const Ocupacao&) = delete;
  Ocupacao& operator=(const Ocupacao&) = delete;

 private:
  std::vector<pid_t> filhos;
};

struct Rodada {
  int xon = 0;
  int latencia = 0;
  bool ocupado = false;
};

struct Medida {
  bool ok = false;
  double segundos = 0;
  std::string falha;
};

Medida Atualiza(const Rodada& r, const std::vector<uint8_t>& dados) {
  Medida m;
  // Forked before the simulator's thread starts.
  const Ocupacao ocupacao(r.ocupado);
  zqxsim::Configuracao cfg;
  cfg.ruido = 0;
  cfg.atrasoCabecalhoMs = kCabecalhoMs;
  cfg.atrasoXonMs = r.xon;
  cfg.latenciaUsbMs = r.latencia;
  zqxsim::Simulador sim(cfg);
  std::string erro;
  if (sim.Inicia(&erro) != zqxsim::Simulador::kOk) {
    m.falha = "simulator: " + erro;
    return m;
  }
  const Relogio::time_point inicio = Relogio::now();
  const zqxtest::Execucao e = zqxtest::Zqx({"flash", sim.Porta(), kPacote}, kEsperaMs);
  m.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
  if (e.codigo != 0) {
    m.falha = "zqx exit " + std::to_string(e.codigo) + ": " + zqxtest::UltimoErro(e.erro);
  } else if (sim.Ajustes().firmware != zqxbench::kFirmwareNovo) {
    m.falha = "the device did not restart on its new firmware";
  } else if (sim.Flash() != dados) {
    m.falha = "the device's flash differs from the image";
  }
  m.ok = m.falha.empty();
  return m;
}

// Wall time over line time, per kind of update.
struct Resumo {
  int n = 0;
  double soma = 0;
  double maior = 0;
  void Conta(double razao) {
    ++n;
    soma += razao;
    maior = std::max(maior, razao);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Opcoes o;
  if (!zqxbench::LeOpcoesNumericas(argc, argv,
                                   {{"--atualizacoes", &o.atualizacoes}, {"--semente", &o.semente}})) {
    std::fprintf(stderr, "usage: soak_atualizacao [--atualizacoes N] [--semente N]\n");
    return 2;
  }
  wxInitializer wx;
  const std::string zqx = zqxbench::UsaZqxDoBuild();
  const std::vector<std::string> linhas = zqxbench::Imagem(kBytesImagem);
  wxString erro;
  if (!zqxbench::CriaPacote(linhas, "soak_atualizacao.srec", kPacote, &erro)) {
    std::fprintf(stderr, "package: %s\n", static_cast<const char*>(erro.utf8_str()));
    return 2;
  }
  const std::vector<uint8_t> dados = zqxbench::DadosImagem(kBytesImagem);
  long bytesLinha = AtualizacaoFirmware::TAMANHO_CABECALHO;
  for (const std::string& l : linhas) bytesLinha += static_cast<long>(l.size()) + kBytesPorLinha;
  const double segundosLinha = static_cast<double>(bytesLinha) * kBitsPorByte /
                               AtualizacaoFirmware::VELOCIDADE_BOOTLOADER;

  std::printf("Soak of the firmware update: %d updates of %zu data bytes (%zu lines, line time "
              "%.2f s) by %s, seed %u; busy loops: %u\n",
              o.atualizacoes, kBytesImagem, linhas.size(), segundosLinha, zqx.c_str(), o.semente,
              std::max(1u, std::thread::hardware_concurrency()));
  std::printf("%4s %8s %12s %5s %9s %9s %8s  %s\n", "#", "XON(ms)", "adapter(ms)", "busy",
              "wall(s)", "line(s)", "ratio", "result");
  std::mt19937 gerador(o.semente);
  std::uniform_int_distribution<int> xon(0, kMaiorXonMs);
  std::uniform_int_distribution<int> latencia(0, kMaiorLatenciaMs);
  Resumo livre, ocupado;
  int passaram = 0;
  for (int i = 1; i <= o.atualizacoes; ++i) {
    Rodada r;
    r.xon = xon(gerador);
    r.latencia = latencia(gerador);
    r.ocupado = i % 2 == 0;
    const Medida m = Atualiza(r, dados);
    const double razao = m.segundos / segundosLinha;
    std::printf("%4d %8d %12d %5s %9.2f %9.2f %8.3f  %s\n", i, r.xon, r.latencia,
                r.ocupado ? "yes" : "no", m.segundos, segundosLinha, razao,
                m.ok ? "byte-exact" : m.falha.c_str());
    if (!m.ok) continue;
    ++passaram;
    (r.ocupado ? ocupado : livre).Conta(razao);
  }
  for (const auto& [nome, resumo] : {std::make_pair("idle", livre), std::make_pair("busy", ocupado)}) {
    if (resumo.n == 0) continue;
    std::printf("%s: %d updates, wall/line mean %.3f, largest %.3f\n", nome, resumo.n,
                resumo.soma / resumo.n, resumo.maior);
  }
  std::printf("%d of %d updates byte-exact\n", passaram, o.atualizacoes);
  return passaram == o.atualizacoes ? 0 : 1;
}
