// `zqx run PORT SCRIPT [--continua]`: a command script file (a "Teste" of
// "Grupo"s of "Comando"s, read by GrupoComandoUPS::Load) run group by group
// on the executor, each group's title and result printed, and for a failed
// group the command that failed.
#ifndef ZQX_CLI_COMANDOSCRIPT_H
#define ZQX_CLI_COMANDOSCRIPT_H

#include <ostream>
#include <string>

struct AcaoHistorico;
class GrupoComandoUPS;
struct Pedido;

class ComandoScript {
 public:
  // Runs `pedido` (port, script). The script is read, whole, before the port
  // is opened. Results go to `saida`, errors to `erro`. Returns SAIDA_OK
  // (every group passed), SAIDA_ARQUIVO (the script cannot be read, holds no
  // group, or a group could not be read, such as a frame number beyond a
  // byte, named with its line: nothing sent), SAIDA_PORTA,
  // SAIDA_DISPOSITIVO (a group failed, named on `erro` as "zqx: o script ...
  // falhou no grupo 2/3 (title)"; without --continua the later groups were
  // not run) or
  // SAIDA_INTERROMPIDO. `acao` receives the script asked for, each group run
  // with its result ({"grupos", "passaram", "resultados": [{"grupo",
  // "passou", "falha"}]}) and the device's identity from the first and last
  // status records among the replies.
  static int Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                     AcaoHistorico& acao);

  // The line that says where `grupo`, which failed, failed: the command's
  // position, its title, its frame in hex and what went wrong
  // (ComandoUPS::MotivoFalha: no reply, another reply, a condition).
  static std::string DescreveFalha(const GrupoComandoUPS& grupo);
};

#endif
