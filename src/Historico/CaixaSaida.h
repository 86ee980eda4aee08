// The actions a station keeps for the plant's server until the server has
// them: their ids in the table "a_enviar" of the station's own file, written
// in the same transaction as the action, so that an action is kept exactly
// when it is in the file, and taken out only after the server committed it.
// A station killed between the two sends the action again; the server keeps
// it once (TabelaAcoes::Insere).
#ifndef ZQX_HISTORICO_CAIXASAIDA_H
#define ZQX_HISTORICO_CAIXASAIDA_H

#include <cstddef>
#include <string>
#include <vector>

#include "AcaoHistorico.h"

class ConexaoBanco;

class CaixaSaida {
 public:
  // Each function works on `local`, the station's own file, and returns true,
  // or false with the connection's Erro().

  // Makes the table when it is missing.
  static bool Prepara(ConexaoBanco& local);
  // Keeps the action `id`, inside the caller's transaction.
  static bool Guarda(ConexaoBanco& local, const std::string& id);
  // Appends to `*acoes` the `n` kept actions that started first, in the
  // listings' order (TabelaAcoes::Ordem).
  static bool Pendentes(ConexaoBanco& local, size_t n, std::vector<AcaoHistorico>* acoes);
  // Takes `acoes` out, all in one transaction.
  static bool Retira(ConexaoBanco& local, const std::vector<AcaoHistorico>& acoes);
  // How many actions are kept, in `*n` (never null).
  static bool Conta(ConexaoBanco& local, long long* n);
};

#endif
