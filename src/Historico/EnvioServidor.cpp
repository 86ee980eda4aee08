/*
 * Carries pending actions from the station's outbox to the server on a thread of its own. Acorda
 * requests a pass and Laco runs it, trying again on a timer while actions remain. Outcomes queue
 * as events until TomaEventos collects them. The connections are used by that thread alone, while
 * `trava` guards the request flag and the events.
 */
#include "EnvioServidor.h"

#include <chrono>

#include "CaixaSaida.h"
#include "ConexaoSQLite.h"
#include "EsquemaHistorico.h"
#include "ServidorHistorico.h"
#include "TabelaAcoes.h"
#include "TransacaoBanco.h"

// The thread starts here, so the members Laco uses must be declared before `fio`: members are
// initialized in declaration order.
EnvioServidor::EnvioServidor(std::string a, std::string s)
    : arquivo(std::move(a)), servidor(std::move(s)), fio(&EnvioServidor::Laco, this) {}

EnvioServidor::~EnvioServidor() { Encerra(); }

void EnvioServidor::Acorda() {
  {
    // Under the lock, the flag cannot change between Laco's test and its wait, which would lose
    // the wake-up.
    const std::lock_guard<std::mutex> guarda(trava);
    pedida = true;
  }
  sinal.notify_one();
}

void EnvioServidor::Encerra() {
  {
    const std::lock_guard<std::mutex> guarda(trava);
    encerrar = true;
  }
  sinal.notify_one();
  if (fio.joinable()) fio.join();
}

std::vector<EnvioServidor::Evento> EnvioServidor::TomaEventos() {
  const std::lock_guard<std::mutex> guarda(trava);
  std::vector<Evento> tomados;
  tomados.swap(eventos);
  return tomados;
}

void EnvioServidor::Registra(Evento evento) {
  const std::lock_guard<std::mutex> guarda(trava);
  eventos.push_back(std::move(evento));
}

void EnvioServidor::Laco() {
  std::unique_lock<std::mutex> guarda(trava);
  bool restam = false;
  for (;;) {
    const auto chamado = [this] { return pedida || encerrar; };
    if (!chamado()) {
      if (!restam) {
        sinal.wait(guarda, chamado);
      } else if (!sinal.wait_for(guarda, std::chrono::seconds(INTERVALO_REENVIO_S), chamado)) {
        pedida = true;
      }
    }
    // A pass asked for goes before the end, so the last action written gets
    // its try.
    if (!pedida) return;
    pedida = false;
    // Registra takes this same mutex during the pass, so holding it would deadlock. A request
    // arriving meanwhile sets `pedida` again and gets another pass.
    guarda.unlock();
    restam = !Passada();
    guarda.lock();
  }
}

bool EnvioServidor::Falhou(const std::string& texto) {
  if (remoto && !remoto->Viva()) remoto.reset();
  // Only the first failure in a row is reported; a pass that succeeds clears the flag.
  if (!emFalha) Registra({true, texto, 0});
  emFalha = true;
  return false;
}

bool EnvioServidor::Conecta() {
  std::string erro;
  if (!local) {
    local = ConexaoSQLite::Abre(arquivo, ConexaoSQLite::ESCRITA, &erro);
    if (!local) return Falhou(arquivo + ": " + erro);
  }
  if (remoto && remoto->Viva()) return true;
  remoto = ServidorHistorico::Abre(servidor, &erro);
  if (!remoto) return Falhou(erro);
  // A server a newer program migrated still takes our columns: send anyway,
  // and let a refused row say what is wrong.
  if (EsquemaHistorico::Migra(*remoto, &erro) == EsquemaHistorico::ESQUEMA_FALHOU) {
    remoto.reset();
    return Falhou(erro);
  }
  return true;
}

bool EnvioServidor::Passada() {
  if (!Conecta()) return false;
  long long enviadas = 0;
  bool vazia = false;
  while (!vazia) {
    std::vector<AcaoHistorico> lote;
    if (!CaixaSaida::Pendentes(*local, LOTE, &lote)) return Falhou(arquivo + ": " + local->Erro());
    if (lote.empty()) {
      vazia = true;
      break;
    }
    {
      // Confirmed on the server before Retira touches the outbox: a stop in between sends the
      // batch again instead of losing it.
      TransacaoBanco transacao(*remoto);
      if (!transacao.Comecou()) return Falhou(remoto->Erro());
      for (const AcaoHistorico& acao : lote) {
        if (!TabelaAcoes::Insere(*remoto, acao)) return Falhou(remoto->Erro());
      }
      if (!transacao.Confirma()) return Falhou(remoto->Erro());
    }
    if (!CaixaSaida::Retira(*local, lote)) return Falhou(arquivo + ": " + local->Erro());
    enviadas += static_cast<long long>(lote.size());
    // If LOTE were 100, 250 pending actions would go as 100, 100 and 50, the short batch ending
    // the pass.
    vazia = lote.size() < LOTE;
    // A program on its way out sends one batch more, not the whole backlog.
    if (encerrar) break;
  }
  if (emFalha) Registra({false, std::string(), enviadas});
  emFalha = false;
  return vazia;
}
