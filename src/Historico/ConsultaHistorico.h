// Reading the history: a device's or a period's actions, from the plant's
// server when the history has one, else from the station's own file.
#ifndef ZQX_HISTORICO_CONSULTAHISTORICO_H
#define ZQX_HISTORICO_CONSULTAHISTORICO_H

#include <string>
#include <vector>

#include "AcaoHistorico.h"
#include "ConexaoBanco.h"
#include "FiltroHistorico.h"
#include "Historico.h"

class ConsultaHistorico {
 public:
  enum {
    CONSULTA_OK = 0,
    // The station's file could not be read (not a database, no permission,
    // locked past the wait), or the server failed after its first rows.
    CONSULTA_FALHOU = -1,
  };

  // Gives `cada` the row of each action `filtro` picks at `destino`
  // (TabelaAcoes::Percorre: the values in the order of TabelaAcoes::Colunas),
  // as they come, read only: nothing is created or migrated. With a server,
  // from the server, each of its waits bounded by ServidorHistorico::ESPERA_S;
  // when it does not answer before its first row (or this build has none),
  // from the station's file, with `*aviso` saying so; when the server
  // answered and the station still holds actions for it (queued or
  // refused), `*aviso` says how many are missing from the listing (left
  // alone otherwise).
  // A device asked by its serial number is followed through the changes of
  // its number (TrocasSerie); `*aviso` says when the following stopped short.
  // A missing file, or one no action was written to yet, is an empty history.
  // Returns CONSULTA_OK, or CONSULTA_FALHOU with `*erro`. No pointer may be
  // null.
  static int Percorre(const Historico::Destino& destino, const FiltroHistorico& filtro,
                      const ConexaoBanco::Cada& cada, std::string* aviso, std::string* erro);
  // Percorre's actions appended to `*acoes`.
  static int Lista(const Historico::Destino& destino, const FiltroHistorico& filtro,
                   std::vector<AcaoHistorico>* acoes, std::string* aviso, std::string* erro);
};

#endif
