// The sending of a station's kept actions (CaixaSaida) to the plant's
// PostgreSQL server, from a thread of its own: the program that writes an
// action never waits for the network. Each pass connects when needed (the
// schema migrated on the server as on a file), sends the kept actions oldest
// first in batches, one transaction each, and takes each batch out of the
// outbox once the server committed it. A pass that fails leaves the actions
// kept; the next one comes with the next action, or INTERVALO_REENVIO_S later.
//
// The thread never writes to the log (the log belongs to the program's main
// thread): it queues what happened, and the owner takes it with TomaEventos.
#ifndef ZQX_HISTORICO_ENVIOSERVIDOR_H
#define ZQX_HISTORICO_ENVIOSERVIDOR_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ConexaoBanco;
class ConexaoSQLite;

class EnvioServidor {
 public:
  // Actions sent in one transaction.
  static constexpr size_t LOTE = 200;
  // Seconds between two tries while the server does not answer and actions
  // are kept (a window left open all day sends them once it is back).
  static constexpr int INTERVALO_REENVIO_S = 30;

  // What a pass found, for the owner's log and the technician.
  struct Evento {
    // True: the server could not be reached or refused the actions (the
    // first failure after a success, or the first ever); false: it took
    // actions again after a failure.
    bool falha;
    // The server's or the file's reason ("connection refused"), or how many
    // actions went after the failure.
    std::string texto;
    long long enviadas;
  };

  // Starts the thread, which makes a first pass at once (actions kept by an
  // earlier run go as soon as the server answers). `arquivo` is the station's
  // file (already migrated, with its outbox), `servidor` a libpq URI.
  EnvioServidor(std::string arquivo, std::string servidor);
  // Encerra.
  ~EnvioServidor();

  EnvioServidor(const EnvioServidor&) = delete;
  EnvioServidor& operator=(const EnvioServidor&) = delete;

  // A new action is in the outbox: a pass follows the one under way.
  void Acorda();
  // Lets the pass under way end (after its batch) and, when Acorda asked for
  // one after it started, makes one more, so the action just written gets a
  // try; then stops the thread. A pass that must connect first waits at most
  // ConexaoPostgres::ESPERA_CONEXAO_S for the server. Idempotent.
  void Encerra();
  // The events since the last call, oldest first.
  std::vector<Evento> TomaEventos();

 private:
  void Laco();
  // One pass; true when the outbox is empty at its end.
  bool Passada();
  bool Conecta();
  void Registra(Evento evento);
  // The failure `texto`, told once until actions go again.
  bool Falhou(const std::string& texto);

  const std::string arquivo;
  const std::string servidor;
  // Owned by the thread, used only there.
  std::unique_ptr<ConexaoSQLite> local;
  std::unique_ptr<ConexaoBanco> remoto;
  // The last pass failed and the failure was told.
  bool emFalha = false;

  std::mutex trava;
  std::condition_variable sinal;
  // Under `trava`: a pass is asked for; the events not yet taken.
  bool pedida = true;
  std::vector<Evento> eventos;
  // Read by the thread between batches without the lock.
  std::atomic<bool> encerrar{false};
  std::thread fio;
};

#endif
