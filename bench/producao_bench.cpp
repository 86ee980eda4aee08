// The production line's throughput and its loop's cost, in one run:
//   throughput: the same recipe (a 4 KiB package, a one-setting profile,
//     limits) run by LinhaProducao on one simulated unit alone, then on eight
//     at once, every unit behind a 16 ms USB adapter; prints each run's time
//     to the last verdict and the ratio (goal: eight within 1.1 x one);
//   loop cost: the processor time of the line's 5 ms step (LinhaProducao::
//     Passo, every posto's controller and executor) per posto and step,
//     measured on this thread's CPU clock during the eight-unit run, and the
//     ports one core could serve at that cost (goal: 32). Under callgrind
//     (valgrind --tool=callgrind --toggle-collect='LinhaProducao::Passo*')
//     the same run gives the step's instructions; the steps and postos
//     printed divide them.
//
// Usage: producao_bench [--kib N]   N: the package's image size (default 4)
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/init.h>

#include "LinhaProducao.h"
#include "ReceitaProducao.h"
#include "Simulador.h"
#include "apoio_imagem.h"

namespace {

using Relogio = std::chrono::steady_clock;

double CpuDaThread() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

struct Medida {
  double segundos = 0;
  double cpuPasso = 0;  // seconds of this thread inside Passo
  long passos = 0;
  int aprovadas = 0;
};

// Runs `receita` on `n` fresh simulated units (firmware 14) to the last verdict.
Medida Roda(const ReceitaProducao& receita, int n) {
  std::vector<std::unique_ptr<zqxsim::Simulador>> sims;
  std::vector<std::string> portas;
  for (int i = 0; i < n; ++i) {
    zqxsim::Configuracao cfg;
    cfg.ruido = 0;
    cfg.latenciaUsbMs = 16;
    cfg.atrasoCabecalhoMs = 100;
    sims.push_back(std::make_unique<zqxsim::Simulador>(cfg));
    std::string erro;
    if (sims.back()->Inicia(&erro) != zqxsim::Simulador::kOk) {
      std::fprintf(stderr, "simulator: %s\n", erro.c_str());
      std::exit(1);
    }
    portas.push_back(sims.back()->Porta());
  }
  LinhaProducao linha(receita, portas, false);
  for (const std::string& f : linha.Abre()) std::fprintf(stderr, "%s\n", f.c_str());
  Medida m;
  const Relogio::time_point inicio = Relogio::now();
  Relogio::time_point proximo = inicio;
  while (!linha.Terminada()) {
    std::this_thread::sleep_until(proximo);
    proximo = Relogio::now() + std::chrono::milliseconds(LinhaProducao::PERIODO_MS);
    std::vector<PostoProducao::Evento> eventos;
    const double antes = CpuDaThread();
    linha.Passo(&eventos);
    m.cpuPasso += CpuDaThread() - antes;
    ++m.passos;
  }
  m.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
  for (const auto& posto : linha.Postos()) m.aprovadas += posto->Aprovadas();
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer toolkit;
  size_t kib = 4;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--kib") == 0) kib = static_cast<size_t>(std::atoi(argv[i + 1]));
  }
  wxString erro;
  if (!zqxbench::CriaPacote(zqxbench::Imagem(kib * 1024), "producao.srec", "producao.zqx",
                            &erro)) {
    std::fprintf(stderr, "package: %s\n", erro.utf8_string().c_str());
    return 1;
  }
  std::ofstream("producao.zqxperfil") << "<zqxperfil versao=\"1\">\n"
                                         " <ajuste nome=\"subtensao-120\" valor=\"95\"/>\n"
                                         "</zqxperfil>\n";
  std::ofstream("producao.zqxreceita")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<zqxreceita versao=\"1\" nome=\"bench\">\n"
         " <pacote arquivo=\"producao.zqx\"/>\n"
         " <perfil arquivo=\"producao.zqxperfil\"/>\n"
         " <aceite medida=\"rede1-tensao\" min=\"100\" max=\"250\"/>\n"
         "</zqxreceita>\n";
  ReceitaProducao receita;
  if (!ReceitaProducao::Le("producao.zqxreceita", &receita, &erro)) {
    std::fprintf(stderr, "recipe: %s\n", erro.utf8_string().c_str());
    return 1;
  }
  const Medida um = Roda(receita, 1);
  const Medida oito = Roda(receita, 8);
  std::printf("package %zu KiB\n", kib);
  std::printf("1 unit : %.2f s, %d passed, %ld steps\n", um.segundos, um.aprovadas, um.passos);
  std::printf("8 units: %.2f s, %d passed\n", oito.segundos, oito.aprovadas);
  std::printf("ratio 8/1: %.3f (goal <= 1.1)\n", oito.segundos / um.segundos);
  const double porPosto = oito.cpuPasso / oito.passos / 8;
  std::printf("loop: %ld steps of 8 postos, %.1f us CPU per posto and step\n", oito.passos,
              porPosto * 1e6);
  // What callgrind's count inside Passo divides by.
  std::printf("posto-steps in both runs: %ld\n", um.passos + 8 * oito.passos);
  std::printf("ports one core serves at 5 ms: %.0f (goal >= 32)\n",
              LinhaProducao::PERIODO_MS / 1000.0 / porPosto);
  return um.aprovadas == 1 && oito.aprovadas == 8 ? 0 : 1;
}
