// The history's actions as `zqx historico` prints them: a line of text per
// action for the technician (the window's list shows the same fields in
// columns), the objects of --json (as each command printed its own), or CSV
// with one column per column of the table for a spreadsheet. Written one
// action at a time as the rows come (ConsultaHistorico::Percorre), so that an
// export of millions of rows takes no more memory than one.
#ifndef ZQX_HISTORICO_SAIDAHISTORICO_H
#define ZQX_HISTORICO_SAIDAHISTORICO_H

#include <ostream>
#include <string>
#include <vector>

#include "AcaoHistorico.h"
#include "ConexaoBanco.h"

class SaidaHistorico {
 public:
  enum Formato {
    // One line per action, each ending in '\n', fields apart by two blanks:
    // start, station, program, kind, serial number ("-" when not read), what
    // was asked ("ajuste=subtensao-120 valor=90", a member without a value
    // left out: "ajuste=reset"), the result ("ok", or
    // "falha 1: " and the sentence) and, when the action changed them, the
    // identity's fields from and to ("firmware 14 → 15"). Nothing for none.
    TEXTO,
    // A JSON array of AcaoHistorico::Objeto, one element a line.
    JSON,
    // RFC 4180 as a spreadsheet opens it: a UTF-8 byte order mark, a header
    // of the table's column names, then one record per action; fields
    // quoted when they hold the separator, a quote or a line break, quotes
    // doubled; NULL as an empty field; lines end in CR LF. A field that
    // starts with "=", "+", "-" or "@" gets a "'" before it, so that no
    // port or file name becomes a formula.
    CSV,
  };

  // Writes to `saida` (which must outlive this object) in `formato`; for CSV
  // with `separador` between fields ("," or ";", which a spreadsheet set to
  // Portuguese expects).
  SaidaHistorico(Formato formato, std::ostream& saida, char separador = ',');
  // Termina.
  ~SaidaHistorico();

  SaidaHistorico(const SaidaHistorico&) = delete;
  SaidaHistorico& operator=(const SaidaHistorico&) = delete;

  // Writes the action of `colunas`, a row of TabelaAcoes::Colunas (the
  // header first, before the first one).
  void Escreve(const ConexaoBanco::Linha& colunas);
  // Writes what ends the output (the header of an empty CSV, the JSON
  // array's end). Idempotent.
  void Termina();
  // How many actions were written.
  long long Escritas() const { return escritas; }

  // The fields of TEXTO's line for `acao`, each on its own (the changes an
  // empty text when there were none), valid UTF-8 (a byte of another
  // encoding escaped as the history stores it, Utf8Reversivel).
  static std::vector<std::string> Campos(const AcaoHistorico& acao);
  // The whole output for `acoes`, in each format.
  static std::string Texto(const std::vector<AcaoHistorico>& acoes);
  static std::string Json(const std::vector<AcaoHistorico>& acoes);
  static std::string Csv(const std::vector<AcaoHistorico>& acoes, char separador = ',');

 private:
  void Comeca();

  const Formato formato;
  std::ostream& saida;
  const char separador;
  long long escritas = 0;
  bool comecou = false;
  bool terminou = false;
};

#endif
