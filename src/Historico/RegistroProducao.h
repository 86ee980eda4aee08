// What a production line does between its 5 ms steps, the same for `zqx
// producao` and the station window: each posto that waits for a serial
// number is given one from the history's database (NumerosSerie), and each
// unit whose verdict came in is written as one history row (command
// "producao": the recipe and the SHA-256 of it and of each file it names,
// every phase's result, the device before and after, the number given or
// voided), its number marked given or void there.
//
// Every call may wait for the database (the history's lock; the numbers'
// server, within its bounded connection wait): call them outside the step,
// never inside it. A window that must not wait for the network keeps the
// numbers to a thread of its own (NumerosAssincronos) and gives this class
// none.
#ifndef ZQX_HISTORICO_REGISTROPRODUCAO_H
#define ZQX_HISTORICO_REGISTROPRODUCAO_H

#include <memory>
#include <string>
#include <vector>

#include "Historico.h"
#include "LinhaProducao.h"
#include "NumerosSerie.h"
#include "ReceitaProducao.h"

class RegistroProducao {
 public:
  // The serial numbers of `receita` at `destino`; null when the recipe gives
  // none (no `numeroSerie`). Nothing is opened yet.
  static std::unique_ptr<NumerosSerie> NumerosDa(const Historico::Destino& destino,
                                                 const ReceitaProducao& receita);
  // Marks the number of `unidade` given (its record confirmed it) or void
  // (with its reason) in `numeros`; each sentence of trouble appended to
  // `*avisos` (never null).
  static void Marca(NumerosSerie& numeros, const PostoProducao::Unidade& unidade,
                    std::vector<std::string>* avisos);

  // Writes to `destino` (Historico::Resolve) as program `programa` ("zqx",
  // "zqx-monitor") for `receita` (not owned; it must outlive this), with the
  // numbers `numeros` (not owned; null: the caller gives and marks them
  // itself). Nothing is opened yet.
  RegistroProducao(const Historico::Destino& destino, const std::string& programa,
                   const ReceitaProducao& receita, NumerosSerie* numeros);
  RegistroProducao(const RegistroProducao&) = delete;
  RegistroProducao& operator=(const RegistroProducao&) = delete;

  // `linha` loaded the recipe's package (LinhaProducao::CarregaPacotes): the
  // trusted key that signed it goes into every row. Nothing without a
  // package.
  void PacoteCarregado(LinhaProducao& linha);

  // Each posto of `linha` that QuerNumero() gets the next number, or none
  // with the reason (NumerosSerie::Reserva): its unit then fails at
  // numeroSerie. Only with numbers given to the constructor.
  void DaNumeros(LinhaProducao& linha);
  // Writes every unit `linha`'s postos judged since the last call (its number
  // marked first, when the constructor was given the numbers) and hands them
  // back, in posto order. Each sentence of trouble (a number that could not
  // be marked, the history's warning, how to resume a unit left in its
  // bootloader) is appended to `*avisos` (never null), without "zqx: ".
  std::vector<PostoProducao::Unidade> Registra(LinhaProducao& linha,
                                               std::vector<std::string>* avisos);
  // Sends what the history still holds for the server (Historico::Encerra).
  void Encerra() { historico.Encerra(); }

 private:
  void Registra(const PostoProducao::Unidade& unidade, std::vector<std::string>* avisos);

  const ReceitaProducao& receita;
  Historico historico;
  // Null when the recipe gives none, or the caller keeps them.
  NumerosSerie* const numeros;
  // The trusted key that signed the package; empty when none did.
  std::string chave;
};

#endif
