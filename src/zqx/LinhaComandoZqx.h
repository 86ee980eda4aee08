// The zqx command line read into a request: which command, its positional
// arguments (ports, files, a setting and its value) and its options. Only the
// form is checked here; nothing is opened.
//
// Options follow the usual conventions: long options ("--json"), a few short
// ones ("-o FILE"), a value after a blank or an "=" ("--log=FILE"), options
// before or after the positional arguments, and "--" to end the options.
#ifndef ZQX_CLI_LINHACOMANDOZQX_H
#define ZQX_CLI_LINHACOMANDOZQX_H

#include <cstdint>
#include <string>
#include <vector>

struct Pedido {
  // PACOTE, PERFIL: "pacote", "perfil" without a sub-command, read only with
  // --help.
  enum Comando {
    NENHUM,
    PORTAS,
    STATUS,
    SET,
    FLASH,
    RUN,
    PACOTE,
    PACOTE_CRIAR,
    PACOTE_INFO,
    PACOTE_ASSINAR,
    PACOTE_VERIFICAR,
    HISTORICO,
    HISTORICO_FILA,
    HISTORICO_ESQUEMA,
    PERFIL,
    PERFIL_SALVAR,
    PERFIL_APLICAR,
    PRODUCAO,
    PRODUCAO_NUMEROS,
    PRODUCAO_ASSINAR,
    PRODUCAO_VERIFICAR
  };

  Comando comando = NENHUM;
  // In command-line order: PORT, SETTING, VALUE, PACKAGE, SCRIPT, IMAGE,
  // PROFILE; for historico fila, "reenviar" or "descartar" and the ids;
  // for PRODUCAO the RECIPE, then every PORT.
  std::vector<std::string> argumentos;
  // --help: the program's help, or the command's when one is named.
  bool ajuda = false;
  bool versao = false;
  // --log FILE: where the log goes instead of "ZQXLog.txt".
  std::string log = "ZQXLog.txt";
  // --historico FILE or URI: where the history goes; empty for the default
  // (Historico::Resolve).
  std::string historico;
  bool medicoes = false;      // status --medicoes
  bool json = false;          // status, set, flash, run, historico, ports, perfil aplicar, producao --json
  bool csv = false;           // historico --csv
  char separador = ',';       // historico --csv --separador: ',' or ';' 
  bool semHabilitar = false;  // flash --sem-habilitar
  bool continua = false;      // run --continua
  bool continuo = false;      // producao --continuo
  // pacote criar --modelo, --hardware, --firmware (0 to 255; -1 until given)
  // and -o / --saida.
  int modelo = -1;
  int hardware = -1;
  int firmware = -1;
  std::string saida;
  // pacote criar --endereco: where a raw binary image (.bin) starts, 0 to
  // 0xFFFFFFFF; -1 until given.
  int64_t endereco = -1;
  // pacote assinar --chave: the secret key's file; --comentario: the trusted
  // comment, `comentarioDado` when given (it may be empty).
  std::string chave;
  std::string comentario;
  bool comentarioDado = false;
  // historico --serie as the device holds it (PedidoAjuste::SerieProcurada),
  // and --desde and --ate read into the first start taken and the first left
  // out (DataUtc::Le); empty when not given.
  std::string serie;
  std::string desde;
  std::string ate;
  // historico --estacao, --comando, --resultado ("ok" or "falha") and
  // --limite (0 until given).
  std::string estacao;
  std::string comandoFiltrado;
  std::string resultado;
  size_t limite = 0;
};

class LinhaComandoZqx {
 public:
  // Reads `argv` (argv[0], the program, is skipped) into `*pedido` (never
  // null). Returns true, or false with `*erro` (never null) saying what is
  // wrong: an unknown command or option, an option the command does not take,
  // a missing or bad value, too few or too many arguments, a required option
  // missing, or --endereco missing for a binary image (.bin, by
  // ImagemFirmware::FormatoDe) or given for another. With --help or --version the arguments are not counted.
  static bool Le(int argc, const char* const* argv, Pedido* pedido, std::string* erro);

  // The help of `comando` (the program's for NENHUM): usage, what it does,
  // its options, and for the program the commands and the exit codes.
  static std::string Ajuda(Pedido::Comando comando);
  // The usage line of `comando` (the program's for NENHUM), as the help
  // starts: "Uso: zqx status PORTA [--medicoes] [--json]". No line end.
  static std::string Uso(Pedido::Comando comando);
};

#endif
