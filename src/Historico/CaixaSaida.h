// The actions a station keeps for the plant's server until the server has
// them: their ids in the table "a_enviar" of the station's own file, written
// in the same transaction as the action, so that an action is kept exactly
// when it is in the file, and taken out only after the server committed it.
// A station killed between the two sends the action again; the server keeps
// it once (TabelaAcoes::Insere).
//
// An action the server refuses (a value it cannot take, a rule of its table,
// a right the station's role lacks) would be refused at every try and hold up
// every action behind it: it is set aside in the table "recusadas" with the
// server's reason, and the others go on. An operator lists both
// (`zqx historico fila`) and sends a set-aside action again once the server
// is mended, or discards it from the queue; the action itself always stays in
// the station's file.
#ifndef ZQX_HISTORICO_CAIXASAIDA_H
#define ZQX_HISTORICO_CAIXASAIDA_H

#include <cstddef>
#include <string>
#include <vector>

#include "AcaoHistorico.h"

class ConexaoBanco;

class CaixaSaida {
 public:
  // An action of the outbox as the operator sees it.
  struct Item {
    AcaoHistorico acao;
    // The server's reason for setting it aside, and when (DataUtc::Iso);
    // both empty for an action still waiting to be sent.
    std::string motivo;
    std::string quando;
  };

  // Each function works on `local`, the station's own file, and returns true,
  // or false with the connection's Erro().

  // Makes the tables when they are missing.
  static bool Prepara(ConexaoBanco& local);
  // Keeps the action `id`, inside the caller's transaction.
  static bool Guarda(ConexaoBanco& local, const std::string& id);
  // Appends to `*acoes` the `n` kept actions that started first, in the
  // listings' order (TabelaAcoes::Ordem); set-aside ones are not among them.
  static bool Pendentes(ConexaoBanco& local, size_t n, std::vector<AcaoHistorico>* acoes);
  // Takes `acoes` out, all in one transaction.
  static bool Retira(ConexaoBanco& local, const std::vector<AcaoHistorico>& acoes);
  // Sets the kept action `id` aside with the server's `motivo`, at `quando`,
  // in one transaction.
  static bool Recusa(ConexaoBanco& local, const std::string& id, const std::string& motivo,
                     const std::string& quando);
  // Appends to `*itens` every action waiting or set aside, in the listings'
  // order.
  static bool Lista(ConexaoBanco& local, std::vector<Item>* itens);
  // Puts the set-aside actions `ids` back among those waiting ("todas" for
  // every one); `*feitas` (never null) says how many moved. One transaction.
  static bool Reenvia(ConexaoBanco& local, const std::vector<std::string>& ids, long long* feitas);
  // Takes the actions `ids` (waiting or set aside; "todas" for every
  // set-aside one) out of the queue for good; they stay in the station's
  // history. `*feitas` as Reenvia.
  static bool Descarta(ConexaoBanco& local, const std::vector<std::string>& ids, long long* feitas);
  // Deletes from the station's file the actions that started before
  // `antesDe` (DataUtc::Iso) and that the server already has (none waiting
  // or set aside): its copies of what the plant keeps. `*apagadas` (never
  // null) says how many. The pages they held are reused by later actions.
  static bool Esquece(ConexaoBanco& local, const std::string& antesDe, long long* apagadas);
  // How many actions are kept, in `*n` (never null); set-aside ones count.
  static bool Conta(ConexaoBanco& local, long long* n);

  // The word that picks every set-aside action in Reenvia and Descarta.
  static constexpr const char* TODAS = "todas";
};

#endif
