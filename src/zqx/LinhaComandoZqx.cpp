/*
 * Turns zqx's argument list into a Pedido and writes the usage and help texts, both from the same
 * constant tables. Le walks the arguments once, letting each option store its own value and
 * setting the other words aside; it then finds the command's row, refuses options the row does not
 * allow, and leaves the rules between fields to Confere. Uso and Ajuda turn the rows back into
 * text, wrapped to a fixed width. The tables are never written: what a parse finds goes into the
 * caller's Pedido and error string.
 */
#include "LinhaComandoZqx.h"

#include <algorithm>
#include <cstdint>

#include "Colunas.h"
#include "DataUtc.h"
#include "ImagemFirmware.h"
#include "PedidoAjuste.h"
#include "TextoNumerico.h"

namespace {

// The options a command takes, one bit each; --help, --version and --log go
// with every command.
enum : unsigned {
  // Zero, so an option with it leaves no trace among the used bits and Le cannot refuse it for any
  // command; --historico has it too.
  OPCAO_GERAL = 0,
  // A command's row holds the OR of the bits it takes: status has 1 | 2 = 3, so --medicoes and
  // --json pass there, while --csv, 1 << 12, is refused.
  OPCAO_MEDICOES = 1u << 0,
  OPCAO_JSON = 1u << 1,
  OPCAO_SEM_HABILITAR = 1u << 2,
  OPCAO_CONTINUA = 1u << 3,
  OPCAO_MODELO = 1u << 4,
  OPCAO_HARDWARE = 1u << 5,
  OPCAO_FIRMWARE = 1u << 6,
  OPCAO_SAIDA = 1u << 7,
  OPCAO_ENDERECO = 1u << 8,
  OPCAO_SERIE = 1u << 9,
  OPCAO_DESDE = 1u << 10,
  OPCAO_ATE = 1u << 11,
  OPCAO_CSV = 1u << 12,
  OPCAO_CHAVE = 1u << 13,
  OPCAO_COMENTARIO = 1u << 14,
  OPCAO_SEPARADOR = 1u << 15,
  // One bit for --estacao, --comando, --resultado and --limite, which are thus allowed or refused
  // together; only the row of historico has it.
  OPCAO_FILTROS = 1u << 16,
  OPCAO_CONTINUO = 1u << 17,
};
// What pacote criar takes. Confere makes four of the five mandatory and ties the fifth, the
// address, to the image's format.
const unsigned OPCOES_PACOTE =
    OPCAO_MODELO | OPCAO_HARDWARE | OPCAO_FIRMWARE | OPCAO_SAIDA | OPCAO_ENDERECO;

// Columns of a help line.
const size_t LARGURA_AJUDA = 79;
// Where an option's description starts.
const size_t COLUNA_DESCRICAO = 28;

// `texto` broken at blanks into lines of at most LARGURA_AJUDA columns: the
// first line after `inicio`, the others after `recuo` blanks; each ends in
// '\n'. A word longer than a line stands alone on its line.
std::string Paragrafo(const std::string& inicio, const std::string& texto, size_t recuo) {
  // `saida` holds the finished lines and `linha` the one being filled, which is why `linha` is
  // added once more at the end. `coluna` is where the current line's text starts: the width of
  // `inicio` at first, `recuo` afterwards.
  std::string saida = inicio, linha;
  size_t coluna = Colunas(inicio);
  size_t i = 0;
  while (i < texto.size()) {
    // With no blank left, find gives npos and the minimum turns it into the text's end; `i` then
    // goes one past the end and stops the loop.
    const size_t fim = std::min(texto.find(' ', i), texto.size());
    const std::string palavra = texto.substr(i, fim - i);
    i = fim + 1;
    // The first word is taken unmeasured: joined like the others it would get a blank in front,
    // and one too wide would leave an empty line before it.
    if (linha.empty()) {
      linha = palavra;
    } else if (coluna + Colunas(linha) + 1 + Colunas(palavra) <= LARGURA_AJUDA) {
      // The joining blank counts too. With text starting at column 28, 45 columns and a 5-column
      // word make 28 + 45 + 1 + 5 = 79 and fit; a 6-column word goes to the next line.
      linha += ' ' + palavra;
    } else {
      saida += linha + '\n' + std::string(recuo, ' ');
      coluna = recuo;
      linha = palavra;
    }
  }
  // For an empty text this is `inicio` and a line end.
  return saida + linha + '\n';
}

// `texto` padded with blanks to `largura` columns.
std::string Preenche(std::string texto, size_t largura) {
  // Columns and not bytes, because the Ç of ENDEREÇO takes two bytes in UTF-8 but one column. A
  // text already as wide as `largura` comes back with no blank added, so an option's name has to
  // stay under COLUNA_DESCRICAO: the widest, that of --chave with its short form and value, takes
  // 27 of the 28.
  const size_t colunas = Colunas(texto);
  if (colunas < largura) texto.append(largura - colunas, ' ');
  return texto;
}

// One option: how it is written, which commands take it (`bit`) and how its value reaches the
// Pedido. Whether `valor` is null decides in Le if a value is required or refused, so the same
// field drives the parsing and the help.
struct Opcao {
  // With its two dashes, as typed. ProcuraOpcao compares the whole name, so an abbreviation is not
  // recognised.
  const char* longo;
  const char* curto;  // null when there is none
  unsigned bit;
  const char* valor;  // the value's name in the help; null for a switch
  // Stores `valor` (empty for a switch); false when the value is not accepted.
  bool (*aplica)(Pedido& p, const std::string& valor);
  // Le also quotes it in the message for a refused value, so it doubles as the explanation of what
  // is accepted.
  const char* descricao;
};

// One form of the command line. `nome` and `sub` together are the key Le looks up, `comando` the
// key for the help, and neither repeats in the table. `mais` is a plain function pointer that
// returns std::string, so the lambdas stored in it capture nothing and wrap the constant texts in
// std::string: one that returned const char* would not convert.
struct Definicao {
  Pedido::Comando comando;
  const char* nome;
  // Must not be null: NomeComando reads its first character to see whether there is a second word.
  const char* sub;  // the second word ("criar", "info"); empty for none
  // Both limits are inclusive and count the words left after the command and its sub-command.
  size_t minimo;
  size_t maximo;
  unsigned opcoes;
  // Without "zqx", which Uso and Ajuda put in front.
  const char* uso;
  const char* descricao;
  // More help after the options (the settings of `set`); null for none.
  std::string (*mais)();
};

// The help lists the options in this order. A switch's function returns the value of its
// assignment, which is true, so a switch is always accepted; the others can return false, which
// makes Le stop, in some cases after the refused text has been stored. An option given twice runs
// its function twice, and a plain field such as `log` keeps the last value.
const Opcao OPCOES[] = {
    {"--help", "-h", OPCAO_GERAL, nullptr,
     [](Pedido& p, const std::string&) { return p.ajuda = true; },
     "mostra esta ajuda (ou a do comando)"},
    {"--version", "-V", OPCAO_GERAL, nullptr,
     [](Pedido& p, const std::string&) { return p.versao = true; }, "mostra a versão"},
    {"--log", nullptr, OPCAO_GERAL, "ARQUIVO",
     [](Pedido& p, const std::string& v) {
       // Stored first and judged after: "--log=" leaves an empty text and is refused.
       p.log = v;
       return !v.empty();
     },
     "escreve o registro em ARQUIVO em vez de ZQXLog.txt na pasta atual"},
    {"--historico", nullptr, OPCAO_GERAL, "DESTINO",
     [](Pedido& p, const std::string& v) {
       p.historico = v;
       return !v.empty();
     },
     "grava (e lê) o histórico em DESTINO, um arquivo SQLite ou um servidor "
     "postgresql://usuario@maquina/banco, em vez de ZQX_HISTORICO ou de historico.sqlite na "
     "pasta do usuário"},
    {"--medicoes", nullptr, OPCAO_MEDICOES, nullptr,
     [](Pedido& p, const std::string&) { return p.medicoes = true; },
     "lê também as medições (uma leitura das três, como a janela faz a cada 5 s)"},
    {"--json", nullptr, OPCAO_JSON, nullptr,
     [](Pedido& p, const std::string&) { return p.json = true; },
     "escreve o resultado em JSON em vez do texto, para scripts"},
    {"--csv", nullptr, OPCAO_CSV, nullptr,
     [](Pedido& p, const std::string&) { return p.csv = true; },
     "escreve as ações em CSV, uma linha por ação, com cabeçalho, como uma planilha o abre "
     "(UTF-8 com BOM; uma célula que começa com =, +, - ou @ ganha um ' antes)"},
    {"--separador", nullptr, OPCAO_SEPARADOR, "C",
     [](Pedido& p, const std::string& v) {
       // The whole text is compared before its first byte is kept, so an empty value or ";;" never
       // gets as far as v[0].
       if (v != "," && v != ";") return false;
       p.separador = v[0];
       return true;
     },
     "o separador do CSV: \",\" (o padrão) ou \";\" (o que uma planilha em português espera)"},
    {"--serie", nullptr, OPCAO_SERIE, "S",
     [](Pedido& p, const std::string& v) { return PedidoAjuste::SerieProcurada(v, &p.serie); },
     "só as ações no aparelho de número de série S (o de antes ou o que a ação gravou), "
     "seguido pelas suas trocas de número; S como o aparelho o mostra (até 16 caracteres ASCII) "
     "ou como zqx set numero-serie o aceita (NS12.34.567890123456 é 1234567890123456)"},
    {"--desde", nullptr, OPCAO_DESDE, "DATA",
     [](Pedido& p, const std::string& v) {
       // DataUtc::Le gives both ends of the period the text names; --desde keeps the start and
       // --ate the end, so 2027-01-03 given to both covers that whole day. Confere compares the
       // two as text, which relies on DataUtc writing one form in which later instants sort
       // higher.
       std::string fim;
       return DataUtc::Le(v, &p.desde, &fim);
     },
     "só as ações que começaram em DATA ou depois (AAAA-MM-DD, AAAA-MM-DDTHH:MM ou "
     "AAAA-MM-DDTHH:MM:SS, em UTC, ou com a diferença para o UTC no fim: "
     "2027-01-03T00:00-03:00)"},
    {"--ate", nullptr, OPCAO_ATE, "DATA",
     [](Pedido& p, const std::string& v) {
       std::string inicio;
       return DataUtc::Le(v, &inicio, &p.ate);
     },
     "só as ações que começaram até DATA, inclusive (o dia, minuto ou segundo inteiro; UTC)"},
    {"--estacao", nullptr, OPCAO_FILTROS, "E",
     [](Pedido& p, const std::string& v) {
       p.estacao = v;
       return !v.empty();
     },
     "só as ações da estação E (ZQX_ESTACAO ou o nome da máquina de cada uma)"},
    {"--comando", nullptr, OPCAO_FILTROS, "C",
     [](Pedido& p, const std::string& v) {
       p.comandoFiltrado = v;
       return !v.empty();
     },
     "só as ações do tipo C: status, set, flash, run, perfil ou pacote"},
    {"--resultado", nullptr, OPCAO_FILTROS, "R",
     [](Pedido& p, const std::string& v) {
       p.resultado = v;
       return v == "ok" || v == "falha";
     },
     "só as ações que terminaram em R: ok ou falha"},
    {"--limite", nullptr, OPCAO_FILTROS, "N",
     [](Pedido& p, const std::string& v) {
       // Digits alone, nine at most: the largest, 999999999, fits even a 32-bit unsigned long, so
       // stoul cannot throw for a missing number or an overflow. A sign or a blank fails the digit
       // test.
       if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos)
         return false;
       p.limite = std::stoul(v);
       // "0" and "000" pass the digit test and are refused here.
       return p.limite > 0;
     },
     "no máximo N ações, as primeiras na ordem da lista"},
    {"--sem-habilitar", nullptr, OPCAO_SEM_HABILITAR, nullptr,
     [](Pedido& p, const std::string&) { return p.semHabilitar = true; },
     "começa pelo cabeçalho, como \"ATUALIZAR FIRMWARE\": para um dispositivo que já está no "
     "bootloader (sem conferir modelo e hardware)"},
    {"--continua", nullptr, OPCAO_CONTINUA, nullptr,
     [](Pedido& p, const std::string&) { return p.continua = true; },
     "segue para o próximo grupo quando um grupo falha"},
    {"--continuo", nullptr, OPCAO_CONTINUO, nullptr,
     [](Pedido& p, const std::string&) { return p.continuo = true; },
     "depois de cada veredito, espera a unidade sair (porta perdida ou dispositivo calado) e a "
     "próxima responder, até Ctrl-C"},
    {"--modelo", "-m", OPCAO_MODELO, "M",
     [](Pedido& p, const std::string& v) { return PedidoAjuste::LeByte(v, &p.modelo); },
     "código do modelo (0 a 255)"},
    {"--hardware", nullptr, OPCAO_HARDWARE, "H",
     [](Pedido& p, const std::string& v) { return PedidoAjuste::LeByte(v, &p.hardware); },
     "versão de hardware (0 a 255)"},
    {"--firmware", nullptr, OPCAO_FIRMWARE, "F",
     [](Pedido& p, const std::string& v) { return PedidoAjuste::LeByte(v, &p.firmware); },
     "versão do firmware da imagem (0 a 255)"},
    {"--saida", "-o", OPCAO_SAIDA, "ARQUIVO",
     [](Pedido& p, const std::string& v) {
       p.saida = v;
       return !v.empty();
     },
     "o pacote a escrever (a janela só abre arquivos *.zqx)"},
    {"--endereco", nullptr, OPCAO_ENDERECO, "ENDEREÇO",
     [](Pedido& p, const std::string& v) {
       // Read into a local, so that only a good address changes `p.endereco`: Confere takes a
       // negative value there as not given. Zero counts as given, just as 0x08000000 (134217728)
       // does.
       uint32_t endereco = 0;
       if (!TextoNumerico::LeEndereco(wxString::FromUTF8(v.c_str()), &endereco)) return false;
       p.endereco = endereco;
       return true;
     },
     "onde começa uma imagem binária (.bin), em hexadecimal (0x08000000) ou decimal; só para "
     ".bin"},
    {"--chave", "-s", OPCAO_CHAVE, "CHAVE_SECRETA",
     [](Pedido& p, const std::string& v) {
       p.chave = v;
       return !v.empty();
     },
     "a chave secreta do minisign (minisign -G); a senha, quando ela tem, é pedida no terminal"},
    {"--comentario", "-t", OPCAO_COMENTARIO, "TEXTO",
     [](Pedido& p, const std::string& v) {
       // An empty comment is accepted; `comentarioDado` tells it apart from the option not being
       // used at all.
       p.comentario = v;
       return p.comentarioDado = true;
     },
     "o comentário confiável, assinado junto (padrão: timestamp e nome do arquivo, como o "
     "minisign)"},
};

// Ajuda adds this text to the help of run as it stands, without Paragrafo, so its line breaks and
// columns are kept within the help's width by hand. The line end at its start leaves a blank line
// after the options.
const char* const FORMATO_SCRIPT =
    "\nFormato do script:\n"
    "  <Teste>                  a raiz; dentro dela, os grupos em ordem\n"
    "  <Grupo>                  Comentario: o título do grupo; TestSlot: 0, 1 ou 2\n"
    "  <Comando>                Pacote: os bytes do quadro em decimal (0 a 255),\n"
    "                           separados por espaços; Tamanho: quantos bytes enviar\n"
    "                           (0: nenhum; -1: reabre a porta a Timeout baud);\n"
    "                           RespostaEsperada: 129 (registro ZQX), 130 (dados\n"
    "                           ZQX), 133 (dados SEC), 32 (passa após Timeout\n"
    "                           passos quietos), 134 (recebe Retries bytes);\n"
    "                           Timeout: passos de 5 ms sem resposta antes de\n"
    "                           reenviar; Retries: reenvios; Comentario: o título\n"
    "  <Condicao>               TipoPacote 129 ou 130, com Posicao (o byte da\n"
    "                           resposta, 0 é o FF inicial) e ValorZQX (0 a 255);\n"
    "                           ou TipoPacote 133, com ValorSEC (o texto inteiro)\n"
    "\nExemplo (ajusta a subtensão em 120 V para 90 V e confere o registro):\n"
    "  <?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "  <Teste>\n"
    "   <Grupo TestSlot=\"2\" Comentario=\"Limiar 120 V\">\n"
    "    <Comando Pacote=\"255 9 83 0 2 90 0 184 254\" Tamanho=\"9\"\n"
    "             RespostaEsperada=\"129\" Timeout=\"40\" Retries=\"1\"\n"
    "             Comentario=\"Subtensão 90\">\n"
    "     <Condicao TipoPacote=\"129\" Posicao=\"8\" ValorZQX=\"90\"/>\n"
    "    </Comando>\n"
    "   </Grupo>\n"
    "  </Teste>\n";

// Shared by the help of perfil salvar and perfil aplicar. Its seven settings are the two modes,
// the preferred network and the four limits that the description of salvar names.
const char* const FORMATO_PERFIL =
    "\nFormato do perfil (*.zqxperfil):\n"
    "  <?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "  <zqxperfil versao=\"1\">\n"
    "   <ajuste nome=\"modo-software\" valor=\"desativar\"/>\n"
    "   <ajuste nome=\"modo-oem\" valor=\"ativar\"/>\n"
    "   <ajuste nome=\"rede-preferencial\" valor=\"2\"/>\n"
    "   <ajuste nome=\"subtensao-120\" valor=\"95\"/>\n"
    "   <ajuste nome=\"sobretensao-120\" valor=\"135\"/>\n"
    "   <ajuste nome=\"subtensao-220\" valor=\"190\"/>\n"
    "   <ajuste nome=\"sobretensao-220\" valor=\"245\"/>\n"
    "  </zqxperfil>\n"
    "Os valores são os de \"zqx set\". Um ajuste que falta não é aplicado.\n";

// For the help of plain producao. The example obeys the rule stated under it: the prefix L3A has 3
// characters and with 11 digits makes 14, one of the two lengths allowed.
const char* const FORMATO_RECEITA =
    "\nFormato da receita (*.zqxreceita):\n"
    "  <?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "  <zqxreceita versao=\"1\" nome=\"Linha 3 - modelo 5\">\n"
    "   <pacote arquivo=\"firmware-15.zqx\" sha256=\"(64 dígitos)\"/>\n"
    "   <perfil arquivo=\"linha3.zqxperfil\" sha256=\"(64 dígitos)\"/>\n"
    "   <numeroSerie prefixo=\"L3A\" digitos=\"11\" reserva=\"50\"/>\n"
    "   <aceite medida=\"rede1-tensao\" min=\"200\" max=\"240\"/>\n"
    "  </zqxreceita>\n"
    "Todos são opcionais. pacote (sempre=\"sim\": grava mesmo com o firmware\n"
    "igual); perfil; numeroSerie (prefixo e dígitos somam 14 ou 16 caracteres;\n"
    "reserva: números guardados para quando o servidor da fábrica falta); aceite\n"
    "(as medidas de \"zqx status --medicoes --json\": rede1-tensao,\n"
    "saida-corrente, ...). Os arquivos são relativos à pasta da receita.\n"
    "sha256: o SHA-256 do arquivo (o de \"sha256sum\"); um arquivo que não o tem\n"
    "é recusado. Num PC que confia em chaves, a receita precisa estar assinada\n"
    "por uma delas (\"zqx producao assinar\") e dar o sha256 do pacote e do perfil.\n";

// The commands that are a word and a sub-command ("pacote criar"): the
// word's help when it comes alone.
struct Grupo {
  // A value that no row of COMANDOS has. Le gives it out only for the word alone with --help, so
  // it stands for a help request and not for something to run.
  Pedido::Comando comando;
  const char* nome;
  const char* descricao;
};

// Words that cannot run without a second one. producao and historico have sub-commands too but
// also run by themselves, so they are rows of COMANDOS and must stay out of this list, or Le would
// demand the second word.
const Grupo GRUPOS[] = {
    {Pedido::PACOTE, "pacote", "Cria, mostra, assina e confere pacotes de firmware."},
    {Pedido::PERFIL, "perfil", "Salva e aplica perfis de ajustes."},
};

// The order is that of the general help and of each group's list of sub-commands. A row is enough
// for Le, Uso and Ajuda to know a command; a rule between its options goes in Confere. Paragrafo
// breaks a description only at blanks, so the pieces of a literal must keep the blank between
// them. The limits of producao, 2 to 64, mean a recipe and 1 to 63 ports; SIZE_MAX leaves
// historico fila without an upper limit.
const Definicao COMANDOS[] = {
    {Pedido::PORTAS, "ports", "", 0, 0, OPCAO_JSON, "ports [--json]",
     "Lista as portas seriais da máquina como o sistema as registra, sem abrir nenhuma (uma porta "
     "em uso por outro programa também aparece): em colunas, o nome com que a porta se abre, o "
     "que o sistema diz dela (no Linux: fabricante, produto, número de série e driver do "
     "adaptador; no Windows: o nome do Gerenciador de Dispositivos) e, onde o sistema os dá, os "
     "nomes estáveis (/dev/serial/by-id). Com --json, uma lista JSON de objetos com porta, "
     "descricao e nomesEstaveis.",
     nullptr},
    {Pedido::STATUS, "status", "", 1, 1, OPCAO_MEDICOES | OPCAO_JSON,
     "status PORTA [--medicoes] [--json]",
     "Consulta o dispositivo e mostra o registro de status como a janela: modelo, versões, número "
     "de série, flags e limiares.",
     nullptr},
    {Pedido::SET, "set", "", 2, 3, OPCAO_JSON, "set PORTA AJUSTE [VALOR] [--json]",
     "Envia um ajuste como a janela envia e confere a resposta do dispositivo: sai com 1 quando o "
     "dispositivo não ficou com o valor, dizendo o que ele mantém.",
     [] { return "\nAjustes:\n" + PedidoAjuste::Lista(); }},
    {Pedido::FLASH, "flash", "", 2, 2, OPCAO_SEM_HABILITAR | OPCAO_JSON,
     "flash PORTA PACOTE [--sem-habilitar] [--json]",
     "Grava o firmware do PACOTE pelo bootloader do dispositivo, como \"HABILITAR BOOTLOADER\" da "
     "janela: confere modelo e hardware, habilita o bootloader, espera o cabeçalho (desligue o "
     "nobreak quando pedido), envia as linhas e volta a 2400 baud. O pacote é provado antes de "
     "abrir a porta (contagem de linhas, cada S-record, endereços sem sobreposição, um S7 no fim, "
     "algum dado: saída 4 dizendo a linha); o modelo e o hardware do cabeçalho do bootloader têm "
     "de ser os do pacote. Sai com 0 só quando o dispositivo voltou com o firmware do pacote. "
     "Ctrl-C, SIGTERM ou SIGHUP param depois da linha em curso.",
     nullptr},
    {Pedido::RUN, "run", "", 2, 2, OPCAO_CONTINUA | OPCAO_JSON, "run PORTA SCRIPT [--continua] [--json]",
     "Executa um script de comandos (XML: Teste, Grupo, Comando, Condicao) grupo a grupo e mostra "
     "o resultado de cada grupo; para no primeiro grupo que falha. O script é lido inteiro antes "
     "de abrir a porta: um grupo sem comandos, um Tamanho fora de -1 a 128 ou um número de "
     "Pacote ou ValorZQX fora de 0 a 255 recusa o script todo (saída 4, dizendo a linha) e nada "
     "é enviado.",
     [] { return std::string(FORMATO_SCRIPT); }},
    {Pedido::PACOTE_CRIAR, "pacote", "criar", 1, 1, OPCOES_PACOTE,
     "pacote criar IMAGEM --modelo M --hardware H --firmware F -o SAIDA",
     "Cria um pacote de firmware a partir de uma imagem, como o diálogo BootLoader da janela, e "
     "mostra seu resumo. A imagem é de S-records (.srec, .s19, .s28, .s37, .mot ou outro nome), "
     "Intel HEX (.hex) ou binária (.bin, com --endereco); as duas últimas viram registros S3 de "
     "16 bytes e um S7, como uma imagem de S-records que termina em S9 ou S8. Recusa uma imagem "
     "com uma linha inválida, dizendo qual e por quê, dados sobrepostos, sem dados ou sem o "
     "registro final.",
     nullptr},
    {Pedido::PACOTE_INFO, "pacote", "info", 1, 1, 0, "pacote info PACOTE",
     "Mostra o resumo de um pacote: modelo, versões, linhas, tipos de S-record, faixa de "
     "endereços e se termina com S7. Sai com 4, dizendo a linha e por quê, quando o pacote não "
     "pode ser gravado.",
     nullptr},
    {Pedido::PACOTE_ASSINAR, "pacote", "assinar", 1, 1, OPCAO_CHAVE | OPCAO_COMENTARIO,
     "pacote assinar PACOTE --chave CHAVE_SECRETA [--comentario TEXTO]",
     "Assina o PACOTE no formato do minisign e escreve PACOTE.minisig ao lado dele (o pacote não "
     "muda). A chave secreta é a do minisign -G, com ou sem senha; a senha é pedida no terminal, "
     "sem eco, nunca na linha de comando. \"minisign -Vm PACOTE -p CHAVE.pub\" confere a "
     "assinatura.",
     nullptr},
    {Pedido::PACOTE_VERIFICAR, "pacote", "verificar", 1, 1, 0, "pacote verificar PACOTE",
     "Confere PACOTE.minisig contra as chaves confiáveis deste PC (*.pub em chaves/ na pasta do "
     "usuário, em /etc/zqx-monitor/chaves ou %PROGRAMDATA%\\zqx-monitor\\chaves, e na pasta "
     "ZQX_CHAVES) e diz que chave o assinou e seu comentário confiável, ou por que não: sem "
     "assinatura, chave não confiável, pacote alterado, comentário alterado ou assinatura "
     "danificada. Sai com 0 só quando uma chave confiável assinou o pacote; com 4 em todo "
     "outro caso.",
     nullptr},
    {Pedido::PERFIL_SALVAR, "perfil", "salvar", 2, 2, 0, "perfil salvar PORTA ARQUIVO",
     "Lê o registro de status do dispositivo e grava seus ajustes (os modos software e OEM, a "
     "rede preferencial e os quatro limiares) num perfil, como \"Salvar\" da janela. O número "
     "de série e as calibrações nunca vão num perfil.",
     [] { return std::string(FORMATO_PERFIL); }},
    {Pedido::PERFIL_APLICAR, "perfil", "aplicar", 2, 2, OPCAO_JSON,
     "perfil aplicar PORTA ARQUIVO [--json]",
     "Aplica um perfil como \"Carregar\" da janela: lê o registro do dispositivo e envia só os "
     "ajustes que diferem, um de cada vez, cada um conferido pelo registro que volta; mostra uma "
     "linha por ajuste (antes, depois e aplicado, não aceito ou já estava). Um perfil ilegível "
     "ou com um valor fora da faixa é recusado inteiro antes de abrir a porta (saída 4). Sai "
     "com 1 quando o dispositivo não aceitou algum ajuste.",
     [] { return std::string(FORMATO_PERFIL); }},
    {Pedido::PRODUCAO, "producao", "", 2, 64, OPCAO_JSON | OPCAO_CONTINUO,
     "producao RECEITA PORTA... [--json] [--continuo]",
     "Roda a receita de produção em todas as PORTAs ao mesmo tempo: em cada unidade, a "
     "resposta, a identidade, o modelo e o hardware contra o pacote, a gravação do firmware "
     "quando difere do pacote, o perfil, o registro e as medições finais, os limites de aceite "
     "e, só para quem passou em tudo, o número de série da fábrica, confirmado pelo registro. "
     "A receita e os arquivos que ela nomeia são lidos inteiros antes de abrir qualquer porta "
     "(saída 4, dizendo o arquivo e a linha). Uma linha por unidade e fase, e um resumo; com "
     "--json, um objeto JSON por linha a cada evento. Cada unidade é uma linha do histórico. "
     "Sai com 0 quando todas passaram, 1 quando alguma falhou, 3 quando uma porta não abriu.",
     [] { return std::string(FORMATO_RECEITA); }},
    {Pedido::PRODUCAO_NUMEROS, "producao", "numeros", 0, 1, OPCAO_JSON,
     "producao numeros [RECEITA] [--json]",
     "Lista os números de série do banco do histórico (os da receita, quando dada), por "
     "estação: dados, anulados (com o motivo) e reservados.",
     nullptr},
    {Pedido::PRODUCAO_ASSINAR, "producao", "assinar", 1, 1, OPCAO_CHAVE | OPCAO_COMENTARIO,
     "producao assinar RECEITA --chave CHAVE_SECRETA [--comentario TEXTO]",
     "Assina a RECEITA como \"pacote assinar\" assina um pacote: escreve RECEITA.minisig ao "
     "lado dela. Num PC que confia em chaves, \"producao\" só roda uma receita assinada por uma "
     "chave confiável e que dá o sha256 do pacote e do perfil que nomeia; assine depois de "
     "escrever esses sha256 (\"producao verificar\" diz os dos arquivos encontrados).",
     nullptr},
    {Pedido::PRODUCAO_VERIFICAR, "producao", "verificar", 1, 1, 0, "producao verificar RECEITA",
     "Lê a receita como \"producao\" a lê, sem abrir porta: confere RECEITA.minisig contra as "
     "chaves confiáveis deste PC, o sha256 de cada arquivo que ela nomeia e a assinatura do "
     "pacote; diz que chave assinou a receita e o pacote, com seus comentários confiáveis, e o "
     "SHA-256 de cada arquivo, ou exatamente por que seria recusada. Sai com 0 só quando uma "
     "chave confiável assinou a receita e o pacote; com 4 em todo outro caso.",
     nullptr},
    {Pedido::HISTORICO, "historico", "", 0, 0,
     OPCAO_SERIE | OPCAO_DESDE | OPCAO_ATE | OPCAO_FILTROS | OPCAO_JSON | OPCAO_CSV |
         OPCAO_SEPARADOR,
     "historico [--serie S] [--desde DATA] [--ate DATA] [--json | --csv]",
     "Lista as ações do histórico (as desta estação, ou as de todas no servidor da fábrica), "
     "da mais antiga à mais nova: o que cada comando e a janela fizeram a cada aparelho, "
     "quando, onde, com que valores e com que resultado.",
     nullptr},
    {Pedido::HISTORICO_FILA, "historico", "fila", 0, SIZE_MAX, 0,
     "historico fila [reenviar ID... | descartar ID... | esquecer DIAS]",
     "Mostra a fila desta estação para o servidor do histórico: cada ação ainda a enviar e cada "
     "uma que o servidor recusou, com o motivo dele (as outras seguem sem ela). \"reenviar\" "
     "devolve à fila as recusadas que se pedem (depois que o servidor foi corrigido) e tenta "
     "enviá-las já; \"descartar\" tira ações da fila de vez. \"todas\" vale por todas as "
     "recusadas. As ações ficam no arquivo desta estação; \"esquecer DIAS\" apaga dele as "
     "cópias das ações que o servidor já tem, de mais de DIAS dias atrás.",
     nullptr},
    {Pedido::HISTORICO_ESQUEMA, "historico", "esquema", 0, 0, 0, "historico esquema",
     "Escreve o SQL com que um DBA cria as tabelas do histórico num banco PostgreSQL vazio "
     "(psql -v ON_ERROR_STOP=1 -f), com o papel zqx_estacao, que só lê e insere ações: o que "
     "uma estação precisa. O pacote traz o mesmo texto em "
     "/usr/share/doc/zqx-monitor/zqx-historico-postgres.sql.",
     nullptr},
};

// Ends the general help, also without Paragrafo. The numbers are written out by hand, so a change
// to the SAIDA_ constants has to be repeated here.
const char* const CODIGOS_SAIDA =
    "Códigos de saída:\n"
    "  0    feito: o dispositivo respondeu e ficou com o que foi pedido\n"
    "  1    o dispositivo não respondeu, recusou o valor ou falhou numa etapa\n"
    "  2    linha de comando errada (nada foi enviado)\n"
    "  3    a porta não pôde ser aberta (não existe, sem permissão, em uso; na rede:\n"
    "       nome não encontrado, servidor que recusa) ou se perdeu durante o comando\n"
    "       (também no meio de uma gravação)\n"
    "  4    arquivo ilegível, impossível de escrever ou inválido (nada foi enviado)\n"
    "  130  interrompido por Ctrl-C, SIGTERM ou SIGHUP\n";

// An option with no short name gets four blanks where "-m, " would be, so the long names line up.
// For --modelo the name part is 2 + 4 + 8 + 2 = 16 columns wide and Preenche adds 12, which puts
// the description at column 28, where its further lines start too.
std::string TextoOpcao(const Opcao& o) {
  std::string nome =
      o.curto ? std::string(o.curto) + ", " + o.longo : std::string("    ") + o.longo;
  if (o.valor) nome += std::string(" ") + o.valor;
  return Paragrafo(Preenche("  " + nome, COLUNA_DESCRICAO), o.descricao, COLUNA_DESCRICAO);
}

// "status", "pacote criar".
std::string NomeComando(const Definicao& d) {
  return *d.sub ? std::string(d.nome) + " " + d.sub : std::string(d.nome);
}

// Both words have to match, so an empty `sub` finds only a one-word command: "historico" gives the
// listing, "pacote" gives null. Null is also how Le learns that a second word is an argument and
// not a sub-command.
const Definicao* ProcuraComando(const std::string& nome, const std::string& sub) {
  for (const Definicao& d : COMANDOS) {
    if (nome == d.nome && sub == d.sub) return &d;
  }
  return nullptr;
}

// Expects the name without "=value", which Le cuts off first. `curto` is tested before it is
// compared because a std::string must not be compared with a null pointer.
const Opcao* ProcuraOpcao(const std::string& nome) {
  for (const Opcao& o : OPCOES) {
    if (nome == o.longo || (o.curto && nome == o.curto)) return &o;
  }
  return nullptr;
}

// Null also for producao and historico, which is what lets Le accept them as a single word.
const Grupo* ProcuraGrupo(const std::string& nome) {
  for (const Grupo& g : GRUPOS) {
    if (nome == g.nome) return &g;
  }
  return nullptr;
}

// Matches the group's own value only: PACOTE gives the group, while PACOTE_CRIAR gives null and so
// gets the help of its own row.
const Grupo* GrupoDe(Pedido::Comando comando) {
  for (const Grupo& g : GRUPOS) {
    if (comando == g.comando) return &g;
  }
  return nullptr;
}

// The sub-commands of `grupo`, each made into a text by `forma` and joined by
// `junta`: "criar ou info", "(criar | info)".
template <class Forma>
std::string Subcomandos(const Grupo& grupo, const char* junta, Forma forma) {
  // For pacote, with " ou " and Sub, the result is "criar ou info ou assinar ou verificar", in the
  // table's order.
  std::string texto;
  for (const Definicao& d : COMANDOS) {
    // One side is made a std::string so that the texts are compared and not the two pointers.
    if (std::string(d.nome) != grupo.nome) continue;
    // `junta` goes before every piece but the first, which is known by the text still being empty.
    texto += (texto.empty() ? "" : junta) + forma(d);
  }
  return texto;
}

// The `forma` for the bare second word. It returns std::string because Subcomandos adds the result
// to a const char*, and two of those cannot be added.
std::string Sub(const Definicao& d) { return d.sub; }

// The arguments' count and the options a command cannot go without.
bool Confere(const Pedido& p, std::string* erro) {
  // Comes first because the check of pacote criar further down reads argumentos[0], which is sure
  // to exist only after its minimum of one has been tested.
  for (const Definicao& d : COMANDOS) {
    if (d.comando != p.comando) continue;
    // "set COM3" leaves one argument where set needs 2 to 3, so it is told that arguments are
    // missing.
    if (p.argumentos.size() < d.minimo || p.argumentos.size() > d.maximo) {
      *erro = p.argumentos.size() < d.minimo ? "faltam argumentos" : "sobram argumentos";
      return false;
    }
  }
  if (p.json && p.csv) {
    *erro = "use --json ou --csv, não os dois";
    return false;
  }
  // Only ';' can end up here: ',' is the default, so asking for it without --csv changes nothing
  // and passes.
  if (p.separador != ',' && !p.csv) {
    *erro = "--separador é só para --csv";
    return false;
  }
  // The end is the first instant left out: an interval that ends before it
  // starts holds nothing.
  if (!p.desde.empty() && !p.ate.empty() && p.desde >= p.ate) {
    *erro = "--desde vem depois de --ate: nenhuma ação caberia entre as duas datas";
    return false;
  }
  // A row of COMANDOS can allow an option but not demand it, so the need for the key is stated
  // here for both signing commands.
  if ((p.comando == Pedido::PACOTE_ASSINAR || p.comando == Pedido::PRODUCAO_ASSINAR) &&
      p.chave.empty()) {
    *erro = (p.comando == Pedido::PACOTE_ASSINAR ? "pacote" : "producao") +
            std::string(" assinar precisa de --chave");
    return false;
  }
  // Everything below is for pacote criar alone; a rule for another command has to go above this
  // line.
  if (p.comando != Pedido::PACOTE_CRIAR) return true;
  // A negative number or an empty name means the option was not given. Zero is a valid model,
  // hardware or firmware, hence the tests for less than zero. The first one missing, in this
  // order, is the one reported.
  const struct {
    bool falta;
    const char* opcao;
  } obrigatorias[] = {{p.modelo < 0, "--modelo"},
                      {p.hardware < 0, "--hardware"},
                      {p.firmware < 0, "--firmware"},
                      {p.saida.empty(), "-o"}};
  for (const auto& o : obrigatorias) {
    if (o.falta) {
      *erro = std::string("pacote criar precisa de ") + o.opcao;
      return false;
    }
  }
  // Only a raw binary lacks the address of its bytes, and the address must
  // not seem to move an image that carries its own.
  const bool binario = ImagemFirmware::FormatoDe(wxString::FromUTF8(p.argumentos[0].c_str())) ==
                       ImagemFirmware::BINARIO;
  // Address 0 passes, since only a negative value means that none was given.
  if (binario && p.endereco < 0) {
    *erro = "uma imagem binária (.bin) precisa de --endereco";
    return false;
  }
  if (!binario && p.endereco >= 0) {
    *erro = "--endereco é só para imagem binária (.bin); esta traz seus endereços";
    return false;
  }
  return true;
}

}  // namespace

// Returns true with the request in `*pedido`, or false with a sentence for the user in `*erro`;
// after false, `*pedido` may be partly filled. Options not on the line leave their fields
// untouched, so the caller has to pass a fresh Pedido.
bool LinhaComandoZqx::Le(int argc, const char* const* argv, Pedido* pedido, std::string* erro) {
  // What is not an option, in the order typed: the command, perhaps its sub-command, then the
  // arguments.
  std::vector<std::string> palavras;
  unsigned usadas = 0;
  bool fimOpcoes = false;
  // Starts at 1 to pass over the program's name.
  for (int i = 1; i < argc; ++i) {
    std::string nome = argv[i];
    // An empty argument and a lone "-" count as words. Other text that begins with a dash is
    // looked up as an option, so an argument such as -5 has to come after "--".
    if (fimOpcoes || nome.size() < 2 || nome[0] != '-') {
      palavras.push_back(nome);
      continue;
    }
    // Only the first "--" is dropped; a second one is a word, because `fimOpcoes` is tested before
    // this.
    if (nome == "--") {
      fimOpcoes = true;
      continue;
    }
    std::string valor;
    const std::string::size_type igual = nome.find('=');
    // Only a long option can carry its value after '=': --modelo=5 is split, while -m=5 is looked
    // up whole and not found. The first '=' is where it splits, so --comentario=a=b gives "a=b".
    const bool valorJunto = nome.compare(0, 2, "--") == 0 && igual != std::string::npos;
    if (valorJunto) {
      valor = nome.substr(igual + 1);
      // Done after the value is copied out; from here on `nome` is the bare option, for the lookup
      // and the messages.
      nome.resize(igual);
    }
    const Opcao* opcao = ProcuraOpcao(nome);
    if (opcao == nullptr) {
      *erro = "opção desconhecida " + nome;
      return false;
    }
    if (opcao->valor && !valorJunto) {
      // "status COM3 --log" stops here, as nothing follows the option.
      if (i + 1 >= argc) {
        *erro = "a opção " + nome + " precisa de um valor (" + opcao->valor + ")";
        return false;
      }
      // The next argument is taken whatever it looks like, so "--comentario -x" stores "-x".
      // Moving `i` keeps the loop from reading it again as an option or a word.
      valor = argv[++i];
    } else if (!opcao->valor && valorJunto) {
      *erro = "a opção " + nome + " não leva valor";
      return false;
    }
    if (!opcao->aplica(*pedido, valor)) {
      *erro = "valor inválido para " + nome + ": \"" + valor + "\" (" + opcao->descricao + ")";
      return false;
    }
    // Only gathered here, because the command may come after its options, as in "--json status
    // COM3"; the check waits until its row is known.
    usadas |= opcao->bit;
  }
  // --version wins over the words, which are then not looked at, and --help with no command leaves
  // `comando` as it came in.
  if (pedido->versao || (pedido->ajuda && palavras.empty())) return true;
  if (palavras.empty()) {
    *erro = "falta o comando";
    return false;
  }
  // Null unless the first word is pacote or perfil. For these the second word is taken as the
  // sub-command even when it is unknown; for the others only when the table has that pair of
  // words.
  const Grupo* grupo = ProcuraGrupo(palavras[0]);
  // "producao" runs a recipe, and "producao numeros" lists the numbers.
  const bool temSub = grupo != nullptr ||
                      (palavras.size() >= 2 && ProcuraComando(palavras[0], palavras[1]));
  // "zqx pacote --help" asks for the group's help; without --help the test after this one refuses
  // the word alone and names the sub-commands it could take.
  if (grupo != nullptr && palavras.size() < 2 && pedido->ajuda) {
    pedido->comando = grupo->comando;
    return true;
  }
  if (grupo != nullptr && palavras.size() < 2) {
    *erro = "o comando " + palavras[0] + " precisa de " + Subcomandos(*grupo, " ou ", Sub);
    return false;
  }
  // A command that also has sub-commands of its own ("historico fila").
  const Definicao* def =
      !temSub && palavras.size() >= 2 ? ProcuraComando(palavras[0], palavras[1]) : nullptr;
  const bool comSub = temSub || def != nullptr;
  // A second word that is no sub-command stays an argument: "producao linha3.zqxreceita COM3"
  // finds no such pair, so the row of plain producao is used and both words count towards its
  // minimum of 2.
  if (def == nullptr) def = ProcuraComando(palavras[0], temSub ? palavras[1] : "");
  if (def == nullptr) {
    *erro = "comando desconhecido \"" + palavras[0] + (temSub ? " " + palavras[1] : "") + "\"";
    return false;
  }
  pedido->comando = def->comando;
  // "producao numeros linha3.zqxreceita" skips two words and keeps one argument; "status COM3"
  // skips one and keeps one.
  pedido->argumentos.assign(palavras.begin() + (comSub ? 2 : 1), palavras.end());
  // Returns before the checks below, so "status --help" works without a port.
  if (pedido->ajuda) return true;
  // Goes through the options, and not just the bits, to have a name for the message. "flash COM3
  // a.zqx --csv" has set bit 12, while flash's row has only bits 1 and 2, so it is refused. A new
  // option needs its bit in the row of each command that is to take it.
  for (const Opcao& o : OPCOES) {
    if ((usadas & o.bit) != 0 && (def->opcoes & o.bit) == 0) {
      *erro = "o comando " + NomeComando(*def) + " não aceita a opção " + o.longo;
      return false;
    }
  }
  // Last, because Confere reads `comando` and `argumentos`, which are set just above.
  return Confere(*pedido, erro);
}

// Gives the usage of a command's row, or a group's list such as "Uso: zqx perfil (salvar |
// aplicar) ...", or the general line for a value that has neither, which is what Ajuda gets by
// passing NENHUM.
std::string LinhaComandoZqx::Uso(Pedido::Comando comando) {
  for (const Definicao& d : COMANDOS) {
    if (d.comando == comando) return std::string("Uso: zqx ") + d.uso;
  }
  if (const Grupo* g = GrupoDe(comando)) {
    return std::string("Uso: zqx ") + g->nome + " (" + Subcomandos(*g, " | ", Sub) + ") ...";
  }
  return "Uso: zqx [OPÇÕES] COMANDO [ARGUMENTOS]";
}

// Follows the same three cases as Uso, which writes the first line of each. Paragrafo already ends
// its last line, so the "\n" in front of a heading makes the blank line.
std::string LinhaComandoZqx::Ajuda(Pedido::Comando comando) {
  if (const Grupo* g = GrupoDe(comando)) {
    // Subcomandos runs twice over the same rows: once with nothing between the pieces, as each
    // usage line brings its own line end, and once with " ou " between the quoted help commands.
    return Uso(comando) + "\n\n" + Paragrafo("", g->descricao, 0) + "\nComandos:\n" +
           Subcomandos(*g, "",
                       [](const Definicao& d) { return "  zqx " + std::string(d.uso) + "\n"; }) +
           "\nUse " +
           Subcomandos(*g, " ou ",
                       [](const Definicao& d) { return "\"zqx " + NomeComando(d) + " --help\""; }) +
           " para a ajuda de cada um.\n";
  }
  for (const Definicao& d : COMANDOS) {
    if (d.comando != comando) continue;
    std::string texto = Uso(comando) + "\n\n" + Paragrafo("", d.descricao, 0) + "\nOpções:\n";
    for (const Opcao& o : OPCOES) {
      // The general options need the first test: their bit is zero, and an AND with zero would
      // hide them from every command's help.
      if (o.bit == OPCAO_GERAL || (d.opcoes & o.bit) != 0) texto += TextoOpcao(o);
    }
    // `mais` is called only here, so the list of settings for set is built when its help is asked
    // for.
    return d.mais ? texto + d.mais() : texto;
  }
  // Reached when `comando` is neither a group nor a row, as with NENHUM.
  std::string texto = Uso(Pedido::NENHUM) + "\n\n" +
                      Paragrafo("",
                                "O Monitor ZQX na linha de comando, para bancadas de serviço e "
                                "linhas de produção: as mesmas consultas, ajustes e gravações de "
                                "firmware da janela, com códigos de saída.",
                                0) +
                      "\nComandos:\n";
  // Takes every row, sub-commands included, so a new command shows up here by itself.
  for (const Definicao& d : COMANDOS) texto += "  zqx " + std::string(d.uso) + "\n";
  texto += "\n" +
           Paragrafo("",
                     "PORTA: um dispositivo (/dev/ttyUSB0, COM3) ou uma porta na rede: "
                     "rfc2217://HOST:PORTA (um servidor de portas seriais ou o ser2net com "
                     "RFC 2217, que ajusta a linha e a velocidade da gravação) ou "
                     "tcp://HOST:PORTA (os bytes como estão, na linha do servidor; flash a "
                     "recusa).",
                     0) +
           "\nUse \"zqx COMANDO --help\" para a ajuda de um comando.\n\nOpções gerais:\n";
  // The options left out here are shown in the help of the commands that take them.
  for (const Opcao& o : OPCOES) {
    if (o.bit == OPCAO_GERAL) texto += TextoOpcao(o);
  }
  // TextoOpcao ends its own lines, so this "\n" is the blank line before the exit codes.
  return texto + "\n" + CODIGOS_SAIDA;
}
