// `zqx producao RECEITA PORTA... [--json] [--continuo]`, `zqx producao
// numeros [RECEITA]` and `zqx producao verificar RECEITA`: a production line
// on every port at once (LinhaProducao) with the recipe read whole before any
// port opens, one history row per unit (command "producao") and serial
// numbers from the history's database (NumerosSerie); the list of the
// numbers given, voided and reserved; and the recipe's signatures and digests
// as a station would check them.
#ifndef ZQX_CLI_COMANDOPRODUCAO_H
#define ZQX_CLI_COMANDOPRODUCAO_H

#include <ostream>

struct Pedido;

class ComandoProducao {
 public:
  // Runs the line. As text, one line per unit and phase on `saida`, then a
  // summary (passed and failed per port, time per unit); with --json one
  // JSON object a line per event instead. Errors go to `erro`. Without
  // --continuo each port takes one unit; with it, each port waits for its
  // next unit after a verdict until Ctrl-C, which ends after the steps under
  // way and says how to resume a unit left in its bootloader. Returns
  // SAIDA_OK (every unit passed), SAIDA_DISPOSITIVO (one failed),
  // SAIDA_PORTA (a port did not open: the others ran), SAIDA_ARQUIVO (the
  // recipe or a file it names refused, the package's signature included:
  // nothing opened) or SAIDA_INTERROMPIDO
  // (Ctrl-C stopped a unit under way).
  static int Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro);
  // `producao numeros [RECEITA]`: every number at the history's destination
  // (of the recipe's name when given), by station: given, void with its
  // reason, reserved. SAIDA_OK, SAIDA_ARQUIVO (the recipe refused, or the
  // database could not be read).
  static int Numeros(const Pedido& pedido, std::ostream& saida, std::ostream& erro);
  // `producao verificar RECEITA`: reads the recipe as Executa does
  // (ReceitaProducao::Le: its signature, every file and its sha256) and
  // checks its package's signature, opening no port. Prints on `saida` the
  // recipe's name, the key that signed it and its trusted comment, and each
  // file with its SHA-256 and (the package) its signature's sentence.
  // Returns SAIDA_OK when a trusted key signed the recipe and its package;
  // SAIDA_ARQUIVO, with why on `erro`, otherwise (refused, or not signed on a
  // PC that trusts no key, where `producao` would still run it).
  static int Verifica(const Pedido& pedido, std::ostream& saida, std::ostream& erro);
};

#endif
