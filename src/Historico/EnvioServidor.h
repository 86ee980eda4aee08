// The sending of a station's kept actions (CaixaSaida) to the plant's
// PostgreSQL server, from a thread of its own: the program that writes an
// action never waits for the network. Each pass connects when needed (the
// schema migrated on the server as on a file), sends the kept actions oldest
// first in batches, one transaction each, and takes each batch out of the
// outbox once the server committed it. A pass that fails leaves the actions
// kept; the next one comes with the next action, or INTERVALO_REENVIO_S later.
// An action the server refuses is set aside with its reason (CaixaSaida), so
// that the actions after it still go. No fault of the server or the network
// ends the thread or changes what the station's file holds.
//
// The thread never writes to the log (the log belongs to the program's main
// thread): it queues what happened, and the owner takes it with TomaEventos.
#ifndef ZQX_HISTORICO_ENVIOSERVIDOR_H
#define ZQX_HISTORICO_ENVIOSERVIDOR_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AcaoHistorico.h"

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
    enum Tipo {
      // The server could not be reached, or did not answer in time: the
      // actions stay kept. `texto`: libpq's reason.
      SEM_RESPOSTA,
      // The server answered and refused the connection (a user, a password
      // or a database it does not know), or the connection broke mid-send.
      CONEXAO,
      // The server answered with an error that is no action's own (its
      // schema could not be read or moved forward, a batch it would not
      // commit).
      SERVIDOR,
      // The station's own file could not be read or changed.
      ARQUIVO,
      // The server refused the action `id` itself: it is set aside
      // (CaixaSaida::Recusa) and the others go on. Told for each.
      RECUSADA,
      // The server took actions again after a failure (`enviadas` of them).
      VOLTOU,
      // The server refused to be moved to this program's schema (a role
      // that may not alter its tables): its version takes the actions as
      // they are, and they go. `texto`: the server's reason.
      ESQUEMA_ANTIGO,
    };
    Tipo tipo;
    // The server's or the file's reason ("connection refused").
    std::string texto;
    std::string id;
    long long enviadas;
  };

  // Starts the thread, which makes a first pass at once (actions kept by an
  // earlier run go as soon as the server answers). `arquivo` is the station's
  // file (already migrated, with its outbox), `servidor` a libpq URI, `nome`
  // the application's name on the server (ServidorHistorico::Nome).
  EnvioServidor(std::string arquivo, std::string servidor, std::string nome);
  // Encerra.
  ~EnvioServidor();

  EnvioServidor(const EnvioServidor&) = delete;
  EnvioServidor& operator=(const EnvioServidor&) = delete;

  // A new action is in the outbox: a pass follows the one under way.
  void Acorda();
  // Lets the pass under way end (after its batch) and, when Acorda asked for
  // one after it started, makes one more, so the action just written gets a
  // try; then stops the thread. Every wait on the server ends within
  // ServidorHistorico::ESPERA_S of this call; what was not sent by then stays
  // kept. Idempotent.
  void Encerra();
  // The events since the last call, oldest first.
  std::vector<Evento> TomaEventos();

 private:
  using Relogio = std::chrono::steady_clock;

  void Laco();
  // One pass, every wait ending by `prazo` or, for a long backlog, by
  // ServidorHistorico::ESPERA_S after its batch began; true when the outbox
  // is empty at its end.
  bool Passada(Relogio::time_point prazo);
  bool Conecta(Relogio::time_point prazo);
  // Sends `lote` in one transaction. False when it failed: `*recusada` is
  // then the index of the action the server refused, or lote.size() when
  // the failure was not the action's own.
  bool EnviaLote(const std::vector<AcaoHistorico>& lote, size_t* recusada);
  void Registra(Evento evento);
  // A failure of kind `tipo`, told once until actions go again.
  bool Falhou(Evento::Tipo tipo, const std::string& texto);
  // The kind of the server's last failure: SEM_RESPOSTA, CONEXAO or
  // SERVIDOR.
  Evento::Tipo TipoDaFalha(const std::string& texto) const;

  const std::string arquivo;
  const std::string servidor;
  const std::string nome;
  // Owned by the thread, used only there.
  std::unique_ptr<ConexaoSQLite> local;
  std::unique_ptr<ConexaoBanco> remoto;
  // The last pass failed and the failure was told.
  bool emFalha = false;

  std::mutex trava;
  std::condition_variable sinal;
  // Under `trava`: a pass is asked for; the events not yet taken; when
  // Encerra was called, the end of every wait after it.
  bool pedida = true;
  std::vector<Evento> eventos;
  Relogio::time_point prazoFinal;
  // Read by the thread between batches without the lock.
  std::atomic<bool> encerrar{false};
  std::thread fio;
};

#endif
