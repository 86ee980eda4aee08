#include "LinhaComando.h"

#include <algorithm>

#include "Versao.h"

namespace {

// One option: its spellings, the flag it sets and its help line.
struct Opcao {
  const char* nome;
  const char* outroNome;  // null: none
  bool OpcoesMonitor::*marca;
  const char* descricao;
};

const Opcao OPCOES[] = {
    {"--pasta-usuario", nullptr, &OpcoesMonitor::pastaUsuario,
     "work in the per-user folder (below), made on first use"},
    {"--help", "-h", &OpcoesMonitor::ajuda, "print this help and exit"},
    {"--version", nullptr, &OpcoesMonitor::versao, "print the version and exit"},
};

const Opcao* Procura(const std::string& nome) {
  for (const Opcao& o : OPCOES) {
    if (nome == o.nome || (o.outroNome != nullptr && nome == o.outroNome)) return &o;
  }
  return nullptr;
}

#ifdef _WIN32
const char* const PASTA_USUARIO = "%LOCALAPPDATA%\\zqx-monitor";
#else
const char* const PASTA_USUARIO = "$XDG_DATA_HOME/zqx-monitor (~/.local/share/zqx-monitor by default)";
#endif

}  // namespace

int LinhaComando::Le(const std::vector<std::string>& argumentos, OpcoesMonitor& opcoes, std::string& erro) {
  bool soPortas = false;
  for (size_t i = 1; i < argumentos.size(); ++i) {
    const std::string& arg = argumentos[i];
    if (soPortas || arg.empty() || arg[0] != '-') {
      opcoes.portas.push_back(arg);
    } else if (arg == "--") {
      soPortas = true;
    } else if (const Opcao* opcao = Procura(arg)) {
      opcoes.*(opcao->marca) = true;
    } else {
      erro = "unknown option " + arg;
      return LINHA_OPCAO_DESCONHECIDA;
    }
  }
  return LINHA_OK;
}

int LinhaComando::Responde(const std::vector<std::string>& argumentos, std::ostream& saida, std::ostream& erros) {
  OpcoesMonitor opcoes;
  std::string erro;
  if (Le(argumentos, opcoes, erro) != LINHA_OK) {
    erros << "zqx-monitor: " << erro << "\n" << Uso() << "Try 'zqx-monitor --help' for more information.\n";
    return SAIDA_USO_ERRADO;
  }
  if (opcoes.ajuda) {
    saida << Ajuda();
    return 0;
  }
  if (opcoes.versao) {
    saida << "zqx-monitor " << ZQX_VERSAO << "\n";
    return 0;
  }
  return INICIA_JANELA;
}

std::string LinhaComando::Uso() { return "Usage: zqx-monitor [OPTION]... [PORT]...\n"; }

std::string LinhaComando::Ajuda() {
  std::string texto = Uso() +
                      "Service and factory tool of the ZQX automatic transfer switch: live\n"
                      "measurements, factory settings and firmware updates over a serial port.\n\n"
                      "Each PORT (a device path such as /dev/ttyUSB0) is added to the port choice\n"
                      "after the ports the machine reports; the first one given is selected.\n\n"
                      "Options:\n";
  for (const Opcao& o : OPCOES) {
    std::string uso = o.outroNome != nullptr ? std::string(o.outroNome) + ", " + o.nome : o.nome;
    uso.resize(std::max<size_t>(uso.size() + 1, 18), ' ');
    texto += "  " + uso + o.descricao + "\n";
  }
  return texto +
         "\nEnvironment:\n"
         "  ZQX_AUTOCONNECT=1 press \"CONECTA\" once the window is up (needs a PORT)\n\n"
         "Files, in the working folder: the log \"ZQXLog.txt\" (appended to) and the\n"
         "model table \"Upsconstraints.xml\" (read only; a missing one leaves the model\n"
         "name empty). The working folder is the current one, or with --pasta-usuario\n" +
         std::string(PASTA_USUARIO) + ".\n";
}
