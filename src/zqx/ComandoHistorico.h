// `zqx historico [--serie S] [--desde DATA] [--ate DATA] [--json | --csv]`:
// the actions of the history (ConsultaHistorico) that the options pick, oldest
// first, as SaidaHistorico writes them.
#ifndef ZQX_CLI_COMANDOHISTORICO_H
#define ZQX_CLI_COMANDOHISTORICO_H

#include <ostream>

struct Pedido;

class ComandoHistorico {
 public:
  // Lists the history `pedido` names (--historico, ZQX_HISTORICO or the
  // per-user file) to `saida`; a server that did not answer is told on `erro`
  // as a warning before the station's own actions are listed. Returns
  // SAIDA_OK (also for an empty or missing history) or SAIDA_ARQUIVO (the
  // file could not be read; why, on `erro`).
  static int Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro);
};

#endif
