// The configuration query a command sends before it acts, as the window has
// the record from its connection: which device is on the port (model and
// hardware for the package check) and its identity before the action, for the
// history.
#ifndef ZQX_CLI_IDENTIFICACAO_H
#define ZQX_CLI_IDENTIFICACAO_H

#include <optional>
#include <ostream>

#include "RegistroStatus.h"

struct AcaoHistorico;
class Sessao;

class Identificacao {
 public:
  // Runs the query on `sessao`. Returns SAIDA_OK with the device's status
  // record in `*registro` (never null) and `acao`'s identity before set from
  // it; otherwise the exit code Sessao::Conclusao gives, with the failure
  // written to `erro`.
  static int Le(Sessao& sessao, std::ostream& erro, AcaoHistorico& acao,
                std::optional<RegistroStatus>* registro);
};

#endif
