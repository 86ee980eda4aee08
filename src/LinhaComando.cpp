/*
 * Sorts the arguments into ports and options in one pass, stopping at the first unknown option.
 */
#include "LinhaComando.h"

int LinhaComando::Le(const std::vector<std::string>& argumentos, OpcoesMonitor& opcoes, std::string& erro) {
  bool soPortas = false;
  for (size_t i = 1; i < argumentos.size(); ++i) {
    const std::string& arg = argumentos[i];
    // A lone "-" is no port: it ends as an unknown option.
    if (soPortas || arg.empty() || arg[0] != '-') {
      opcoes.portas.push_back(arg);
    } else if (arg == "--") {
      soPortas = true;
    } else if (arg == "--pasta-usuario") {
      opcoes.pastaUsuario = true;
    } else {
      erro = "unknown option " + arg;
      return LINHA_OPCAO_DESCONHECIDA;
    }
  }
  return LINHA_OK;
}
