// The history's actions as `zqx historico` prints them: a line of text per
// action for the technician (the window's list shows the same fields in
// columns), the objects of --json (as each command printed its own), or CSV
// with one column per column of the table for a spreadsheet.
#ifndef ZQX_HISTORICO_SAIDAHISTORICO_H
#define ZQX_HISTORICO_SAIDAHISTORICO_H

#include <string>
#include <vector>

#include "AcaoHistorico.h"

class SaidaHistorico {
 public:
  // One line per action, each ending in '\n', fields apart by two blanks:
  // start, station, program, kind, serial number ("-" when not read), what
  // was asked ("ajuste=subtensao-120 valor=90"), the result ("ok", or
  // "falha 1: " and the sentence) and, when the action changed them, the
  // identity's fields from and to ("firmware 14 → 15"). Empty for none.
  static std::string Texto(const std::vector<AcaoHistorico>& acoes);
  // The fields of Texto's line for `acao`, each on its own (the changes an
  // empty text when there were none), UTF-8.
  static std::vector<std::string> Campos(const AcaoHistorico& acao);
  // A JSON array of AcaoHistorico::Objeto, one element a line.
  static std::string Json(const std::vector<AcaoHistorico>& acoes);
  // RFC 4180: a header of the table's column names, then one record per
  // action; fields quoted when they hold a comma, a quote or a line break,
  // quotes doubled; NULL as an empty field; lines end in CR LF.
  static std::string Csv(const std::vector<AcaoHistorico>& acoes);
};

#endif
