// The station's history: every action of the window and of zqx appended as one
// row (AcaoHistorico) to a SQLite file in the per-user folder, or to a plant's
// PostgreSQL server. Writing never stops the action: a database that is
// locked, broken, full or read-only is logged for each action it loses and
// told to the technician once (TomaAviso).
//
// With a server, each action is first written to the station's file together
// with its place in the outbox (CaixaSaida), and a thread of its own sends the
// outbox to the server (EnvioServidor): a station that cannot reach the server
// keeps working and sends what it kept once the server answers again.
//
// A program keeps one Historico for its life (zqx: for the run; the window:
// made with Resolve of its setting and "zqx-monitor") and calls Registra once
// per action, after the action's last group has finished and outside any
// timer step: it waits at most ConexaoSQLite::ESPERA_TRAVA_MS for another
// program's write, and never for the network. Then it shows TomaAviso's
// sentence, if any. The log lines go to LogMaster (skipped when null), from
// the thread that calls Registra, TomaAviso or Encerra: the program's main
// thread.
#ifndef ZQX_HISTORICO_HISTORICO_H
#define ZQX_HISTORICO_HISTORICO_H

#include <chrono>
#include <memory>
#include <string>

#include "AcaoHistorico.h"

class ConexaoSQLite;
class EnvioServidor;

class Historico {
 public:
  // The file's name in the per-user folder.
  static constexpr const char* ARQUIVO = "historico.sqlite";
  // The environment variable that names the history when the command line
  // does not, and the one that names the station.
  static constexpr const char* VARIAVEL = "ZQX_HISTORICO";
  static constexpr const char* VARIAVEL_ESTACAO = "ZQX_ESTACAO";

  struct Destino {
    // The station's SQLite file (a UTF-8 path): the history itself, or the
    // outbox when `servidor` is set.
    std::string arquivo;
    // A libpq URI ("postgresql://..."); empty for none.
    std::string servidor;
  };

  // Where the history goes: `opcao` (--historico, or the window's setting)
  // when not empty, else the variable ZQX_HISTORICO when set and not empty,
  // else ArquivoPadrao(). A text that starts with "postgresql://" or
  // "postgres://" names a server, with ArquivoPadrao() as the outbox; any
  // other names the file.
  static Destino Resolve(const std::string& opcao);
  // ARQUIVO in the per-user folder (PastaUsuario::Caminho), whatever folder
  // the program works in.
  static std::string ArquivoPadrao();
  // The station's name in each row: ZQX_ESTACAO when set and not empty, else
  // the computer's host name.
  static std::string Estacao();
  // False in a build without PostgreSQL (the Windows build when libpq was
  // not built for it): a server is then not written to, and the actions stay
  // in the file (said once through TomaAviso).
  static bool ComServidor();

  // Opens the history at `destino` for `programa` ("zqx", "zqx-monitor"):
  // makes the file's folder and the file when missing, migrates its schema
  // (EsquemaHistorico), and with a server starts the sending thread, which
  // sends at once what an earlier run kept. A file that cannot be opened is
  // not reported here: the next Registra tries again and reports.
  Historico(const Destino& destino, const std::string& programa);
  // Encerra.
  ~Historico();

  Historico(const Historico&) = delete;
  Historico& operator=(const Historico&) = delete;

  // Appends `acao`, filling its id, station and program when empty and
  // giving it its station's next sequence (TabelaAcoes::ProximaSequencia). Returns
  // true when the action is in the file (and, with a server, kept for it);
  // false when the file could not be opened or written (locked past the
  // wait, broken, full, read-only, of a newer schema): the action is lost to
  // the history, the reason logged as "[Historico::Registra]Falha ao gravar o
  // histórico" and, the first time, kept for TomaAviso. A file found damaged
  // is not written beside its damaged pages: it is renamed, whole, to
  // NomeDeLado (its journal with it), the action goes to a new file at its
  // place, and TomaAviso says where each is.
  bool Registra(AcaoHistorico& acao);
  // With a server: lets the sending thread make its last try for what was
  // written (every wait on the server ending within
  // ServidorHistorico::ESPERA_S of this call) and stops it; what it could not
  // send stays kept for the next run.
  // Idempotent; without a server it does nothing.
  void Encerra();
  // The first problem, in a sentence for the technician: a lost action, a
  // server that did not answer or whose connection failed (the actions stay
  // kept), an action the server refused (set aside, the others go on), a
  // build without PostgreSQL. Returned once; empty when there was none or it was taken.
  std::string TomaAviso();

  const Destino& Onde() const { return destino; }

  // Where a damaged `arquivo` is set aside at `agora`:
  // "historico.sqlite" becomes "historico.danificado-20270103T122700Z.sqlite".
  static std::string NomeDeLado(const std::string& arquivo,
                                std::chrono::system_clock::time_point agora);

 private:
  // Opens and migrates the file; false with `*erro` on failure.
  bool AbreArquivo(std::string* erro);
  bool Falha(const std::string& motivo);
  // Writes `acao` in one transaction, opening the file when needed; false
  // with `*erro`, and `danificado` set when the file was found damaged.
  bool Grava(AcaoHistorico& acao, std::string* erro);
  // Closes the file and renames it to NomeDeLado; false when it could not be
  // moved.
  bool PoeDeLado(const std::string& motivo);
  // Logs what the sending thread found and keeps its first failure for the
  // technician.
  void TrataEnvio();
  void Avisa(const std::string& aviso);

  const Destino destino;
  const std::string programa;
  const std::string estacao;
  // Null until the file opens.
  std::unique_ptr<ConexaoSQLite> local;
  // The thread; null without a server.
  std::unique_ptr<EnvioServidor> envio;
  // The sentence for TomaAviso, and whether one was ever given.
  std::string aviso;
  bool avisado = false;
  // The last open or write found the file damaged.
  bool danificado = false;
};

#endif
