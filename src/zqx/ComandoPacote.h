// `zqx pacote criar IMAGE --modelo M --hardware H --firmware F -o OUT`: the
// package builder dialog's job; and `zqx pacote info PACKAGE`: a package's
// summary (ResumoPacote).
#ifndef ZQX_CLI_COMANDOPACOTE_H
#define ZQX_CLI_COMANDOPACOTE_H

#include <ostream>

struct AcaoHistorico;
struct Pedido;

class ComandoPacote {
 public:
  // Builds the package from the image (first argument) and writes it to
  // pedido.saida, then prints its summary to `saida`. Returns SAIDA_OK, or
  // SAIDA_ARQUIVO with the reason on `erro` when the image cannot be read or
  // turned into a package, holds a line that is no valid S-record or no S7
  // end record (SRecord::VerificaPacote, as the builder dialog checks: such a
  // package could never be sent whole, so none is written), or the package
  // cannot be written. `acao` receives what was asked and the lines of the
  // package written.
  static int Criar(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                   AcaoHistorico& acao);
  // Prints the summary of the package (first argument) to `saida`. Returns
  // SAIDA_OK, or SAIDA_ARQUIVO when it cannot be read as a package.
  static int Info(const Pedido& pedido, std::ostream& saida, std::ostream& erro);
};

#endif
