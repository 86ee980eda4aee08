#include "EnvioServidor.h"

#include "CaixaSaida.h"
#include "ConexaoSQLite.h"
#include "DataUtc.h"
#include "EsquemaHistorico.h"
#include "ServidorHistorico.h"
#include "TabelaAcoes.h"
#include "TransacaoBanco.h"

namespace {

std::chrono::steady_clock::time_point DaquiA(int segundos) {
  return std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
}

}  // namespace

EnvioServidor::EnvioServidor(std::string a, std::string s, std::string n)
    : arquivo(std::move(a)),
      servidor(std::move(s)),
      nome(std::move(n)),
      fio(&EnvioServidor::Laco, this) {}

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
    if (!encerrar) prazoFinal = DaquiA(ServidorHistorico::ESPERA_S);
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
    // its try, unless the time the program gave for its end is over.
    if (!pedida || (encerrar && Relogio::now() >= prazoFinal)) return;
    pedida = false;
    const Relogio::time_point prazo =
        encerrar ? prazoFinal : DaquiA(ServidorHistorico::ESPERA_S);
    guarda.unlock();
    restam = !Passada(prazo);
    guarda.lock();
  }
}

EnvioServidor::Evento::Tipo EnvioServidor::TipoDaFalha(const std::string& texto) const {
  // A server that answered and said no to the connection ("FATAL: password
  // authentication failed", "database ... does not exist").
  if (texto.find("FATAL") != std::string::npos) return Evento::CONEXAO;
  if (!remoto || remoto->Esgotou()) return Evento::SEM_RESPOSTA;
  // A connection that broke after it was made; else the server answered.
  return remoto->Viva() ? Evento::SERVIDOR : Evento::CONEXAO;
}

bool EnvioServidor::Falhou(Evento::Tipo tipo, const std::string& texto) {
  if (!emFalha) Registra({tipo, texto, std::string(), 0});
  emFalha = true;
  return false;
}

bool EnvioServidor::Conecta(Relogio::time_point prazo) {
  std::string erro;
  if (!local) {
    local = ConexaoSQLite::Abre(arquivo, ConexaoSQLite::ESCRITA, &erro);
    if (!local) return Falhou(Evento::ARQUIVO, arquivo + ": " + erro);
  }
  if (remoto && remoto->Viva()) {
    remoto->Prazo(prazo);
    return true;
  }
  // A broken connection is replaced only here, outside any transaction on it.
  remoto = ServidorHistorico::Abre(servidor, nome, prazo, &erro);
  if (!remoto) return Falhou(TipoDaFalha(erro), erro);
  // A server a newer program migrated still takes our columns: send anyway,
  // and let a refused row say what is wrong.
  const int esquema = EsquemaHistorico::Migra(*remoto, &erro);
  if (esquema == EsquemaHistorico::ESQUEMA_FALHOU) {
    const Evento::Tipo tipo = TipoDaFalha(erro);
    remoto.reset();
    return Falhou(tipo, erro);
  }
  // Once per connection: the DBA's to mend, not the technician's.
  if (esquema == EsquemaHistorico::ESQUEMA_ANTIGO) Registra({Evento::ESQUEMA_ANTIGO, erro, {}, 0});
  return true;
}

bool EnvioServidor::EnviaLote(const std::vector<AcaoHistorico>& lote, size_t* recusada) {
  *recusada = lote.size();
  TransacaoBanco transacao(*remoto);
  if (!transacao.Comecou()) return false;
  for (size_t i = 0; i < lote.size(); ++i) {
    if (!TabelaAcoes::Insere(*remoto, lote[i])) {
      if (remoto->Recusou()) *recusada = i;
      return false;
    }
  }
  return transacao.Confirma();
}

bool EnvioServidor::Passada(Relogio::time_point prazo) {
  if (!Conecta(prazo)) return false;
  long long enviadas = 0;
  bool vazia = false;
  while (!vazia) {
    std::vector<AcaoHistorico> lote;
    if (!CaixaSaida::Pendentes(*local, LOTE, &lote))
      return Falhou(Evento::ARQUIVO, arquivo + ": " + local->Erro());
    if (lote.empty()) {
      vazia = true;
      break;
    }
    size_t recusada = lote.size();
    if (!EnviaLote(lote, &recusada)) {
      const std::string motivo = remoto->Erro();
      if (recusada == lote.size()) return Falhou(TipoDaFalha(motivo), motivo);
      // The batch was rolled back: the actions before the refused one go
      // again with the next batch.
      const std::string id = lote[recusada].id;
      if (!CaixaSaida::Recusa(*local, id, motivo, DataUtc::Iso(std::chrono::system_clock::now())))
        return Falhou(Evento::ARQUIVO, arquivo + ": " + local->Erro());
      Registra({Evento::RECUSADA, motivo, id, 0});
      continue;
    }
    if (!CaixaSaida::Retira(*local, lote))
      return Falhou(Evento::ARQUIVO, arquivo + ": " + local->Erro());
    enviadas += static_cast<long long>(lote.size());
    vazia = lote.size() < LOTE;
    // A program on its way out sends one batch more, not the whole backlog.
    if (encerrar) break;
    remoto->Prazo(DaquiA(ServidorHistorico::ESPERA_S));
  }
  if (emFalha) Registra({Evento::VOLTOU, std::string(), std::string(), enviadas});
  emFalha = false;
  return vazia;
}
