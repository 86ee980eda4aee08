// `zqx historico [--serie S] [--desde DATA] [--ate DATA] [--json | --csv
// [--separador C]]`: the actions of the history (ConsultaHistorico) that the
// options pick, oldest first, written as they are read (SaidaHistorico).
#ifndef ZQX_CLI_COMANDOHISTORICO_H
#define ZQX_CLI_COMANDOHISTORICO_H

#include <ostream>

struct Pedido;

class ComandoHistorico {
 public:
  // Lists the history `pedido` names (--historico, ZQX_HISTORICO or the
  // per-user file) to `saida`; a server that did not answer is told on `erro`
  // as a warning (the station's own actions are listed), and so is a listing
  // with no action. Returns SAIDA_OK or SAIDA_ARQUIVO (a history file that
  // does not exist, or could not be read; why, on `erro`).
  static int Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro);
};

#endif
