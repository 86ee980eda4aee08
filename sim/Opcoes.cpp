/*
 * Turns the command line into an OpcoesPrograma and builds the help from the same option table, so
 * an entry in kOpcoes is both parsed and, if described, listed. Responde calls LeOpcoes, which
 * goes through the arguments once: it splits off a joined value, finds the name with Acha, settles
 * whether a value is present, then applies it. Names absent from the table are tried as threshold
 * names. Values go into `opcoes` as they are read, so a later option overrides an earlier one on
 * the same field, while scenario commands accumulate.
 */
#include "Opcoes.h"

#include <algorithm>
#include <functional>

#include "Cenario.h"
#include "EstadoDispositivo.h"
#include "Texto.h"
#include "Versao.h"

namespace zqxsim {

namespace {

// Upper bound of the options read by Milis, in milliseconds: one hour.
constexpr long kMaiorEspera = 3600L * 1000;
// The longest latency timer an FTDI chip takes.
constexpr int kMaiorLatenciaUsb = 255;

// One option: its name, its value's placeholder ("" for a flag), its help line
// and how its value is applied (false: a bad value).
struct Opcao {
  const char* nome;
  const char* valor;
  // Null keeps the option out of the help; the second spellings --do and -h use this.
  const char* descricao;
  // A plain function pointer is enough because the table's lambdas capture nothing.
  bool (*aplica)(OpcoesPrograma& o, const std::string& v);
};

// Reads into an int first, so that the range is checked before narrowing; `destino` is untouched
// when the value is refused.
bool Byte(const std::string& v, uint8_t& destino) {
  int n = 0;
  if (!LeInteiro(v, 0, 255, n)) return false;
  destino = static_cast<uint8_t>(n);
  return true;
}

bool Milis(const std::string& v, int& destino) { return LeInteiro(v, 0, kMaiorEspera, destino); }

// Acha takes the first entry whose name matches, and TextoAjuda lists the entries in this order.
// --jitter and --freeze-noise set the same field, so the one given last counts.
const Opcao kOpcoes[] = {
    {"--model", "N", "model code (default 5)",
     [](OpcoesPrograma& o, const std::string& v) { return Byte(v, o.cfg.dispositivo.modelo); }},
    {"--hw", "N", "hardware version (default 2)",
     [](OpcoesPrograma& o, const std::string& v) { return Byte(v, o.cfg.dispositivo.hardware); }},
    {"--fw", "N", "firmware version (default 14)",
     [](OpcoesPrograma& o, const std::string& v) { return Byte(v, o.cfg.dispositivo.firmware); }},
    {"--serial", "TEXT", "serial number, up to 16 characters (default ZQX0000000000001)",
     [](OpcoesPrograma& o, const std::string& v) {
       // A serial that is too long is refused here, before DefineSerie sees it; an empty one
       // passes this test.
       if (v.size() > EstadoDispositivo::kTamanhoSerie) return false;
       o.cfg.dispositivo.DefineSerie(v);
       return true;
     }},
    {"--flags", "N", "mode flags: 0x01 OEM, 0x02 preferred REDE 2, 0x04 software mode, 0x10 bootloader enabled",
     [](OpcoesPrograma& o, const std::string& v) {
       int n = 0;
       const int permitidos = EstadoDispositivo::kFlagsGuardados | EstadoDispositivo::kFlagBootloader;
       // A single bit outside the permitted set refuses the whole value instead of being masked
       // off. `n` is tested only once LeInteiro has accepted it.
       if (!LeInteiro(v, 0, 255, n) || (n & ~permitidos)) return false;
       o.cfg.dispositivo.flags = static_cast<uint8_t>(n);
       return true;
     }},
    {"--link", "PATH", "also make a symbolic link PATH to the port (moved after a hang-up)",
     [](OpcoesPrograma& o, const std::string& v) { o.cfg.link = v; return !v.empty(); }},
    {"--state", "FILE", "keep the device's settings in FILE (read at start if it exists)",
     [](OpcoesPrograma& o, const std::string& v) { o.cfg.arquivoEstado = v; return !v.empty(); }},
    {"--script", "FILE", "run the scenario commands of FILE, one a line",
     [](OpcoesPrograma& o, const std::string& v) { o.script = v; return !v.empty(); }},
    {"--flash-out", "FILE", "write the flash contents to FILE after each update (binary)",
     [](OpcoesPrograma& o, const std::string& v) { o.cfg.arquivoFlash = v; return !v.empty(); }},
    {"--new-fw", "N", "firmware version after an update (default: the running one + 1)",
     [](OpcoesPrograma& o, const std::string& v) { return LeInteiro(v, 0, 255, o.cfg.novoFirmware); }},
    {"--header-delay", "MS", "from the line at 19200 baud to the bootloader header (default 500)",
     [](OpcoesPrograma& o, const std::string& v) { return Milis(v, o.cfg.atrasoCabecalhoMs); }},
    {"--boot-after", "MS", "bootloader header MS after the enable request, whatever the baud rate",
     [](OpcoesPrograma& o, const std::string& v) { return Milis(v, o.cfg.bootloaderAposMs); }},
    {"--xon-delay", "MS", "from XOFF to XON for each bootloader line (default 30; 0: at once)",
     [](OpcoesPrograma& o, const std::string& v) { return Milis(v, o.cfg.atrasoXonMs); }},
    {"--latencia-usb", "MS", "a USB adapter: bytes reach the port in bursts every MS ms (1-255; 0: none)",
     [](OpcoesPrograma& o, const std::string& v) {
       return LeInteiro(v, 0, kMaiorLatenciaUsb, o.cfg.latenciaUsbMs);
     }},
    {"--bootloader", "", "start in the bootloader (for \"ATUALIZAR FIRMWARE\")",
     [](OpcoesPrograma& o, const std::string&) { return o.cfg.iniciaNoBootloader = true; }},
    {"--jitter", "TENTHS", "largest noise on the voltage readings (default 3)",
     [](OpcoesPrograma& o, const std::string& v) { return LeInteiro(v, 0, 1000, o.cfg.ruido); }},
    {"--freeze-noise", "", "exact measurements (jitter 0)",
     [](OpcoesPrograma& o, const std::string&) { o.cfg.ruido = 0; return true; }},
    {"--seed", "N", "seed of the measurement noise and noise bytes (default 1)",
     [](OpcoesPrograma& o, const std::string& v) {
       int n = 0;
       // The limit is the largest 32-bit int, so the later cast to unsigned never meets a negative
       // number.
       if (!LeInteiro(v, 0, 0x7FFFFFFF, n)) return false;
       o.cfg.semente = static_cast<unsigned>(n);
       return true;
     }},
    {"-e", "COMMAND", "run a scenario command once the port is open (repeatable; also --do)",
     [](OpcoesPrograma& o, const std::string& v) { o.comandos.push_back(v); return true; }},
    {"--do", "COMMAND", nullptr,
     [](OpcoesPrograma& o, const std::string& v) { o.comandos.push_back(v); return true; }},
    {"--help", "", "print this help and exit (also -h)",
     [](OpcoesPrograma& o, const std::string&) { return o.ajuda = true; }},
    {"-h", "", nullptr, [](OpcoesPrograma& o, const std::string&) { return o.ajuda = true; }},
    {"--version", "", "print the version and exit",
     [](OpcoesPrograma& o, const std::string&) { return o.versao = true; }},
};

// An option found on the command line: whether it takes a value, and how
// that value is applied.
struct Achada {
  bool temValor;
  // A std::function, unlike the pointer in Opcao, because a threshold's lambda has to carry its
  // index.
  std::function<bool(OpcoesPrograma&, const std::string&)> aplica;
};

// The option `nome`: one of kOpcoes, or a threshold's ("--under120"). False
// for none.
bool Acha(const std::string& nome, Achada& achada) {
  for (const Opcao& o : kOpcoes) {
    if (nome == o.nome) {
      // An empty placeholder marks a flag, so the text shown in the help also decides whether a
      // value is required.
      achada = {*o.valor != '\0', o.aplica};
      return true;
    }
  }
  // Reached only when no table entry matched, so a table name wins over a threshold of the same
  // name. The "--" is cut off before the lookup: "--under120" is looked up as "under120".
  const int i = nome.compare(0, 2, "--") == 0 ? EstadoDispositivo::IndiceDoNome(nome.substr(2)) : -1;
  if (i < 0) return false;
  // The index is captured by copy because the lambda runs after Acha has returned.
  achada = {true, [i](OpcoesPrograma& o, const std::string& v) {
              return Byte(v, o.cfg.dispositivo.limiares[i]);
            }};
  return true;
}

// A help line: the option and its value's placeholder, then what it does.
std::string LinhaAjuda(const std::string& nome, const std::string& valor, const std::string& descricao) {
  std::string uso = nome + (valor.empty() ? "" : " ") + valor;
  // Pads to 22 columns, or by one blank when the text is 22 or longer. "--fw N" has 6 characters
  // and gets 16 blanks; one of 25 gets a single blank and pushes its description to the right.
  uso.resize(std::max<size_t>(uso.size() + 1, 22), ' ');
  return "  " + uso + descricao + "\n";
}

}  // namespace

// Stops at the first argument that fails; the options before it have already been applied.
int LeOpcoes(int argc, const char* const* argv, OpcoesPrograma& opcoes, std::string& erro) {
  for (int i = 1; i < argc; ++i) {
    std::string nome = argv[i];
    std::string valor;
    const size_t igual = nome.find('=');
    // Only long names are split, and at the first "=": "--do=a=b" gives the name "--do" and the
    // value "a=b". For a short option the whole argument stays the name.
    const bool valorJunto = nome.compare(0, 2, "--") == 0 && igual != std::string::npos;
    if (valorJunto) {
      valor = nome.substr(igual + 1);
      nome.resize(igual);
    }
    Achada opcao;
    if (!Acha(nome, opcao)) {
      erro = "unknown option " + nome;
      return -1;
    }
    const bool precisaValor = opcao.temValor;
    if (precisaValor && !valorJunto) {
      if (i + 1 >= argc) {
        erro = "option " + nome + " needs a value";
        return -1;
      }
      // Takes the next argument whatever it looks like, even one starting with "--", and moves `i`
      // past it so it is not read as an option.
      valor = argv[++i];
    } else if (!precisaValor && valorJunto) {
      erro = "option " + nome + " takes no value";
      return -1;
    }
    // A flag gets here with an empty `valor`, which its function ignores.
    if (!opcao.aplica(opcoes, valor)) {
      erro = "bad value \"" + valor + "\" for " + nome;
      return -1;
    }
  }
  return 0;
}

int Responde(int argc, const char* const* argv, OpcoesPrograma& opcoes, std::ostream& saida, std::ostream& erros) {
  std::string erro;
  // Errors come before --help and --version: a line holding --help and an unknown option prints
  // the error.
  if (LeOpcoes(argc, argv, opcoes, erro) != 0) {
    erros << "zqx-sim: " << erro << "\n" << TextoUso() << "Try 'zqx-sim --help' for more information.\n";
    return kSaidaUsoErrado;
  }
  if (opcoes.ajuda) {
    saida << TextoAjuda();
    return 0;
  }
  if (opcoes.versao) {
    saida << "zqx-sim " << ZQX_VERSAO << "\n";
    return 0;
  }
  // Negative, so it cannot be confused with the exit statuses 0 and 2 returned above.
  return kIniciaSimulador;
}

std::string TextoUso() { return "Usage: zqx-sim [OPTION]...\n"; }

std::string TextoAjuda() {
  std::string texto =
      TextoUso() +
      "Plays a ZQX transfer switch (application at 2400 baud, bootloader at 19200)\n"
      "on a pseudo-terminal. The first line on standard output is \"PORT <path>\"\n"
      "with the port to open; a new \"PORT <path>\" line follows each hang-up.\n"
      "Scenario commands are read from standard input, one a line; messages go\n"
      "to standard error. SIGINT, SIGTERM or \"quit\" stop it.\n\nOptions:\n";
  for (const Opcao& o : kOpcoes) {
    // Adding a null description to the help would be undefined behaviour, so this test must stay
    // while such entries exist.
    if (o.descricao) texto += LinhaAjuda(o.nome, o.valor, o.descricao);
  }
  // Filled in the same pass as the threshold option lines but kept apart, since the ranges are
  // printed after the whole option list.
  std::string faixas;
  for (const EstadoDispositivo::Limiar& l : EstadoDispositivo::Limiares()) {
    texto += LinhaAjuda(std::string("--") + l.nome, "V",
                        std::string(l.descricao) + " (default " + std::to_string(l.padrao) + ")");
    faixas += "  " + std::string(l.nome) + " " + std::to_string(l.minimo) + ".." +
              std::to_string(l.maximo) + "\n";
  }
  texto += "\nThresholds the device accepts from the monitor (others keep the value it\n"
           "holds):\n" + faixas + "\nScenario commands:\n";
  return texto + Cenario::Ajuda();
}

}  // namespace zqxsim
