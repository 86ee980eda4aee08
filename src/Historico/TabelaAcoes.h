// The table of actions, "acoes", written and read through one SQL text for
// both databases: one row per AcaoHistorico, one column per field (the
// identity before and after in columns of their own, what was asked and
// confirmed as JSON text).
#ifndef ZQX_HISTORICO_TABELAACOES_H
#define ZQX_HISTORICO_TABELAACOES_H

#include <string>
#include <vector>

#include "AcaoHistorico.h"
#include "ConexaoBanco.h"
#include "FiltroHistorico.h"

class TabelaAcoes {
 public:
  // Writes `acao` (its id must be set). An action whose id the table already
  // holds is left as it is: the same action sent twice is kept once. Returns
  // true, or false with the connection's Erro().
  static bool Insere(ConexaoBanco& conexao, const AcaoHistorico& acao);
  // Gives `cada` the row of each action `filtro` picks, in its order (Ordem),
  // its values in the order of Colunas(), as they come (ConexaoBanco::
  // Percorre). Returns true, or false with the connection's Erro().
  // `naOrdem` false (a damaged SQLite file, whose indexes may be what is
  // damaged): the table alone is read, in the order the rows were written,
  // without an index.
  static bool Percorre(ConexaoBanco& conexao, const FiltroHistorico& filtro,
                       const ConexaoBanco::Cada& cada, bool naOrdem = true);
  // The action a row of Colunas() holds.
  static AcaoHistorico Le(const ConexaoBanco::Linha& linha);
  // Appends to `*acoes` the actions of "SELECT <every column> FROM acoes
  // <resto>", `resto` holding $1... bound to `valores`. For the other tables'
  // queries that pick actions (the outbox). Returns as Lista.
  static bool Seleciona(ConexaoBanco& conexao, const std::string& resto,
                        const std::vector<ConexaoBanco::Valor>& valores,
                        std::vector<AcaoHistorico>* acoes);

  // The ORDER BY list of every reading of actions: by start, then station,
  // then the station's sequence, so that actions that started in the same
  // millisecond come in the order their station wrote them, on SQLite and
  // PostgreSQL alike; every key descending for the newest first.
  static std::string Ordem(bool maisNovasPrimeiro);
  // The sequence the next action of `estacao` takes, in `*sequencia` (never
  // null): one past the highest it holds. Inside the caller's write
  // transaction, so that two programs of one station never take the same.
  // Returns true, or false with the connection's Erro().
  static bool ProximaSequencia(ConexaoBanco& conexao, const std::string& estacao,
                               long long* sequencia);

  // The table's columns in order, and `acao`'s values for them as Insere
  // writes them: for a reader that wants the rows flat (CSV).
  static std::vector<std::string> Colunas();
  static std::vector<ConexaoBanco::Valor> Valores(const AcaoHistorico& acao);
};

#endif
