// zqx-sim: the simulator as a program. Everything it does lives in Simulador;
// this file only reads the command line, prints the port, and feeds scenario
// commands from standard input and the script file until told to stop.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "Cenario.h"
#include "Opcoes.h"
#include "Simulador.h"

namespace {

void Mensagem(const std::string& texto) {
  if (!texto.empty()) std::cerr << "zqx-sim: " << texto << std::endl;
}

// Runs one scenario line; "quit" asks the program to stop (through the same
// signal path as SIGTERM, so the main loop is the one place that stops it).
// Returns Simulador::Comando's result.
int Executa(zqxsim::Simulador& sim, const std::string& linha) {
  if (linha == "quit") {
    kill(getpid(), SIGTERM);
    return zqxsim::Cenario::kOk;
  }
  std::string mensagem;
  const int r = sim.Comando(linha, &mensagem);
  Mensagem(mensagem);
  return r;
}

void RodaScript(zqxsim::Simulador& sim, const std::string& caminho) {
  std::ifstream script(caminho);
  std::string linha;
  while (std::getline(script, linha)) {
    if (Executa(sim, linha) == zqxsim::Simulador::kParado) return;
  }
}

// Reads standard input line by line until a stop signal arrives.
void LacoPrincipal(zqxsim::Simulador& sim, int sinais) {
  std::string pendente;
  bool entradaAberta = true;
  for (;;) {
    pollfd fds[2] = {{sinais, POLLIN, 0}, {entradaAberta ? STDIN_FILENO : -1, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[0].revents & POLLIN) return;
    if (!(fds[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[512];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      entradaAberta = false;
      continue;
    }
    pendente.append(buffer, static_cast<size_t>(n));
    for (size_t fim; (fim = pendente.find('\n')) != std::string::npos;) {
      Executa(sim, pendente.substr(0, fim));
      pendente.erase(0, fim + 1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  zqxsim::OpcoesPrograma opcoes;
  const int saida = zqxsim::Responde(argc, argv, opcoes, std::cout, std::cerr);
  if (saida != zqxsim::kIniciaSimulador) return saida;
  std::string erro;
  if (!opcoes.script.empty() && !std::ifstream(opcoes.script)) {
    std::cerr << "zqx-sim: cannot read the script " << opcoes.script << std::endl;
    return 1;
  }
  // Blocked before any thread starts, so every thread inherits the mask and
  // the signals arrive only through the signalfd.
  sigset_t parada;
  sigemptyset(&parada);
  sigaddset(&parada, SIGINT);
  sigaddset(&parada, SIGTERM);
  sigaddset(&parada, SIGHUP);
  sigprocmask(SIG_BLOCK, &parada, nullptr);
  const int sinais = signalfd(-1, &parada, SFD_CLOEXEC);
  // A reader that stopped reading the PORT lines must not kill the simulator
  // at the next hang-up.
  signal(SIGPIPE, SIG_IGN);

  zqxsim::Simulador sim(opcoes.cfg);
  sim.AoAbrirPorta([](const std::string& porta) { std::cout << "PORT " << porta << std::endl; });
  sim.AoAvisar(Mensagem);
  if (sinais < 0 || sim.Inicia(&erro) != zqxsim::Simulador::kOk) {
    std::cerr << "zqx-sim: " << (sinais < 0 ? "no signalfd" : erro) << std::endl;
    return 1;
  }
  for (const std::string& comando : opcoes.comandos) {
    if (Executa(sim, comando) != zqxsim::Cenario::kOk) return 2;
  }
  std::thread script;
  if (!opcoes.script.empty()) script = std::thread(RodaScript, std::ref(sim), opcoes.script);
  LacoPrincipal(sim, sinais);
  sim.Para();
  if (script.joinable()) script.join();
  close(sinais);
  return 0;
}
