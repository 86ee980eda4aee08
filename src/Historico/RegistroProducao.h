// What a production line does between its 5 ms steps, the same for `zqx
// producao` and the station window: each posto that waits for a serial
// number is given one from the history's database (NumerosSerie), and each
// unit whose verdict came in is written as one history row (command
// "producao": the recipe and the SHA-256 of it and of each file it names,
// every phase's result, the device before and after, the number given or
// voided). The number given is confirmed, or the one voided marked so, before
// the row is written.
//
// Both calls may wait for the database (the history's lock, the server's
// bounded connection wait): call them outside the step, never inside it.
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
  // Writes to `destino` (Historico::Resolve) as program `programa` ("zqx",
  // "zqx-monitor") for `receita` (not owned; it must outlive this), and takes
  // the recipe's serial numbers there when it has a `numeroSerie`. Nothing is
  // opened yet.
  RegistroProducao(const Historico::Destino& destino, const std::string& programa,
                   const ReceitaProducao& receita);
  RegistroProducao(const RegistroProducao&) = delete;
  RegistroProducao& operator=(const RegistroProducao&) = delete;

  // `linha` loaded the recipe's package (LinhaProducao::CarregaPacotes): the
  // trusted key that signed it goes into every row. Nothing without a
  // package.
  void PacoteCarregado(LinhaProducao& linha);

  // Each posto of `linha` that QuerNumero() gets the next number, or none
  // with the reason (NumerosSerie::Reserva): its unit then fails at
  // numeroSerie.
  void DaNumeros(LinhaProducao& linha);
  // Writes every unit `linha`'s postos judged since the last call and hands
  // them back, in posto order. Each sentence of trouble (a number that could
  // not be marked, the history's warning, how to resume a unit left in its
  // bootloader) is appended to `*avisos` (never null), without "zqx: ".
  std::vector<PostoProducao::Unidade> Registra(LinhaProducao& linha,
                                               std::vector<std::string>* avisos);
  // Sends what the history still holds for the server (Historico::Encerra).
  void Encerra() { historico.Encerra(); }

 private:
  void Registra(const PostoProducao::Unidade& unidade, std::vector<std::string>* avisos);

  const ReceitaProducao& receita;
  Historico historico;
  // Null when the recipe gives no serial numbers.
  std::unique_ptr<NumerosSerie> numeros;
  // The trusted key that signed the package; empty when none did.
  std::string chave;
};

#endif
