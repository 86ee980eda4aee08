// One zqx action with its record: the start stamped when it is made, standard
// error passed through MensagensErro so the failure sentence is kept, and the
// text result held back when --json asks for the object instead. Conclui then
// appends the action to the history, prints the object (with --json), and
// tells a history problem once, as a warning: the exit code stays the
// action's, whatever became of its record.
#ifndef ZQX_CLI_EXECUCAOREGISTRADA_H
#define ZQX_CLI_EXECUCAOREGISTRADA_H

#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "AcaoHistorico.h"
#include "Historico.h"
#include "MensagensErro.h"

struct Pedido;

class ExecucaoRegistrada {
 public:
  // The program's name in the history.
  static constexpr const char* PROGRAMA = "zqx";

  // Starts the action `pedido` asks for (status, set, flash, run, pacote
  // criar or perfil; `pedido` must outlive this object) and opens the history
  // (Historico::Resolve of --historico), whose sending thread, with a
  // server, starts at once. `saida` and `erro` are the program's streams and
  // must outlive this object.
  ExecucaoRegistrada(const Pedido& pedido, std::ostream& saida, std::ostream& erro);

  ExecucaoRegistrada(const ExecucaoRegistrada&) = delete;
  ExecucaoRegistrada& operator=(const ExecucaoRegistrada&) = delete;

  // Where the command writes its text result: the program's output, or
  // nowhere with --json.
  std::ostream& Saida() { return json ? descartada : saida; }
  // Where the command writes its errors and progress: the program's standard
  // error, read for the failure sentence.
  std::ostream& Erro() { return erroLido; }
  // The record the command fills as it goes.
  AcaoHistorico& Acao() { return acao; }

  // Ends the action with the command's exit code `codigo`, as above; waits
  // for the history's last try to reach its server (Historico::Encerra).
  // Returns `codigo`.
  int Conclui(int codigo);

  // The object --json prints for `acao`: AcaoHistorico::Objeto, after, for a
  // STATUS, the report's own fields (its confirmed values), which a status
  // object has always had at its top.
  static nlohmann::ordered_json Objeto(const AcaoHistorico& acao);

 private:
  const bool json;
  std::ostream& saida;
  std::ostream& erro;
  std::ostringstream descartada;
  MensagensErro mensagens;
  std::ostream erroLido;
  AcaoHistorico acao;
  Historico historico;
};

#endif
