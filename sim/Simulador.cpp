/*
 * Runs the simulated device on a thread of its own. Each turn, with the mutex held, carries the
 * monitor's bytes from the port through the paced line into the device, and the device's answers
 * through the adapter back to the port. The thread then releases the mutex, delivers the callbacks
 * and sleeps until the nearest deadline or a descriptor wakes it. Calls from other threads take
 * the same mutex; a command also wakes the thread, since it may have changed what is due next.
 */
#include "Simulador.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <ctime>

#include "Cenario.h"
#include "Texto.h"

namespace zqxsim {

namespace {
constexpr int kMaiorEspera = 3600 * 1000;
}  // namespace

Simulador::Simulador(const Configuracao& c) : cfg(c) {}

Simulador::~Simulador() { Para(); }

int Simulador::Inicia(std::string* erro) {
  std::string motivo;
  const int r = Abre(motivo);
  if (r != kOk) {
    if (erro) *erro = motivo;
    return r;
  }
  // Abre has released the mutex by now; Porta locks it again, and it is not recursive.
  if (aoAbrirPorta) aoAbrirPorta(Porta());
  return kOk;
}

int Simulador::Abre(std::string& motivo) {
  std::lock_guard<std::mutex> trava(mutex);
  if (linha.joinable()) {
    motivo = "the simulator is already running";
    return kJaIniciado;
  }
  // The state file is loaded into a copy, so `cfg` keeps its defaults for a later Inicia.
  Configuracao inicial = cfg;
  if (!cfg.arquivoEstado.empty() && inicial.dispositivo.Carrega(cfg.arquivoEstado, motivo) < 0)
    return kErroEstado;
  const int r = pty.Abre(cfg.link);
  if (r == -1) {
    motivo = "no pseudo-terminal could be opened";
    return kErroTerminal;
  }
  // Unlike -1, this result leaves the pseudo-terminal open, so it has to be closed here.
  if (r == -2) {
    pty.Fecha(true);
    motivo = "the link " + cfg.link + " could not be made";
    return kErroLink;
  }
  despertador = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (despertador < 0) {
    pty.Fecha(true);
    motivo = "no eventfd for the simulator's thread";
    return kErroTerminal;
  }
  dispositivo = std::make_unique<Dispositivo>(inicial);
  adaptador = std::make_unique<AdaptadorUsb>(Milissegundos(cfg.latenciaUsbMs), Relogio::now());
  if (cfg.iniciaNoBootloader) dispositivo->EntraBootloader();
  dispositivo->TomaAvisos();
  parar = false;
  masterComErro = false;
  reabrirEm.reset();
  // Started last: Laco blocks on the mutex until this method returns, and so finds every member
  // set.
  linha = std::thread(&Simulador::Laco, this);
  return kOk;
}

void Simulador::Para() {
  {
    std::lock_guard<std::mutex> trava(mutex);
    // A second Para while one is stopping the thread leaves it to the first.
    if (!linha.joinable() || parar) return;
    parar = true;
  }
  parado.notify_all();
  Acorda();
  // Joined without the mutex, because Laco must lock it again before it can see `parar`. The
  // descriptors are closed only afterwards, as Espera uses them unlocked.
  linha.join();
  std::lock_guard<std::mutex> trava(mutex);
  pty.Fecha(true);
  close(despertador);
  despertador = -1;
  // The device is saved but not destroyed, so Quadros, Ajustes and Flash still answer after the
  // stop.
  dispositivo->SalvaFlash();
}

bool Simulador::Rodando() const {
  std::lock_guard<std::mutex> trava(mutex);
  return linha.joinable() && !parar;
}

std::string Simulador::Porta() const {
  std::lock_guard<std::mutex> trava(mutex);
  return linha.joinable() ? pty.Caminho() : std::string();
}

int Simulador::Comando(const std::string& texto, std::string* mensagem) {
  std::string resposta;
  const std::vector<std::string> palavras = Palavras(texto);
  std::unique_lock<std::mutex> trava(mutex);
  int r = Cenario::kOk;
  if (!linha.joinable() || parar) {
    resposta = "the simulator is not running";
    r = kParado;
  } else if (!palavras.empty() && palavras[0] == "wait") {
    int ms = 0;
    if (palavras.size() != 2 || !LeInteiro(palavras[1], 0, kMaiorEspera, ms)) {
      resposta = "usage: wait MS";
      r = Cenario::kArgumentoInvalido;
    } else {
      // Waiting releases the mutex, so the simulator keeps running meanwhile. A wait cut short by
      // Para still returns kOk.
      parado.wait_for(trava, Milissegundos(ms), [this] { return parar; });
    }
  } else {
    r = Cenario::Executa(texto, *dispositivo, resposta);
    Acorda();
  }
  if (mensagem) *mensagem = resposta;
  return r;
}

std::vector<Quadro> Simulador::Quadros() const {
  std::lock_guard<std::mutex> trava(mutex);
  if (!dispositivo) return {};
  return std::vector<Quadro>(dispositivo->Quadros().begin(), dispositivo->Quadros().end());
}

void Simulador::LimpaQuadros() {
  std::lock_guard<std::mutex> trava(mutex);
  if (dispositivo) dispositivo->LimpaQuadros();
}

EstadoDispositivo Simulador::Ajustes() const {
  std::lock_guard<std::mutex> trava(mutex);
  return dispositivo ? dispositivo->Estado() : cfg.dispositivo;
}

Dispositivo::Modo Simulador::Modo() const {
  std::lock_guard<std::mutex> trava(mutex);
  return dispositivo ? dispositivo->ModoAtual() : Dispositivo::Modo::APLICACAO;
}

std::vector<uint8_t> Simulador::Flash(uint32_t* inicio) const {
  std::lock_guard<std::mutex> trava(mutex);
  if (!dispositivo) {
    if (inicio) *inicio = 0;
    return {};
  }
  return dispositivo->Flash().Imagem(inicio);
}

void Simulador::Laco() {
  std::unique_lock<std::mutex> trava(mutex);
  while (!parar) {
    const Instante prazo = Turno(Relogio::now());
    std::vector<std::string> avisos;
    // Swapped out under the mutex and delivered after the unlock, so a callback may call the
    // accessors without deadlock.
    avisos.swap(avisosPendentes);
    std::string porta;
    porta.swap(portaAberta);
    trava.unlock();
    for (const std::string& aviso : avisos) {
      if (aoAvisar) aoAvisar(aviso);
    }
    if (!porta.empty() && aoAbrirPorta) aoAbrirPorta(porta);
    Espera(prazo);
    trava.lock();
  }
}

Instante Simulador::Turno(Instante agora) {
  if (pty.Aberto()) {
    pty.Vigia();
    dispositivo->Linha(pty.Baud(), pty.MonitorPresente(), agora);
    uint8_t buffer[512];
    long n = 0;
    while ((n = pty.Le(buffer, sizeof buffer)) > 0)
      entrada.Chega(buffer, static_cast<size_t>(n), agora, pty.Baud());
  } else {
    dispositivo->Linha(0, false, agora);
  }
  std::vector<uint8_t> chegados;
  int baud = 0;
  // Each call yields bytes of a single rate, so those written before and after a rate change reach
  // the device separately, each with its own baud.
  while (entrada.Entrega(agora, chegados, &baud))
    dispositivo->Recebe(chegados.data(), chegados.size(), agora, baud);
  dispositivo->Avanca(agora);
  std::vector<uint8_t> envio;
  while (dispositivo->ProximoEnvio(agora, envio)) adaptador->Recebe(envio, agora);
  if (adaptador->Entrega(agora, envio)) pty.Escreve(envio.data(), envio.size());
  TrataDesligamento(agora);
  for (std::string& aviso : dispositivo->TomaAvisos()) avisosPendentes.push_back(std::move(aviso));

  // A rate change wakes no descriptor, hence the tick: with kIntervaloLinha at 5 ms, a deadline 2
  // ms away gives a 2 ms wait, one 40 ms away still gives 5 ms.
  Instante prazo = agora + kIntervaloLinha;
  for (const std::optional<Instante>& outro :
       {dispositivo->ProximoPrazo(), adaptador->ProximoPrazo(), entrada.ProximoPrazo()}) {
    if (outro && *outro < prazo) prazo = *outro;
  }
  if (reabrirEm && *reabrirEm < prazo) prazo = *reabrirEm;
  return prazo;
}

void Simulador::TrataDesligamento(Instante agora) {
  const int ms = dispositivo->Falhas().TomaDesligamento();
  // Negative means no hang-up was requested. With 0, `reabrirEm` equals `agora`, so the port
  // closes and reopens within this same turn.
  if (ms >= 0) {
    // An adapter pulled out takes its device name with it: the link goes
    // too, so no monitor opens the pseudo-terminal number another program
    // is given meanwhile.
    pty.Fecha(true);
    adaptador->Esvazia();
    entrada.Esvazia();
    reabrirEm = agora + Milissegundos(ms);
    avisosPendentes.push_back("port hung up for " + std::to_string(ms) + " ms");
  }
  if (!reabrirEm || agora < *reabrirEm) return;
  const int r = pty.Abre(cfg.link);
  if (r == -1) {
    reabrirEm = agora + kNovaTentativa;
    avisosPendentes.push_back("no pseudo-terminal could be opened; trying again");
    return;
  }
  // The port is open despite the missing link, so it is announced below and not retried.
  if (r == -2) avisosPendentes.push_back("the link " + cfg.link + " could not be moved");
  reabrirEm.reset();
  masterComErro = false;
  portaAberta = pty.Caminho();
}

void Simulador::Espera(Instante prazo) {
  // A master that reported an error is left out of one wait only: the turn
  // reads it again at most kIntervaloLinha later.
  pollfd fds[3] = {{despertador, POLLIN, 0}, {pty.DescritorEventos(), POLLIN, 0},
                   {masterComErro ? -1 : pty.DescritorMaster(), POLLIN, 0}};
  masterComErro = false;
  // A deadline already past becomes a zero wait; ppoll rejects a negative timeout.
  const auto restante = std::max(prazo - Relogio::now(), Relogio::duration::zero());
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(restante).count();
  // Nanoseconds matter because a byte at 19200 baud lasts about 0.52 ms, less than poll's
  // millisecond step. A 5 ms wait becomes 0 s and 5000000 ns.
  timespec limite{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  if (ppoll(fds, 3, &limite, nullptr) <= 0) return;
  // A hung-up master stays ready, so polling it again at once would spin the thread.
  masterComErro = (fds[2].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  uint64_t valor = 0;
  if (fds[0].revents & POLLIN) {
    // Reading resets the eventfd counter, so several wake-ups cost one turn; left unread, it would
    // end every later wait immediately.
    const ssize_t lidos = read(despertador, &valor, sizeof valor);
    static_cast<void>(lidos);
  }
}

// The counter keeps its value until read, so a wake-up sent before the thread reaches ppoll is not
// lost.
void Simulador::Acorda() {
  const uint64_t um = 1;
  const ssize_t escritos = write(despertador, &um, sizeof um);
  static_cast<void>(escritos);
}

}  // namespace zqxsim
