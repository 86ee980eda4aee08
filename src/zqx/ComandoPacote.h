// `zqx pacote criar IMAGE --modelo M --hardware H --firmware F -o OUT
// [--endereco ADDRESS]`: the package builder dialog's job; `zqx pacote info PACKAGE`: a package's
// summary (ResumoPacote); `zqx pacote assinar PACKAGE --chave SECRET_KEY [--comentario TEXT]`
// (and `zqx producao assinar RECIPE ...`, the same for a recipe) and `zqx pacote verificar
// PACKAGE`: its signature in minisign's format.
#ifndef ZQX_CLI_COMANDOPACOTE_H
#define ZQX_CLI_COMANDOPACOTE_H

#include <ostream>

struct AcaoHistorico;
struct Pedido;

class ComandoPacote {
 public:
  // Builds the package from the image (first argument; a raw binary placed at
  // pedido.endereco) and writes it to pedido.saida, then prints its summary
  // to `saida`. Returns SAIDA_OK, or SAIDA_ARQUIVO with the reason on `erro`
  // when ImagemFirmware::Empacota refuses the image, as the builder dialog
  // does (it cannot be read, or holds a bad line or no end record: such a
  // package could never be sent whole, so none is written), or the package
  // cannot be written. `acao` receives what was asked and the lines of the
  // package written.
  static int Criar(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                   AcaoHistorico& acao);
  // Prints the summary of the package (first argument) to `saida`. Returns
  // SAIDA_OK when ProvaPacote proves it; SAIDA_ARQUIVO when it cannot be read
  // as a package, or (after the summary) with the refusal the update would
  // give on `erro`: which line and why.
  static int Info(const Pedido& pedido, std::ostream& saida, std::ostream& erro);
  // Signs the package or recipe (first argument) with the secret key pedido.chave
  // (AssinadorArquivo), asking its password on the terminal (SenhaTerminal)
  // when it has one, into PACKAGE.minisig. Returns SAIDA_OK, saying where
  // and with which key on `saida`; or SAIDA_ARQUIVO with the reason on
  // `erro` (package or key unreadable, no terminal for the password, a
  // wrong password, a bad comment, the signature not written).
  static int Assina(const Pedido& pedido, std::ostream& saida, std::ostream& erro);
  // Checks the package's signature against the keys this PC trusts
  // (VerificacaoAssinatura). Returns SAIDA_OK when a trusted key signed it,
  // saying which and its trusted comment on `saida`; SAIDA_ARQUIVO with the
  // verdict's sentence on `erro` otherwise (not signed, a key not trusted,
  // changed, damaged; also on a PC that trusts no key, where zqx flash would
  // still send it).
  static int Verifica(const Pedido& pedido, std::ostream& saida, std::ostream& erro);
};

#endif
