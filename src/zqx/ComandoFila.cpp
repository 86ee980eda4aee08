/*
 * Lists or changes the station's queue of actions held in its SQLite file. Executa resolves the
 * history's destination, answers the cases that need no file, then opens the file for writing and
 * passes that one connection to Lista (no arguments) or to Trata, which chooses the work by the
 * first argument. Each helper prints its own message and returns the exit code. After a successful
 * reenviar with a server set, the connection is closed and a Historico on the same destination
 * does the sending.
 */
#include "ComandoFila.h"

#include <wx/filefn.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "CaixaSaida.h"
#include "CodigoSaida.h"
#include "DataUtc.h"
#include "ConexaoSQLite.h"
#include "Historico.h"
#include "LinhaComandoZqx.h"
#include "SaidaHistorico.h"

namespace {

int Lista(ConexaoSQLite& local, std::ostream& saida, std::ostream& erro) {
  std::vector<CaixaSaida::Item> itens;
  if (!CaixaSaida::Lista(local, &itens)) {
    erro << "zqx: a fila não pôde ser lida: " << local.Erro() << "\n";
    return SAIDA_ARQUIVO;
  }
  long long recusadas = 0;
  for (const CaixaSaida::Item& item : itens) {
    const std::string estado =
        item.motivo.empty() ? "a enviar" : "recusada em " + item.quando + ": " + item.motivo;
    // An empty motivo marks an action still to be sent, so only items with a reason count as
    // refused: five items, two with a reason, end as "3 a enviar, 2 recusadas".
    recusadas += item.motivo.empty() ? 0 : 1;
    saida << item.acao.id << "  " << estado << "  " << SaidaHistorico::Texto({item.acao});
  }
  if (itens.empty()) {
    erro << "zqx: a fila do servidor está vazia\n";
  } else {
    erro << "zqx: " << static_cast<long long>(itens.size()) - recusadas << " a enviar, "
         << recusadas << " recusadas pelo servidor\n";
  }
  return SAIDA_OK;
}

// esquecer DIAS: the station's copies the server has, older than DIAS days.
int Esquece(ConexaoSQLite& local, const Pedido& pedido, std::ostream& erro) {
  const std::vector<std::string>& a = pedido.argumentos;
  // Digits only, so no sign can put the cut-off in the future. Five digits at most keep std::stoi
  // from throwing and the time in range: 99999 days are about 8.6e18 ns, within a signed 64-bit
  // count, and a sixth digit could overflow it.
  if (a.size() != 2 || a[1].empty() || a[1].size() > 5 ||
      a[1].find_first_not_of("0123456789") != std::string::npos) {
    erro << "zqx: use \"historico fila esquecer DIAS\" (um número de dias)\n";
    return SAIDA_USO;
  }
  // Days are spans of 24 hours back from this moment, not calendar days: 7 gives the instant 168
  // hours ago, and 0 gives now.
  const std::string antesDe =
      DataUtc::Iso(std::chrono::system_clock::now() - std::chrono::hours(24) * std::stoi(a[1]));
  long long apagadas = 0;
  if (!CaixaSaida::Esquece(local, antesDe, &apagadas)) {
    erro << "zqx: as cópias não puderam ser apagadas: " << local.Erro() << "\n";
    return SAIDA_ARQUIVO;
  }
  erro << "zqx: " << apagadas << " ações de antes de " << antesDe
       << " apagadas desta estação (o servidor as tem)\n";
  return SAIDA_OK;
}

// reenviar or descartar the ids after the word.
int Trata(ConexaoSQLite& local, const Pedido& pedido, std::ostream& erro) {
  // Needs at least one argument; Executa sends an empty list to Lista before it gets here.
  const std::string& palavra = pedido.argumentos[0];
  if (palavra == "esquecer") return Esquece(local, pedido, erro);
  const std::vector<std::string> ids(pedido.argumentos.begin() + 1, pedido.argumentos.end());
  if ((palavra != "reenviar" && palavra != "descartar") || ids.empty()) {
    erro << "zqx: use \"historico fila\", \"historico fila reenviar ID...\", \"historico fila "
            "descartar ID...\" (\"" << CaixaSaida::TODAS << "\": todas as recusadas) ou "
            "\"historico fila esquecer DIAS\"\n";
    return SAIDA_USO;
  }
  long long feitas = 0;
  const bool ok = palavra == "reenviar" ? CaixaSaida::Reenvia(local, ids, &feitas)
                                        : CaixaSaida::Descarta(local, ids, &feitas);
  if (!ok) {
    erro << "zqx: a fila não pôde ser mudada: " << local.Erro() << "\n";
    return SAIDA_ARQUIVO;
  }
  // The call succeeded but changed nothing, which is reported as a usage error. A partial match
  // passes: three ids with feitas at 1 print 1 and return SAIDA_OK.
  if (feitas == 0) {
    erro << "zqx: nenhuma das ações pedidas está " << (palavra == "reenviar" ? "recusada" : "na fila")
         << "\n";
    return SAIDA_USO;
  }
  if (palavra == "descartar") {
    erro << "zqx: " << feitas << " ações fora da fila (ficam no histórico desta estação)\n";
  } else {
    erro << "zqx: " << feitas << " ações de volta à fila\n";
  }
  return SAIDA_OK;
}

}  // namespace

int ComandoFila::Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro) {
  const Historico::Destino destino = Historico::Resolve(pedido.historico);
  // Without a server the file is the history itself: nothing of it is a copy.
  if (!pedido.argumentos.empty() && pedido.argumentos[0] == "esquecer" &&
      destino.servidor.empty()) {
    erro << "zqx: sem servidor, " << destino.arquivo
         << " é o próprio histórico: nada foi apagado\n";
    return SAIDA_USO;
  }
  if (!wxFileExists(wxString::FromUTF8(destino.arquivo.c_str()))) {
    erro << "zqx: a fila do servidor está vazia (" << destino.arquivo << " não existe)\n";
    return SAIDA_OK;
  }
  std::string problema;
  std::unique_ptr<ConexaoSQLite> local =
      ConexaoSQLite::Abre(destino.arquivo, ConexaoSQLite::ESCRITA, &problema);
  // Two failures share this message: with no connection the reason is in problema, while a failed
  // Prepara leaves it in the connection.
  if (!local || !CaixaSaida::Prepara(*local)) {
    erro << "zqx: o histórico " << destino.arquivo
         << " não pôde ser aberto: " << (local ? local->Erro() : problema) << "\n";
    return SAIDA_ARQUIVO;
  }
  if (pedido.argumentos.empty()) return Lista(*local, saida, erro);
  const int codigo = Trata(*local, pedido, erro);
  if (codigo != SAIDA_OK || pedido.argumentos[0] != "reenviar" || destino.servidor.empty())
    return codigo;
  // What went back goes now, as the next action would send it.
  local.reset();
  Historico historico(destino, "zqx");
  historico.Encerra();
  // Read after Encerra, so that trouble met while ending is included. It stays a warning: the
  // actions are already back in the queue, so the exit code is still SAIDA_OK.
  const std::string aviso = historico.TomaAviso();
  if (!aviso.empty()) erro << "zqx: aviso: " << aviso << "\n";
  return SAIDA_OK;
}
