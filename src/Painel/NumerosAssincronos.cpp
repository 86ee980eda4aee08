/*
 * Requests become closures in a queue that one worker thread runs in order, and results collect in
 * two vectors until the caller takes them. `mutex` guards the queue, the results and `fim`.
 * `numeros` has no lock of its own: only the worker uses it until the destructor has joined, and
 * only the destructor after that.
 */
#include "NumerosAssincronos.h"

#include <utility>

#include "RegistroProducao.h"

NumerosAssincronos::NumerosAssincronos(std::unique_ptr<NumerosSerie> n)
    : numeros(std::move(n)), trabalhador(&NumerosAssincronos::Trabalha, this) {}

NumerosAssincronos::~NumerosAssincronos() {
  {
    std::lock_guard<std::mutex> trava(mutex);
    fim = true;
  }
  aviso.notify_one();
  // Also waits for the tasks still queued, so `respostas` is complete below and needs no lock.
  trabalhador.join();
  // The thread has ended: the numbers nobody took are this thread's now.
  std::string motivo;
  for (const Resposta& r : respostas) {
    if (!r.numero.empty()) numeros->Anula(r.numero, "a estação parou antes de gravá-lo", &motivo);
  }
}

void NumerosAssincronos::Pede(size_t posto, const std::string& porta) {
  // Captured by value, because the task may run after the caller's strings are gone.
  Agenda([this, posto, porta] {
    Resposta r;
    r.posto = posto;
    r.numero = numeros->Reserva(porta, &r.motivo);
    // Locked only after Reserva returned, so a slow server does not hold up TomaNumeros.
    std::lock_guard<std::mutex> trava(mutex);
    respostas.push_back(std::move(r));
  });
}

void NumerosAssincronos::Marca(const PostoProducao::Unidade& unidade) {
  Agenda([this, unidade] {
    std::vector<std::string> problemas;
    RegistroProducao::Marca(*numeros, unidade, &problemas);
    std::lock_guard<std::mutex> trava(mutex);
    avisos.insert(avisos.end(), problemas.begin(), problemas.end());
  });
}

void NumerosAssincronos::Anula(const std::string& numero, const std::string& razao) {
  Agenda([this, numero, razao] {
    std::string motivo;
    if (numeros->Anula(numero, razao, &motivo)) return;
    std::lock_guard<std::mutex> trava(mutex);
    avisos.push_back(motivo);
  });
}

std::vector<NumerosAssincronos::Resposta> NumerosAssincronos::TomaNumeros() {
  std::lock_guard<std::mutex> trava(mutex);
  std::vector<Resposta> tomadas;
  tomadas.swap(respostas);
  return tomadas;
}

std::vector<std::string> NumerosAssincronos::TomaAvisos() {
  std::lock_guard<std::mutex> trava(mutex);
  std::vector<std::string> tomados;
  tomados.swap(avisos);
  return tomados;
}

void NumerosAssincronos::Agenda(std::function<void()> tarefa) {
  {
    std::lock_guard<std::mutex> trava(mutex);
    tarefas.push_back(std::move(tarefa));
  }
  aviso.notify_one();
}

void NumerosAssincronos::Trabalha() {
  std::unique_lock<std::mutex> trava(mutex);
  for (;;) {
    aviso.wait(trava, [this] { return fim || !tarefas.empty(); });
    // Tests the queue and not `fim`: if the end is asked with three tasks waiting, all three run
    // first.
    if (tarefas.empty()) return;
    std::function<void()> tarefa = std::move(tarefas.front());
    tarefas.pop_front();
    // The database's wait happens without the lock: the window's thread
    // takes what is ready meanwhile.
    trava.unlock();
    tarefa();
    trava.lock();
  }
}
