// `zqx perfil salvar PORT FILE` and `zqx perfil aplicar PORT FILE [--json]`:
// a device's settings written to a profile, and a profile put on a device one
// setting at a time, as the window's "Salvar" and "Carregar" do
// (PerfilAjustes, AplicacaoPerfil).
#ifndef ZQX_CLI_COMANDOPERFIL_H
#define ZQX_CLI_COMANDOPERFIL_H

#include <ostream>

struct AcaoHistorico;
struct Pedido;

class ComandoPerfil {
 public:
  // Runs `perfil salvar` (port, file): the status query, then the profile of
  // what its record holds written to the file, each setting printed on
  // `saida`. `acao` receives what was asked, the device's identity and the
  // settings written. Returns SAIDA_OK, SAIDA_PORTA, SAIDA_DISPOSITIVO (no
  // record), SAIDA_ARQUIVO (the file could not be written) or
  // SAIDA_INTERROMPIDO; errors go to `erro`.
  static int Salva(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                   AcaoHistorico& acao);
  // Runs `perfil aplicar` (port, file). The profile is read whole before the
  // port opens; then the status query, and each setting that differs sent in
  // turn, the next only once the record of the one before came back. One line
  // per setting of the profile on `saida` (AplicacaoPerfil::Linha); a setting
  // the device did not take is also said on `erro`. `acao` receives what was
  // asked, the identity before and after, and every setting's outcome.
  // Returns SAIDA_OK (every setting held), SAIDA_ARQUIVO (the profile refused:
  // nothing sent), SAIDA_PORTA, SAIDA_DISPOSITIVO (no answer to the query or
  // to a setting, which stops the rest, or a setting not taken) or
  // SAIDA_INTERROMPIDO.
  static int Aplica(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                    AcaoHistorico& acao);
};

#endif
