// zqx-sim in a class: a simulated ZQX transfer switch (application firmware
// and bootloader) on a pseudo-terminal, run on a thread of its own. The
// zqx-sim program is a thin wrapper around it; tests and other programs run it
// in-process and talk to it through the port like any monitor would.
//
// Typical use:
//   zqxsim::Configuracao cfg;          // model 5, hardware 2, firmware 14, ...
//   cfg.ruido = 0;                     // exact measurements
//   zqxsim::Simulador sim(cfg);
//   if (sim.Inicia() != zqxsim::Simulador::kOk) ...;
//   open(sim.Porta().c_str(), ...)     // the monitor's side of the line
//   sim.Comando("input1 off");         // steer it while it runs
//   sim.Quadros();                     // what reached the device, in order
//   sim.Para();                        // or let the destructor stop it
//
// Every public member may be called from any thread; they serialise on one
// mutex with the simulator's thread.
#ifndef ZQX_SIM_SIMULADOR_H
#define ZQX_SIM_SIMULADOR_H

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AdaptadorUsb.h"
#include "Configuracao.h"
#include "Dispositivo.h"
#include "EstadoDispositivo.h"
#include "LinhaEntrada.h"
#include "PseudoTerminal.h"
#include "Quadro.h"

namespace zqxsim {

class Simulador {
 public:
  // Results of Inicia.
  static constexpr int kOk = 0;
  static constexpr int kErroTerminal = -1;  // no pseudo-terminal could be opened
  static constexpr int kErroLink = -2;      // the --link symlink could not be made
  static constexpr int kErroEstado = -3;    // the state file exists but cannot be read
  static constexpr int kJaIniciado = -4;    // already running
  // Result of Comando besides those of Cenario::Executa (0, -1 unknown
  // command, -2 bad arguments).
  static constexpr int kParado = -3;  // the simulator is not running

  // How often the line's settings are looked at (the monitor's baud rate
  // changes are seen within this time).
  static constexpr Milissegundos kIntervaloLinha{5};
  // A port that cannot be opened again after a hang-up is retried this often.
  static constexpr Milissegundos kNovaTentativa{1000};

  // Copies `cfg`. Nothing is opened before Inicia.
  explicit Simulador(const Configuracao& cfg);
  // Stops as Para() does.
  ~Simulador();

  Simulador(const Simulador&) = delete;
  Simulador& operator=(const Simulador&) = delete;

  // Called with the slave's path each time the port opens: from Inicia, on the
  // caller's thread, and after a hang-up, on the simulator's thread. Never
  // called with the mutex held, so it may call the accessors. Set before
  // Inicia.
  void AoAbrirPorta(std::function<void(const std::string&)> f) { aoAbrirPorta = std::move(f); }
  // Called on the simulator's thread with each message for the technician
  // (header sent, firmware updated, a file that could not be written). Set
  // before Inicia.
  void AoAvisar(std::function<void(const std::string&)> f) { aoAvisar = std::move(f); }

  // Reads the state file (if any), opens the port, makes the link (if any) and
  // starts the thread. Returns kOk, kErroTerminal, kErroLink, kErroEstado or
  // kJaIniciado; on a failure nothing is left open or running and `erro` (may
  // be null) receives a line saying why. After Para, Inicia starts a fresh
  // device.
  int Inicia(std::string* erro = nullptr);
  // Stops the thread, closes the port (the monitor sees a hang-up), removes
  // the link and writes the flash file. Harmless when not running; while
  // another thread's Para is stopping it, returns at once.
  void Para();
  bool Rodando() const;

  // The slave's path the monitor opens ("/dev/pts/N"); empty when not running
  // or while hung up.
  std::string Porta() const;
  // Runs one scenario command (see Cenario; "help" lists them). "wait MS"
  // blocks the caller for MS ms, or until Para. Returns Cenario's result or
  // kParado; `mensagem` (may be null) receives the command's one-line answer.
  int Comando(const std::string& linha, std::string* mensagem = nullptr);

  // Everything the device received since the start or LimpaQuadros, oldest
  // first (at most Dispositivo::kMaximoQuadros): frames, pauses, S-records,
  // and refused or lost bytes, each with the answer the device gave.
  std::vector<Quadro> Quadros() const;
  void LimpaQuadros();
  // What the device holds now (the defaults of the configuration before Inicia).
  EstadoDispositivo Ajustes() const;
  // APLICACAO or BOOTLOADER.
  Dispositivo::Modo Modo() const;
  // The flash contents from the lowest to the highest address written (gaps
  // 0xFF); `inicio` (may be null) receives the lowest address. Empty when
  // nothing was written.
  std::vector<uint8_t> Flash(uint32_t* inicio = nullptr) const;

 private:
  // Inicia's work under the mutex; `motivo` receives the failure's line.
  int Abre(std::string& motivo);
  // The thread's body: one turn per byte read, deadline or tick.
  void Laco();
  // One turn with the mutex held, at `agora`; returns when the next turn is due.
  Instante Turno(Instante agora);
  // Handles a requested hang-up and the reopening after it.
  void TrataDesligamento(Instante agora);
  // Waits (without the mutex) until `prazo`, a byte from the monitor, a port
  // event or a wake-up.
  void Espera(Instante prazo);
  void Acorda();

  const Configuracao cfg;
  std::function<void(const std::string&)> aoAbrirPorta;
  std::function<void(const std::string&)> aoAvisar;

  mutable std::mutex mutex;
  std::condition_variable parado;
  std::unique_ptr<Dispositivo> dispositivo;
  // Between the device and the port: holds what the device sends until its
  // next burst (passes it at once without a latency).
  std::unique_ptr<AdaptadorUsb> adaptador;
  // Between the port and the device: what the monitor writes, until the line
  // has carried it.
  LinhaEntrada entrada;
  PseudoTerminal pty;
  std::thread linha;
  bool parar = false;
  // Descriptor that wakes the thread (an eventfd); -1 when not running.
  int despertador = -1;
  // The master reported a hang-up or an error: leave it out of the next wait.
  bool masterComErro = false;
  // When a hung-up port is due to be opened again.
  std::optional<Instante> reabrirEm;
  // Filled by the turn, delivered by the thread once the mutex is released.
  std::vector<std::string> avisosPendentes;
  std::string portaAberta;
};

}  // namespace zqxsim

#endif
