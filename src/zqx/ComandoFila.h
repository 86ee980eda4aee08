// `zqx historico fila [reenviar ID... | descartar ID... | esquecer DIAS]`:
// the station's queue for the plant's server (CaixaSaida) as an operator
// tends it. Alone it lists every action still to be sent and every one the
// server refused, with its reason; "reenviar" puts refused actions back in
// the queue (after the server was mended) and tries to send them at once;
// "descartar" takes actions out of the queue for good (they stay in the
// station's file). "todas" stands for every refused action. "esquecer DIAS"
// deletes from the station's file its copies of the actions the server
// already has that started more than DIAS days ago.
#ifndef ZQX_CLI_COMANDOFILA_H
#define ZQX_CLI_COMANDOFILA_H

#include <ostream>

struct Pedido;

class ComandoFila {
 public:
  // Works on the station's file of the history `pedido` names. The list goes
  // to `saida`, one line per action: its id, "a enviar" or "recusada em
  // <when>: <the server's reason>", then the action as `zqx historico` prints
  // it; how many of each, or that the queue is empty, to `erro`. Returns
  // SAIDA_OK, SAIDA_USO (a word other than reenviar, descartar or esquecer,
  // no id, ids the queue does not hold, no number of days, esquecer without
  // a server) or SAIDA_ARQUIVO (the file could not be
  // read or changed; why, on `erro`).
  static int Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro);
};

#endif
