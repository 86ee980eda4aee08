// `zqx set PORT SETTING [VALUE]`: one of the window's settings, sent as the
// window sends it, then compared with what the device reports holding
// (PedidoAjuste says how).
#ifndef ZQX_CLI_COMANDOAJUSTE_H
#define ZQX_CLI_COMANDOAJUSTE_H

#include <ostream>

struct AcaoHistorico;
struct Pedido;

class ComandoAjuste {
 public:
  // Runs `pedido` (port, setting, value). The setting and its value are
  // checked before the port is opened; then the device is identified by a
  // status query, and the setting sent. The confirmation goes to `saida`,
  // errors to `erro`; `acao` receives what was asked, the device's identity
  // before and after, and what it confirmed. Returns SAIDA_OK (the device
  // holds the value), SAIDA_USO (unknown setting or bad value: nothing sent),
  // SAIDA_PORTA, SAIDA_DISPOSITIVO (no answer to the query or the setting, or
  // the device keeps another value, which is named) or SAIDA_INTERROMPIDO.
  static int Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                     AcaoHistorico& acao);
};

#endif
