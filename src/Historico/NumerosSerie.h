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
// With a plant's server and a recipe's `reserva` above 0, the station also
// keeps that many numbers reserved on the server in its own file, for when
// the server is away: a unit then takes one of them (marked in use in the
// file before it is sent, so a station killed mid-unit never gives it
// twice). Once the server answers again, what was given or voided meanwhile
// is written there, a number left in use by a killed station is voided, the
// reserved ones not used are voided too ("devolvido sem uso": a gap in the
// sequence, never a repeat), and the station reserves a fresh set.
//
// The table and its creation are this class's own ("numeros_serie"), made
// when missing by the first program that opens it, under the schema lock.
#ifndef ZQX_HISTORICO_NUMEROSSERIE_H
#define ZQX_HISTORICO_NUMEROSSERIE_H

#include <memory>
#include <set>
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
  // `reserva`: how many numbers the station keeps for when the server is
  // away (0: none; ignored without a server).
  NumerosSerie(const Historico::Destino& destino, const std::string& receita,
               const std::string& prefixo, int digitos, int reserva, const std::string& estacao);
  ~NumerosSerie();
  NumerosSerie(const NumerosSerie&) = delete;
  NumerosSerie& operator=(const NumerosSerie&) = delete;

  // The next number for the unit on `porta`, reserved to it: from the
  // database, or, with the server away, from the station's reserve. Empty,
  // with `*motivo` (never null) saying why, when neither has one (the
  // database cannot be reached or written and no reserve is left, or the
  // sequence is used up): then no number is guessed.
  std::string Reserva(const std::string& porta, std::string* motivo);
  // The number `numero` (from Reserva) was confirmed by the unit's record.
  // Written to the database, or kept in the station's file until the server
  // answers again. False with `*motivo` when neither could be written.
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
  // when missing; with a reserve, then writes what the station kept
  // (Sincroniza). False with `*motivo`.
  bool Conecta(std::string* motivo);
  // Reserves the next number on the open connection for `porta`.
  std::string ReservaNoBanco(const std::string& porta, std::string* motivo);
  // Records `estado` for `numero`: in the reserve's file when it came from
  // there (and on the server when it answers), else on the server, else in
  // the file until the server answers again.
  bool Marca(const std::string& numero, const char* estado, const std::string& razao,
             std::string* motivo);
  // The same on the open connection only.
  bool MarcaNoBanco(const std::string& numero, const char* estado, const std::string& razao,
                    std::string* motivo);
  // With a server and a reserve: the station's file, its table made when
  // missing; null with `*motivo`.
  ConexaoBanco* Local(std::string* motivo);
  // Writes to the server what the station's reserve holds (see above) and
  // fills it up to `reserva`.
  void Sincroniza();
  bool ComReserva() const { return reserva > 0 && !destino.servidor.empty(); }

  const Historico::Destino destino;
  const std::string receita;
  const std::string prefixo;
  const int digitos;
  const int reserva;
  const std::string estacao;
  std::unique_ptr<ConexaoBanco> conexao;
  std::unique_ptr<ConexaoBanco> local;
  // Numbers of the reserve this run gave a unit that has no verdict yet: a
  // reconnection does not take them for a killed run's.
  std::set<std::string> emUso;
};

#endif
