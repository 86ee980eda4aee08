// The serial numbers a plant gives, kept in the history's database (the
// station's SQLite file, or the plant's PostgreSQL server named by
// ZQX_HISTORICO), so that no two units of one plant ever get the same number,
// whichever station, process or port asks:
//
//   Reserva takes the next number of the recipe's sequence (prefix and
//     digits) for one unit and records it as "reservado" to the station and
//     port, in one transaction: a number once reserved is never reserved
//     again, even when the station is killed before it is written;
//   Confirma makes it "dado" once the unit's status record holds it;
//   Anula makes it "anulado" with its reason (the write was not confirmed):
//     void, never given again.
//
// A number left "reservado" by a station that was killed mid-unit stays out
// of the sequence; Lista shows it as such.
//
// The table and its creation are this class's own ("numeros_serie"), made
// when missing by the first program that opens it, under the schema lock.
#ifndef ZQX_HISTORICO_NUMEROSSERIE_H
#define ZQX_HISTORICO_NUMEROSSERIE_H

#include <memory>
#include <string>
#include <vector>

#include "Historico.h"

class ConexaoBanco;

class NumerosSerie {
 public:
  static constexpr const char* RESERVADO = "reservado";
  static constexpr const char* DADO = "dado";
  static constexpr const char* ANULADO = "anulado";

  // One number as Lista gives it.
  struct Registro {
    std::string estacao;
    std::string estado;
    std::string numero;
    std::string porta;
    std::string receita;
    std::string motivo;
    std::string momento;
  };

  // The numbers `prefixo` followed by `digitos` zero-padded digits of the
  // recipe `receita` (its name, for Lista), given by station `estacao` at
  // `destino` (Historico::Resolve): the server when one is named, else the
  // file. Nothing is opened yet.
  NumerosSerie(const Historico::Destino& destino, const std::string& receita,
               const std::string& prefixo, int digitos, const std::string& estacao);
  ~NumerosSerie();
  NumerosSerie(const NumerosSerie&) = delete;
  NumerosSerie& operator=(const NumerosSerie&) = delete;

  // The next number for the unit on `porta`, reserved to it. Empty, with
  // `*motivo` (never null) saying why, when the database cannot be reached
  // or written, or the sequence is used up: then no number is guessed.
  std::string Reserva(const std::string& porta, std::string* motivo);
  // The number `numero` (from Reserva) was confirmed by the unit's record.
  // False with `*motivo` when that could not be recorded.
  bool Confirma(const std::string& numero, std::string* motivo);
  // The number `numero` (from Reserva) was not confirmed, for `razao`: void.
  bool Anula(const std::string& numero, const std::string& razao, std::string* motivo);

  // Every number at `destino`, of the recipe `receita` when not empty, by
  // station and then number, into `*numeros` (never null). False with
  // `*motivo` when the database could not be read.
  static bool Lista(const Historico::Destino& destino, const std::string& receita,
                    std::vector<Registro>* numeros, std::string* motivo);

 private:
  // Opens the connection when none is open or it broke, making the table
  // when missing. False with `*motivo`.
  bool Conecta(std::string* motivo);
  bool Marca(const std::string& numero, const char* estado, const std::string& razao,
             std::string* motivo);

  const Historico::Destino destino;
  const std::string receita;
  const std::string prefixo;
  const int digitos;
  const std::string estacao;
  std::unique_ptr<ConexaoBanco> conexao;
};

#endif
