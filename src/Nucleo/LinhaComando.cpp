/*
 * Parses the command line against a table of options and answers what needs no window. Le sorts
 * the arguments into flags and ports, and Responde turns its result into printed text and an exit
 * status, or INICIA_JANELA. The OPCOES table feeds both the parser and the help, so a new flag
 * needs a field in OpcoesMonitor and one row here.
 */
#include "LinhaComando.h"

#include <algorithm>

#include "Versao.h"

namespace {

// One option: its spellings, the flag it sets and its help line.
struct Opcao {
  const char* nome;
  const char* outroNome;  // null: none
  // A pointer to member lets Le set the right flag from the row alone, with no branch per option.
  bool OpcoesMonitor::*marca;
  const char* descricao;
};

const Opcao OPCOES[] = {
    {"--pasta-usuario", nullptr, &OpcoesMonitor::pastaUsuario,
     "trabalha na pasta do usuário (abaixo), criada no primeiro uso"},
    {"--help", "-h", &OpcoesMonitor::ajuda, "mostra esta ajuda e sai"},
    {"--version", nullptr, &OpcoesMonitor::versao, "mostra a versão e sai"},
};

// Matches whole spellings only, so an abbreviation or a form such as --help=x finds nothing. The
// pointer returned is into the static table and stays valid.
const Opcao* Procura(const std::string& nome) {
  for (const Opcao& o : OPCOES) {
    if (nome == o.nome || (o.outroNome != nullptr && nome == o.outroNome)) return &o;
  }
  return nullptr;
}

#ifdef _WIN32
// Printed in the help as it stands; the variable is not expanded here.
const char* const PASTA_USUARIO = "%LOCALAPPDATA%\\zqx-monitor";
#else
const char* const PASTA_USUARIO = "$XDG_DATA_HOME/zqx-monitor (~/.local/share/zqx-monitor se não definido)";
#endif

// The environment the monitor reads, one variable a row: its name and what it
// does, for the help.
struct Variavel {
  const char* nome;
  const char* descricao;
};
const Variavel AMBIENTE[] = {
    {"ZQX_AUTOCONNECT", "com o valor 1, pressiona \"CONECTA\" assim que a janela abre\n"
                        "(precisa de uma PORTA)"},
    {"ZQX_HISTORICO", "o histórico: um arquivo SQLite ou o endereço postgresql:// do servidor\n"
                      "da fábrica (sem ela, historico.sqlite na pasta do usuário)"},
    {"ZQX_ESTACAO", "o nome da estação em cada ação (sem ela, o nome do computador)"},
#ifdef _WIN32
    {"LOCALAPPDATA", "a pasta sob a qual --pasta-usuario cria zqx-monitor"},
#else
    {"XDG_DATA_HOME", "a pasta sob a qual --pasta-usuario cria zqx-monitor (caminho absoluto;\n"
                      "sem ela, ~/.local/share)"},
#endif
};

}  // namespace

LinhaComando::Leitura LinhaComando::Le(const std::vector<std::string>& argumentos, OpcoesMonitor& opcoes, std::string& erro) {
  bool soPortas = false;
  for (size_t i = 1; i < argumentos.size(); ++i) {
    const std::string& arg = argumentos[i];
    // Once "--" has been seen everything is a port: "-- -h" adds the port "-h" and shows no help.
    // A lone "-" before that is looked up as an option and refused.
    if (soPortas || arg.empty() || arg[0] != '-') {
      opcoes.portas.push_back(arg);
    } else if (arg == "--") {
      soPortas = true;
    } else if (const Opcao* opcao = Procura(arg)) {
      opcoes.*(opcao->marca) = true;
    } else {
      erro = "opção desconhecida " + arg;
      return Leitura::LINHA_OPCAO_DESCONHECIDA;
    }
  }
  return Leitura::LINHA_OK;
}

int LinhaComando::Responde(const std::vector<std::string>& argumentos, std::ostream& saida, std::ostream& erros) {
  OpcoesMonitor opcoes;
  std::string erro;
  // Errors come before the flags are looked at, so "--help --foo" prints the usage error and
  // returns SAIDA_USO_ERRADO, not the help.
  if (Le(argumentos, opcoes, erro) != Leitura::LINHA_OK) {
    erros << "zqx-monitor: " << erro << "\n" << Uso() << "Use \"zqx-monitor --help\" para ver a ajuda.\n";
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

std::string LinhaComando::Uso() { return "Uso: zqx-monitor [OPÇÃO]... [PORTA]...\n"; }

std::string LinhaComando::Ajuda() {
  std::string texto = Uso() +
                      "Ferramenta de serviço e de fábrica do quadro de comutação automática ZQX:\n"
                      "medições ao vivo, ajustes de fábrica e atualização de firmware por uma porta\n"
                      "serial.\n\n"
                      "Cada PORTA (um dispositivo como /dev/ttyUSB0, ou uma porta na rede:\n"
                      "rfc2217://HOST:PORTA ou tcp://HOST:PORTA) entra na escolha de portas\n"
                      "depois das que a máquina informa; a primeira dada fica selecionada.\n\n"
                      "Opções:\n";
  for (const Opcao& o : OPCOES) {
    std::string uso = o.outroNome != nullptr ? std::string(o.outroNome) + ", " + o.nome : o.nome;
    // Pads the name to 18 columns, keeping at least one space: "--pasta-usuario" has 15 characters
    // and gets three. The explicit size_t is needed because size() and the literal 18 differ in
    // type.
    uso.resize(std::max<size_t>(uso.size() + 1, 18), ' ');
    texto += "  " + uso + o.descricao + "\n";
  }
  texto += "\nAmbiente:\n";
  for (const Variavel& v : AMBIENTE) {
    std::string descricao = v.descricao;
    // Continuation lines line up under the first.
    for (size_t quebra = descricao.find('\n'); quebra != std::string::npos;
         quebra = descricao.find('\n', quebra + 1)) {
      // Twenty spaces are the 2 of indent plus the 18 of the name column, so a variable name over
      // 17 characters would put its first line out of step with these. The search resumes just
      // past the break, so the same one is not found twice.
      descricao.insert(quebra + 1, std::string(20, ' '));
    }
    std::string nome = v.nome;
    nome.resize(std::max<size_t>(nome.size() + 1, 18), ' ');
    texto += "  " + nome + descricao + "\n";
  }
  return texto +
         "\nArquivos, na pasta de trabalho: o registro \"ZQXLog.txt\" (sempre acrescentado) e a\n"
         "tabela de modelos \"Upsconstraints.xml\" (só lida; sem ela o nome do modelo fica\n"
         "vazio). A pasta de trabalho é a atual ou, com --pasta-usuario,\n" +
         std::string(PASTA_USUARIO) + ".\n";
}
