// `zqx flash PORT PACKAGE [--sem-habilitar]`: the firmware update as the
// window runs it, through the same SequenciaAtualizacao: the package checked,
// the device's model and hardware compared (from a status query, as the
// window has them from its last record), the bootloader enabled, the header
// awaited, the lines sent with XOFF/XON, the return to 2400 baud and the
// status record. --sem-habilitar starts from the header, like "ATUALIZAR
// FIRMWARE", for a device already in its bootloader; a device whose
// application still answers the status query at 2400 baud without its
// bootloader enabled is told about at once instead of after a minute with no
// header.
#ifndef ZQX_CLI_COMANDOFLASH_H
#define ZQX_CLI_COMANDOFLASH_H

#include <ostream>

struct AcaoHistorico;
struct Pedido;

class ComandoFlash {
 public:
  // Runs `pedido` (port, package). Progress and errors go to `erro` (a bar
  // when `terminal`, plain lines otherwise), the result to `saida`. Ctrl-C
  // stops after the line under way (at once while the header is awaited,
  // when nothing has reached the bootloader) and says how to resume. Returns
  // SAIDA_OK only when the device answered with its status record after the
  // last line; SAIDA_ARQUIVO (the package cannot be read or has no end
  // record: nothing sent), SAIDA_PORTA, SAIDA_DISPOSITIVO (no answer, another
  // model or hardware, the bootloader not enabled, with --sem-habilitar a
  // device outside its bootloader, no header, a line not taken) or
  // SAIDA_INTERROMPIDO. `acao` receives the package asked for, the device's
  // identity before (from the query, or from the bootloader's header with
  // --sem-habilitar) and after, and the lines the bootloader took.
  static int Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro, bool terminal,
                     AcaoHistorico& acao);
};

#endif
