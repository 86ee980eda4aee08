// A whole firmware update against the simulated device, timed: the change to
// 19200 baud, the bootloader's header, every line of a 64 KiB image paced by
// XOFF and XON, the return to 2400 baud and the final status query.
//
// It runs the update's real sequence (SequenciaAtualizacao, as the window
// does) on the real executor (UpsMaster over Serial) against zqx-sim's device
// on a pseudo-terminal, one executor step every 5 ms as the window's fast
// timer does, without a window.
// The device starts in its bootloader, as for "ATUALIZAR FIRMWARE".
//
// Usage: firmware_bench [DATA_BYTES [XON_DELAY_MS...]]
//   DATA_BYTES     size of the image's data (default 65536), in S3 records of
//                  32 bytes from address 0
//   XON_DELAY_MS   the device's time from XOFF to XON (its flash write); one
//                  run per value (default: 30, the simulator's own, 12, a fast
//                  device, and 0, an XON right behind its XOFF, read in the
//                  same step)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AtualizacaoFirmware.h"
#include "Bootloader.h"
#include "SequenciaAtualizacao.h"
#include "Simulador.h"
#include "UpsMaster.h"
#include "apoio_imagem.h"
#include "ComandoUPS.h"
#include "Log.h"

namespace {

using Relogio = std::chrono::steady_clock;
using zqxbench::kBytesPorRegistro;

constexpr int kPeriodoMs = 5;  // the window's fast timer
constexpr int kBitsPorByte = 10;  // start, 8 data bits, stop

struct Resultado {
  bool ok = false;
  double segundos = 0;
  long tiques = 0;
  long tiquesAtrasados = 0;  // ticks that started more than a period late
  int linhas = 0;
  long bytesLinha = 0;       // bytes that crossed the line at 19200 baud
  int firmware = -1;
};

// One update of the package "bench.zqx" against a fresh device.
Resultado Atualiza(int atrasoXonMs) {
  Resultado r;
  zqxsim::Configuracao cfg;
  cfg.ruido = 0;
  cfg.iniciaNoBootloader = true;
  // The technician's switch-off, cut to a few ticks.
  cfg.atrasoCabecalhoMs = 50;
  cfg.atrasoXonMs = atrasoXonMs;
  zqxsim::Simulador sim(cfg);
  std::string erro;
  if (sim.Inicia(&erro) != zqxsim::Simulador::kOk) {
    std::fprintf(stderr, "simulator: %s\n", erro.c_str());
    return r;
  }
  Bootloader pacote;
  if (AtualizacaoFirmware::Carrega(pacote, "bench.zqx") != AtualizacaoFirmware::PACOTE_OK) return r;

  UpsMaster master(wxString::FromUTF8(sim.Porta()), AtualizacaoFirmware::VELOCIDADE_APLICACAO);
  if (master.Connect() != UPSMASTER_IDLE) return r;

  SequenciaAtualizacao sequencia;
  SequenciaAtualizacao::Passo passo =
      sequencia.Inicia(&pacote, SequenciaAtualizacao::ENTRADA_CABECALHO, 0, 0);
  std::unique_ptr<GrupoComandoUPS> grupo;
  r.bytesLinha = AtualizacaoFirmware::TAMANHO_CABECALHO;

  const Relogio::time_point inicio = Relogio::now();
  Relogio::time_point proximo = inicio;
  while (passo.acao == SequenciaAtualizacao::ACAO_ENFILEIRA) {
    grupo = std::move(passo.grupo);
    master.Add(grupo.get());
    int e = CMDUPS_EXEC;
    while (e != CMDUPS_PASSOU && e != CMDUPS_FALHOU) {
      proximo += std::chrono::milliseconds(kPeriodoMs);
      std::this_thread::sleep_until(proximo);
      if (Relogio::now() - proximo > std::chrono::milliseconds(kPeriodoMs)) ++r.tiquesAtrasados;
      ++r.tiques;
      master.Exec();
      e = grupo->Estado();
    }
    passo = sequencia.Avanca(*grupo);
  }
  if (passo.acao != SequenciaAtualizacao::ACAO_CONCLUIDA) {
    std::fprintf(stderr, "%s\n", static_cast<const char*>(passo.mensagem.utf8_str()));
    return r;
  }
  r.linhas = sequencia.LinhasConfirmadas();
  // Each line, its XOFF and its XON.
  r.bytesLinha += sequencia.BytesConfirmados() + 2L * r.linhas;
  r.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
  r.firmware = sim.Ajustes().firmware;
  r.ok = true;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const size_t dados = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 65536;
  std::vector<int> atrasos;
  for (int i = 2; i < argc; ++i) atrasos.push_back(std::atoi(argv[i]));
  if (atrasos.empty()) atrasos = {30, 12, 0};

  const std::vector<std::string> linhas = zqxbench::Imagem(dados);
  wxString erro;
  if (!zqxbench::CriaPacote(linhas, "bench.srec", "bench.zqx", &erro)) {
    std::fprintf(stderr, "package: %s\n", static_cast<const char*>(erro.utf8_str()));
    return 1;
  }
  // Every byte received is logged, as in the window (which also shows it in
  // its log box; here the log goes to the file only).
  LogMaster = new Log("firmware_bench_log.txt", nullptr);

  std::printf("image: %zu data bytes, %zu lines (S0, %zu S3 of %d bytes, S7)\n", dados,
              linhas.size(), linhas.size() - 2, kBytesPorRegistro);
  std::printf("%8s %10s %10s %10s %8s %10s %10s %8s\n", "XON(ms)", "wall(s)", "line(s)", "ratio",
              "ticks", "ticks/ln", "ms/line", "late");
  int falhas = 0;
  for (int atraso : atrasos) {
    const Resultado r = Atualiza(atraso);
    if (!r.ok || r.firmware != zqxbench::kFirmwareNovo) {
      std::printf("%8d update failed (see firmware_bench_log.txt)\n", atraso);
      ++falhas;
      continue;
    }
    const double linha = static_cast<double>(r.bytesLinha) * kBitsPorByte /
                         AtualizacaoFirmware::VELOCIDADE_BOOTLOADER;
    std::printf("%8d %10.2f %10.2f %10.2f %8ld %10.2f %10.2f %8ld\n", atraso, r.segundos, linha,
                r.segundos / linha, r.tiques, static_cast<double>(r.tiques) / r.linhas,
                1000.0 * r.segundos / r.linhas, r.tiquesAtrasados);
  }
  delete LogMaster;
  LogMaster = nullptr;
  return falhas == 0 ? 0 : 1;
}
