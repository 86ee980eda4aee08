// The zqx command line read into a request: each command's arguments and
// options, the usual forms of options, and every way a line can be wrong.
#include <gtest/gtest.h>
#include <wx/string.h>

#include <sstream>
#include <string>
#include <vector>

#include "LinhaComandoZqx.h"

namespace {

// Reads `args` (without the program's name); `erro` receives the error.
bool Le(std::vector<const char*> args, Pedido* pedido, std::string* erro) {
  // The vector is a copy, so the caller's row is unchanged. The program's name takes the first
  // place, as in main, and an empty row still gives a count of 1. No null pointer follows the last
  // argument, so the count alone marks the end.
  args.insert(args.begin(), "zqx");
  return LinhaComandoZqx::Le(static_cast<int>(args.size()), args.data(), pedido, erro);
}

TEST(LinhaComandoZqx, CadaComandoComSeusArgumentosEOpcoes) {
  // Only what follows the command's own words goes into argumentos: both "pacote" and "criar" are
  // used up in choosing the command, and options do not appear there either. After "producao", the
  // word "numeros" selects another command instead of naming a recipe, and its own recipe may be
  // left out.
  const struct {
    std::vector<const char*> args;
    Pedido::Comando comando;
    std::vector<std::string> argumentos;
  } casos[] = {
      {{"ports"}, Pedido::PORTAS, {}},
      {{"ports", "--json"}, Pedido::PORTAS, {}},
      {{"status", "/dev/ttyUSB0"}, Pedido::STATUS, {"/dev/ttyUSB0"}},
      {{"set", "COM3", "subtensao-120", "100"}, Pedido::SET, {"COM3", "subtensao-120", "100"}},
      {{"set", "p", "reset"}, Pedido::SET, {"p", "reset"}},
      {{"flash", "p", "fw.zqx"}, Pedido::FLASH, {"p", "fw.zqx"}},
      {{"run", "p", "teste.xml"}, Pedido::RUN, {"p", "teste.xml"}},
      {{"pacote", "info", "fw.zqx"}, Pedido::PACOTE_INFO, {"fw.zqx"}},
      {{"historico"}, Pedido::HISTORICO, {}},
      {{"perfil", "salvar", "p", "b.zqxperfil"}, Pedido::PERFIL_SALVAR, {"p", "b.zqxperfil"}},
      {{"perfil", "aplicar", "--json", "p", "b.zqxperfil"},
       Pedido::PERFIL_APLICAR,
       {"p", "b.zqxperfil"}},
      {{"pacote", "criar", "fw.s19", "--modelo", "5", "--hardware", "2", "--firmware", "15", "-o",
        "fw.zqx"},
       Pedido::PACOTE_CRIAR,
       {"fw.s19"}},
      {{"producao", "l3.zqxreceita", "p1", "p2", "--continuo", "--json"},
       Pedido::PRODUCAO,
       {"l3.zqxreceita", "p1", "p2"}},
      {{"producao", "numeros"}, Pedido::PRODUCAO_NUMEROS, {}},
      {{"producao", "numeros", "l3.zqxreceita"}, Pedido::PRODUCAO_NUMEROS, {"l3.zqxreceita"}},
      // "--" ends the options: a value that starts with a dash stays an argument.
      {{"set", "p", "numero-serie", "--", "-BCDEFGHIJKLMN"},
       Pedido::SET,
       {"p", "numero-serie", "-BCDEFGHIJKLMN"}},
  };
  for (const auto& c : casos) {
    // A new request for each row, so nothing set by an earlier line can make a later one pass.
    Pedido p;
    std::string erro;
    ASSERT_TRUE(Le(c.args, &p, &erro)) << c.args[0] << ": " << erro;
    EXPECT_EQ(p.comando, c.comando) << c.args[0];
    EXPECT_EQ(p.argumentos, c.argumentos) << c.args[0];
  }
}

TEST(LinhaComandoZqx, OpcoesEmQualquerLugarComValorSeparadoOuDepoisDoIgual) {
  Pedido p;
  std::string erro;
  // Options stand before the command, between its words and after its argument, and the port is
  // still the only argument left.
  ASSERT_TRUE(Le({"--log=bancada.txt", "status", "--json", "p", "--medicoes"}, &p, &erro)) << erro;
  EXPECT_EQ(p.log, "bancada.txt");
  EXPECT_TRUE(p.json);
  EXPECT_TRUE(p.medicoes);
  EXPECT_EQ(p.argumentos, std::vector<std::string>{"p"});

  Pedido criar;
  // Mixes the short -m, values after a space and values after an equals sign, with the image in
  // the middle. 0 and 255 are the ends of the accepted range; a hardware of 0 has to count as
  // given, not as missing.
  ASSERT_TRUE(Le(
      {"pacote", "criar", "-m", "7", "--hardware=0", "img", "--firmware", "255", "--saida=out.zqx"},
      &criar, &erro))
      << erro;
  EXPECT_EQ(criar.modelo, 7);
  EXPECT_EQ(criar.hardware, 0);
  EXPECT_EQ(criar.firmware, 255);
  EXPECT_EQ(criar.saida, "out.zqx");
  // -1 stands for no address, which leaves 0 free to be a real one.
  EXPECT_EQ(criar.endereco, -1) << "no address for an image that carries its own";

  // A raw binary's address, in hexadecimal or decimal.
  const struct {
    const char* valor;
    int64_t endereco;
  } enderecos[] = {{"0x08000000", 0x08000000}, {"4096", 4096}, {"0xFFFFFFFF", 0xFFFFFFFF}};
  // 0xFFFFFFFF is the largest address accepted and shows why the field has 64 bits: in a signed
  // 32-bit one it would turn into -1, the mark for no address. The name App.BIN also shows that
  // the extension is recognised in capitals.
  for (const auto& e : enderecos) {
    Pedido binario;
    ASSERT_TRUE(Le({"pacote", "criar", "App.BIN", "-m", "7", "--hardware", "0", "--firmware", "1",
                    "-o", "o", "--endereco", e.valor},
                   &binario, &erro))
        << e.valor << ": " << erro;
    EXPECT_EQ(binario.endereco, e.endereco) << e.valor;
  }

  Pedido outros;
  ASSERT_TRUE(Le({"flash", "p", "f", "--sem-habilitar"}, &outros, &erro)) << erro;
  EXPECT_TRUE(outros.semHabilitar);
  ASSERT_TRUE(Le({"run", "--continua", "p", "s"}, &outros, &erro)) << erro;
  EXPECT_TRUE(outros.continua);
  // Neither of the two lines read into this request names a log or a history, so both fields still
  // hold their defaults.
  EXPECT_EQ(outros.log, "ZQXLog.txt") << "the window's log file by default";
  EXPECT_EQ(outros.historico, "") << "the default history unless one is named";
}

// The dates become the bounds the history is filtered by: --desde the first
// instant it names, --ate the first instant after it.
TEST(LinhaComandoZqx, HistoricoComSerieDatasEDestino) {
  Pedido p;
  std::string erro;
  ASSERT_TRUE(Le({"historico", "--serie", "NS12.34.567890123456", "--desde", "2026-03-07",
                  "--ate=2026-03-08T14:30", "--csv", "--historico", "postgresql://zqx@fabrica/zqx"},
                 &p, &erro))
      << erro;
  // The NS prefix and the dots are dropped, leaving sixteen digits. A search with the text as
  // typed would not match a number stored in this form.
  EXPECT_EQ(p.serie, "1234567890123456") << "as the device holds it after set";
  // A date alone means its first instant, midnight.
  EXPECT_EQ(p.desde, "2026-03-07T00:00:00.000Z");
  // 14:30 names a whole minute, so the bound is the start of the next one, 14:31:00.000, and
  // records from within 14:30 still fall before it.
  EXPECT_EQ(p.ate, "2026-03-08T14:31:00.000Z");
  EXPECT_TRUE(p.csv);
  EXPECT_EQ(p.historico, "postgresql://zqx@fabrica/zqx");
  // Two arguments are enough for each of these commands, so one line shape serves all three.
  for (const char* comando : {"set", "flash", "run"}) {
    Pedido json;
    ASSERT_TRUE(Le({comando, "p", "x", "--json"}, &json, &erro)) << comando << ": " << erro;
    EXPECT_TRUE(json.json) << comando;
  }
}

TEST(LinhaComandoZqx, AjudaEVersaoNaoContamArgumentos) {
  // Asking for help or the version lifts the argument checks: status without a port is accepted
  // here but refused in the table of wrong lines. The command read so far is kept, so that help
  // can be given for it; with -V first, the status after it is not taken up and the command stays
  // NENHUM. PACOTE and PERFIL alone are valid only in this situation.
  const struct {
    std::vector<const char*> args;
    bool ajuda, versao;
    Pedido::Comando comando;
  } casos[] = {
      {{"--help"}, true, false, Pedido::NENHUM},
      {{"-h"}, true, false, Pedido::NENHUM},
      {{"--version"}, false, true, Pedido::NENHUM},
      {{"-V", "status"}, false, true, Pedido::NENHUM},
      {{"status", "--help"}, true, false, Pedido::STATUS},
      {{"pacote", "criar", "-h"}, true, false, Pedido::PACOTE_CRIAR},
      {{"pacote", "--help"}, true, false, Pedido::PACOTE},
      {{"perfil", "--help"}, true, false, Pedido::PERFIL},
  };
  for (const auto& c : casos) {
    Pedido p;
    std::string erro;
    ASSERT_TRUE(Le(c.args, &p, &erro)) << c.args[0] << ": " << erro;
    EXPECT_EQ(p.ajuda, c.ajuda) << c.args[0];
    EXPECT_EQ(p.versao, c.versao) << c.args[0];
    EXPECT_EQ(p.comando, c.comando) << c.args[0];
  }
}

TEST(LinhaComandoZqx, LinhasErradasDizemOQueEsta) {
  // noErro is a part of the message, enough to tell one cause from another. The values sit just
  // outside what is accepted: 256 is one past the largest modelo, 0x100000000 one past the largest
  // address, and 2026-02-30 is well formed but no such day exists. After --modelo, -1 is taken as
  // its value and refused as such, not reported as an unknown option.
  const struct {
    std::vector<const char*> args;
    const char* noErro;
  } casos[] = {
      {{}, "falta o comando"},
      {{"stats", "p"}, "comando desconhecido \"stats\""},
      {{"pacote"}, "criar ou info"},
      {{"pacote", "apaga", "x"}, "pacote apaga"},
      {{"perfil"}, "salvar ou aplicar"},
      {{"perfil", "aplica", "p", "f"}, "perfil aplica"},
      {{"perfil", "aplicar", "p"}, "faltam argumentos"},
      {{"perfil", "salvar", "p", "f", "--json"}, "perfil salvar não aceita a opção --json"},
      {{"producao", "l3.zqxreceita"}, "faltam argumentos"},
      {{"producao", "numeros", "a", "b"}, "sobram argumentos"},
      {{"producao", "numeros", "--continuo"}, "producao numeros não aceita a opção --continuo"},
      {{"run", "p", "s", "--continuo"}, "run não aceita a opção --continuo"},
      {{"status"}, "faltam argumentos"},
      {{"status", "p", "q"}, "sobram argumentos"},
      {{"set", "p"}, "faltam argumentos"},
      {{"set", "p", "a", "b", "c"}, "sobram argumentos"},
      {{"status", "p", "--colorido"}, "opção desconhecida --colorido"},
      {{"status", "p", "--continua"}, "status não aceita a opção --continua"},
      {{"pacote", "info", "f", "--modelo", "5"}, "pacote info não aceita a opção --modelo"},
      {{"status", "p", "--log"}, "--log precisa de um valor"},
      {{"status", "p", "--json=sim"}, "--json não leva valor"},
      {{"pacote", "criar", "i", "--modelo", "256", "--hardware", "2", "--firmware", "1", "-o", "o"},
       "valor inválido para --modelo: \"256\""},
      {{"pacote", "criar", "i", "--modelo", "-1", "--hardware", "2", "--firmware", "1", "-o", "o"},
       "valor inválido para --modelo: \"-1\""},
      {{"pacote", "criar", "i", "--modelo", "5x", "--hardware", "2", "--firmware", "1", "-o", "o"},
       "valor inválido para --modelo"},
      {{"pacote", "criar", "i", "--hardware", "2", "--firmware", "1", "-o", "o"},
       "precisa de --modelo"},
      {{"pacote", "criar", "i", "--modelo", "5", "--hardware", "2", "--firmware", "1"},
       "precisa de -o"},
      {{"pacote", "criar", "fw.bin", "-m", "5", "--hardware", "2", "--firmware", "1", "-o", "o"},
       "uma imagem binária (.bin) precisa de --endereco"},
      {{"pacote", "criar", "fw.hex", "-m", "5", "--hardware", "2", "--firmware", "1", "-o", "o",
        "--endereco", "0"},
       "--endereco é só para imagem binária (.bin)"},
      {{"pacote", "criar", "fw.s19", "-m", "5", "--hardware", "2", "--firmware", "1", "-o", "o",
        "--endereco=0x100"},
       "--endereco é só para imagem binária (.bin)"},
      {{"pacote", "criar", "fw.bin", "-m", "5", "--hardware", "2", "--firmware", "1", "-o", "o",
        "--endereco", "0x100000000"},
       "valor inválido para --endereco: \"0x100000000\""},
      {{"pacote", "criar", "fw.bin", "-m", "5", "--hardware", "2", "--firmware", "1", "-o", "o",
        "--endereco", "8000h"},
       "valor inválido para --endereco"},
      {{"pacote", "info", "fw.zqx", "--endereco", "0"}, "pacote info não aceita a opção --endereco"},
      {{"historico", "SN1"}, "sobram argumentos"},
      {{"historico", "--json", "--csv"}, "use --json ou --csv, não os dois"},
      {{"historico", "--desde", "2026-02-30"}, "valor inválido para --desde: \"2026-02-30\""},
      {{"historico", "--ate", "07/03/2026"}, "valor inválido para --ate"},
      {{"status", "p", "--serie", "SN1"}, "status não aceita a opção --serie"},
      {{"historico", "--serie", "ABCDEFGHIJKLMNOPQ"},
       "valor inválido para --serie: \"ABCDEFGHIJKLMNOPQ\""},
      {{"pacote", "info", "f", "--json"}, "pacote info não aceita a opção --json"},
  };
  for (const auto& c : casos) {
    Pedido p;
    std::string erro;
    // The first row has no arguments, so args[0] cannot be read without this test.
    const std::string linha = c.args.empty() ? "(nothing)" : c.args[0];
    EXPECT_FALSE(Le(c.args, &p, &erro)) << linha;
    // Searching for the fragment leaves the message free to say more around it.
    EXPECT_NE(erro.find(c.noErro), std::string::npos) << linha << ": " << erro;
  }
}

// Each command's help names its usage and exactly the options it takes; the
// program's lists every command and the exit codes.
TEST(LinhaComandoZqx, AjudaDeCadaComando) {
  // opcoes are texts the help must contain and ausentes texts it must not, mostly options that
  // belong to another command. This catches both an option left undocumented and one listed under
  // the wrong command.
  const struct {
    Pedido::Comando comando;
    const char* uso;
    std::vector<const char*> opcoes;
    std::vector<const char*> ausentes;
  } casos[] = {
      {Pedido::PORTAS, "Uso: zqx ports [--json]", {"--json", "/dev/serial/by-id"}, {"--medicoes"}},
      {Pedido::STATUS, "Uso: zqx status PORTA", {"--medicoes", "--json", "--log"}, {"--continua"}},
      {Pedido::SET,
       "Uso: zqx set PORTA AJUSTE [VALOR]",
       {"subtensao-120", "numero-serie", "--json", "--historico"},
       {"--continua"}},
      {Pedido::FLASH, "Uso: zqx flash PORTA PACOTE", {"--sem-habilitar", "--json"}, {"--csv"}},
      {Pedido::RUN, "Uso: zqx run PORTA SCRIPT", {"--continua", "--json"}, {"--sem-habilitar"}},
      {Pedido::HISTORICO,
       "Uso: zqx historico",
       {"--serie", "--desde", "--ate", "--json", "--csv", "--historico"},
       {"--medicoes"}},
      {Pedido::PACOTE_CRIAR,
       "Uso: zqx pacote criar IMAGEM",
       {"--modelo", "--hardware", "-o, --saida", "--endereco ENDEREÇO", "Intel HEX (.hex)"},
       {"--json"}},
      {Pedido::PRODUCAO,
       "Uso: zqx producao RECEITA PORTA...",
       {"--continuo", "--json", "<numeroSerie prefixo=", "rede1-tensao"},
       {"segue para o próximo grupo"}},
      {Pedido::NENHUM,
       "Uso: zqx [OPÇÕES] COMANDO",
       {"zqx pacote info PACOTE", "zqx historico", "130", "--version", "--historico"},
       {"lê também as medições"}},
  };
  for (const auto& c : casos) {
    const std::string ajuda = LinhaComandoZqx::Ajuda(c.comando);
    // rfind with position 0 tries only the very beginning, so the result is 0 just when the help
    // opens with its usage line.
    EXPECT_EQ(ajuda.rfind(c.uso, 0), 0u) << ajuda;
    for (const char* o : c.opcoes)
      EXPECT_NE(ajuda.find(o), std::string::npos) << c.uso << ": " << o;
    // The search covers the whole text, so a description that merely mentions another command's
    // option would fail here as well.
    for (const char* o : c.ausentes)
      EXPECT_EQ(ajuda.find(o), std::string::npos) << c.uso << ": " << o;
    // Fits a terminal: no line past 79 characters (UTF-8 counted as such).
    std::istringstream linhas(ajuda);
    for (std::string linha; std::getline(linhas, linha);) {
      // Decoding first makes the length count characters. ENDEREÇO takes nine bytes in UTF-8 but
      // eight columns, and counting bytes would reject accented lines that fit.
      const wxString texto = wxString::FromUTF8(linha.c_str());
      EXPECT_LE(texto.length(), 79u) << c.uso << ": " << linha;
    }
  }
}

}  // namespace
