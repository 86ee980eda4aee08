// Reading the history: a device's or a period's actions, from the plant's
// server when the history has one, else from the station's own file.
#ifndef ZQX_HISTORICO_CONSULTAHISTORICO_H
#define ZQX_HISTORICO_CONSULTAHISTORICO_H

#include <string>
#include <vector>

#include "AcaoHistorico.h"
#include "FiltroHistorico.h"
#include "Historico.h"

class ConsultaHistorico {
 public:
  enum {
    CONSULTA_OK = 0,
    // The station's file could not be read: not a database, no permission,
    // locked past the wait.
    CONSULTA_FALHOU = -1,
  };

  // Appends to `*acoes` the actions `filtro` picks at `destino`, read only:
  // nothing is created or migrated. With a server, from the server; when it
  // does not answer (or this build has none), from the station's file, with
  // `*aviso` saying so (left alone otherwise). A missing file, or one no
  // action was written to yet, is an empty history. Returns CONSULTA_OK, or
  // CONSULTA_FALHOU with `*erro`. No pointer may be null.
  static int Lista(const Historico::Destino& destino, const FiltroHistorico& filtro,
                   std::vector<AcaoHistorico>* acoes, std::string* aviso, std::string* erro);
};

#endif
