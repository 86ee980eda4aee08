// `zqx status PORT [--medicoes] [--json]`: the configuration query the window
// sends on connecting, shown as the window shows it; with --medicoes also one
// measurement poll.
#ifndef ZQX_CLI_COMANDOSTATUS_H
#define ZQX_CLI_COMANDOSTATUS_H

#include <ostream>

struct AcaoHistorico;
struct Pedido;

class ComandoStatus {
 public:
  // Runs `pedido` (its first argument is the port); the report goes to
  // `saida` as text, errors to `erro`. `acao` receives what was asked, the
  // device's identity, and as confirmed values the report's fields
  // (RelatorioStatus::Objeto), which --json prints. Returns SAIDA_OK,
  // SAIDA_PORTA, SAIDA_DISPOSITIVO (no record, or no measurements) or
  // SAIDA_INTERROMPIDO.
  static int Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                     AcaoHistorico& acao);
};

#endif
