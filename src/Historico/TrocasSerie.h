// Follows a device through the history's changes of serial number, so that a
// search by serial number finds what was done to the device under every
// number it had. A change is an action whose device reported one number
// before (`serie`) and another after (`serie_depois`): a `set` of the number,
// the production line's numbering.
//
// Forward, from a change of S to T, the device is T until it next gives T
// up: its actions as T from the change to that next change, and so on.
// Backward, from a change of S to T: when the last thing the history says of
// S before it is that some action gave a unit S, that unit is this one, S
// from then on, and it is followed back from that action. Otherwise S is a
// number the unit came with, which may be the one every fresh unit comes
// with, on the next port or at the next station: only its actions as S at
// the station and port of the change are its own, since another unit there
// last gave S up.
#ifndef ZQX_HISTORICO_TROCASSERIE_H
#define ZQX_HISTORICO_TROCASSERIE_H

#include "ConexaoBanco.h"
#include "FiltroHistorico.h"

class TrocasSerie {
 public:
  // The most spans followed for one search: a factory's default number,
  // which every unit gives up once, would otherwise bring one span for each
  // unit ever made.
  static constexpr size_t LIMITE_TRECHOS = 200;

  // Fills `filtro->trechos` (never null) with the spans under other numbers
  // of the device whose serial number is `filtro->serie`, found in the
  // history on `conexao`; none when `filtro->serie` is empty. Returns true,
  // with `*truncado` (never null) true when LIMITE_TRECHOS spans were found
  // and more were left unfollowed; false with the connection's Erro().
  static bool Segue(ConexaoBanco& conexao, FiltroHistorico* filtro, bool* truncado);
};

#endif
