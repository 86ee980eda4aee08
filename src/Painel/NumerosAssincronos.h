// The plant's serial numbers away from the window's thread. Reserving or
// marking a number on the plant's server may wait for the network (up to
// ServidorHistorico::ESPERA_S to connect, each time it is away), and the
// station window must never stop for it: one thread of its own makes every
// NumerosSerie call, in the order asked, and what it found comes back through
// TomaNumeros and TomaAvisos, which the window's thread calls between ticks.
// The thread never writes to the log (it belongs to the window's thread).
#ifndef ZQX_NUMEROSASSINCRONOS_H
#define ZQX_NUMEROSASSINCRONOS_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "NumerosSerie.h"
#include "PostoProducao.h"

class NumerosAssincronos {
 public:
  // A number reserved for posto `posto`, or none with `motivo`
  // (NumerosSerie::Reserva).
  struct Resposta {
    size_t posto = 0;
    std::string numero;
    std::string motivo;
  };

  // Works on `numeros` (taken) from a thread started here.
  explicit NumerosAssincronos(std::unique_ptr<NumerosSerie> numeros);
  // Does what was asked and not done yet (a number the record confirmed is
  // always marked given), voids each number reserved and never taken
  // ("a estação parou antes de gravá-lo"), then ends the thread.
  ~NumerosAssincronos();
  NumerosAssincronos(const NumerosAssincronos&) = delete;
  NumerosAssincronos& operator=(const NumerosAssincronos&) = delete;

  // The next number for the unit of posto `posto` on `porta`.
  void Pede(size_t posto, const std::string& porta);
  // The number of `unidade` marked given, or void with its reason
  // (RegistroProducao::Marca).
  void Marca(const PostoProducao::Unidade& unidade);
  // `numero`, reserved and then not written to any unit, void for `razao`.
  void Anula(const std::string& numero, const std::string& razao);

  // The numbers reserved since the last call, in the order asked.
  std::vector<Resposta> TomaNumeros();
  // The sentences of trouble since the last call (a number that could not be
  // marked).
  std::vector<std::string> TomaAvisos();

 private:
  void Agenda(std::function<void()> tarefa);
  void Trabalha();

  std::unique_ptr<NumerosSerie> numeros;
  std::mutex mutex;
  std::condition_variable aviso;
  // Guarded by `mutex`: what the thread has still to do, what it found,
  // and whether it is to end once the queue is empty.
  std::deque<std::function<void()>> tarefas;
  std::vector<Resposta> respostas;
  std::vector<std::string> avisos;
  bool fim = false;
  // Started last: everything above exists before it runs.
  std::thread trabalhador;
};

#endif
