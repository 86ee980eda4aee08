// The zqx program against the simulated device over a pseudo-terminal:
// status as text and as JSON, every setting confirmed by the device (and one
// it refuses), a command script that passes and one that fails in its second
// group, and the failures a bench meets with their exit codes (the port
// unplugged among them).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "DispositivoSimulado.h"
#include "processo_na_porta.h"
#include "file_util.h"

namespace {

using nlohmann::json;
using zqxsim::TipoQuadro;
using zqxtest::Execucao;
using zqxtest::LeArquivo;
using zqxtest::Zqx;

class Zqx_ : public zqxtest::DispositivoSimulado {};

// A device with hardware 0 (its model text comes from the table), software
// mode and the preferred REDE 2 set.
zqxsim::Configuracao Bancada() {
  zqxsim::Configuracao cfg;
  cfg.dispositivo.hardware = 0;
  cfg.dispositivo.firmware = 21;
  cfg.dispositivo.flags = 0x06;
  cfg.dispositivo.limiares = {95, 130, 180, 240};
  cfg.dispositivo.DefineSerie("SN00000000004242");
  return cfg;
}

TEST_F(Zqx_, StatusComoAJanela) {
  Inicia(Bancada());
  const Execucao r = Zqx({"status", Porta()});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(r.saida,
            "MODELO: NB Bancada 5 (código 5)\n"
            "VERSÃO: 0.21\n"
            "SERIAL: SN00000000004242\n"
            "MODO SOFTWARE: ATIVADO\n"
            "MODO OEM: DESATIVADO\n"
            "REDE PREFERENCIAL: REDE 2\n"
            "RESET: DESATIVADO\n"
            "BOOTLOADER: DESABILITADO\n"
            "FLAGS: 0x06\n"
            "SUBTENSÃO EM 120V: 95\n"
            "SOBRETENSÃO EM 120V: 130\n"
            "SUBTENSÃO EM 220V: 180\n"
            "SOBRETENSÃO EM 220V: 240\n");
  EXPECT_EQ(r.erro, "");
  // The exchange is in the window's log file, after the run's own line.
  const std::string log = LeArquivo("ZQXLog.txt");
  EXPECT_NE(log.find("status " + Porta()), std::string::npos) << log;
  EXPECT_NE(log.find("[Serial::Write]Enviando 9 bytes"), std::string::npos) << log;
}

TEST_F(Zqx_, LogEmOutroArquivo) {
  Inicia();
  std::remove("bancada.txt");
  ASSERT_EQ(Zqx({"--log", "bancada.txt", "status", Porta()}).codigo, 0);
  EXPECT_NE(LeArquivo("bancada.txt").find("[Serial::Write]Enviando 9 bytes"), std::string::npos);
  EXPECT_FALSE(std::ifstream("ZQXLog.txt").good()) << "the window's log is left alone";
}

// A log that cannot be created (here a path through a regular file, which
// fails for root too) is told once on standard error, by its whole path and
// the reason; the command goes on and its result is the device's.
TEST_F(Zqx_, LogQueNaoPodeSerCriadoAvisaEOComandoSegue) {
  Inicia();
  std::ofstream("comum.txt") << "um arquivo\n";
  const std::string caminho = (std::filesystem::current_path() / "comum.txt/ZQXLog.txt").string();
  const Execucao r = Zqx({"--log", "comum.txt/ZQXLog.txt", "status", Porta()});
  EXPECT_EQ(r.codigo, 0) << r.erro;
  EXPECT_NE(r.saida.find("ZQX0000000000001"), std::string::npos) << r.saida;
  EXPECT_EQ(r.erro, "zqx: O registro " + caminho +
                        " não pôde ser criado (o caminho passa por um arquivo que não é pasta): "
                        "nada desta sessão fica em arquivo.\n");
}

TEST_F(Zqx_, StatusEmJsonComMedicoes) {
  Inicia(Bancada());
  Cenario("set v1 2201");
  Cenario("load 500 550");  // W, VA
  const Execucao r = Zqx({"status", Porta(), "--medicoes", "--json"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const json j = json::parse(r.saida);
  EXPECT_EQ(j["modelo"], 5);
  EXPECT_EQ(j["textoModelo"], "NB Bancada 5");
  EXPECT_EQ(j["versaoHardware"], 0);
  EXPECT_EQ(j["versaoFirmware"], 21);
  EXPECT_EQ(j["numeroSerie"], "SN00000000004242");
  EXPECT_EQ(j["flags"], 6);
  EXPECT_EQ(j["modoOEM"], false);
  EXPECT_EQ(j["redePreferencial"], 2);
  EXPECT_EQ(j["modoSoftware"], true);
  EXPECT_EQ(j["reset"], false);
  EXPECT_EQ(j["bootloader"], false);
  EXPECT_EQ(j["limiares"], json({{"subtensao120", 95},
                                 {"sobretensao120", 130},
                                 {"subtensao220", 180},
                                 {"sobretensao220", 240}}));
  const json& m = j["medicoes"];
  EXPECT_EQ(m["rede1"], json({{"tensao", 220.1}, {"frequencia", 60.0}}));
  EXPECT_EQ(m["rede2"], json({{"tensao", 219.0}, {"frequencia", 60.0}}));
  // The preferred REDE 2 feeds the output: 550 VA at 219 V is 2.5 A, and the
  // apparent power is V2 x Is / 100.
  EXPECT_EQ(m["saida"], json({{"tensao", 219.0},
                              {"corrente", 2.5},
                              {"potencia", 500.0},
                              {"potenciaAparente", 547.5},
                              {"fatorPotencia", 500 / 547.5}}));
  EXPECT_EQ(m["curtoCircuito"], false);
  EXPECT_EQ(m["alimentacao"], "rede2");
  // The report's 13 fields, as before, and the fields every action's result
  // has, where the same report is the values the device confirmed.
  json relatorio = j;
  for (const char* comum : {"versao", "id", "estacao", "programa", "comando", "porta", "inicio",
                            "duracaoMs", "antes", "depois", "pedido", "resultado", "codigo",
                            "mensagem", "confirmado"}) {
    EXPECT_EQ(relatorio.erase(comum), 1u) << comum;
  }
  EXPECT_EQ(relatorio.size(), 13u);
  EXPECT_EQ(j["confirmado"], relatorio);
  EXPECT_EQ(j["pedido"], json({{"medicoes", true}}));
}

// Each setting as the window sends it, confirmed by the device's answer, and
// held by the device afterwards.
TEST_F(Zqx_, CadaAjusteConfirmadoPeloDispositivo) {
  Inicia();
  const struct {
    std::vector<std::string> ajuste;
    const char* saida;
  } casos[] = {
      {{"modo-software", "ativar"}, "MODO SOFTWARE: ATIVADO (confirmado pelo dispositivo)\n"},
      {{"modo-oem", "ativar"}, "MODO OEM: ATIVADO (confirmado pelo dispositivo)\n"},
      {{"rede-preferencial", "2"}, "REDE PREFERENCIAL: REDE 2 (confirmado pelo dispositivo)\n"},
      {{"subtensao-120", "90"}, "SUBTENSÃO EM 120V: 90 (confirmado pelo dispositivo)\n"},
      {{"sobretensao-120", "140"}, "SOBRETENSÃO EM 120V: 140 (confirmado pelo dispositivo)\n"},
      {{"subtensao-220", "200"}, "SUBTENSÃO EM 220V: 200 (confirmado pelo dispositivo)\n"},
      {{"sobretensao-220", "250"}, "SOBRETENSÃO EM 220V: 250 (confirmado pelo dispositivo)\n"},
      {{"numero-serie", "NS12.34.567890123456"},
       "SERIAL: 1234567890123456 (confirmado pelo dispositivo)\n"},
      {{"calibra-entrada-1", "218.5"}, "TENSÃO DE ENTRADA 1: 218.5 V (a entrada lê 218.5 V)\n"},
      {{"grava-entrada-2", "221.3"},
       "GRAVAR AJUSTE DA TENSÃO DE ENTRADA 2: 221.3 V (a entrada lê 221.3 V)\n"},
      {{"grava-entrada-1", "219"},
       "GRAVAR AJUSTE DA TENSÃO DE ENTRADA 1: 219.0 V (a entrada lê 219 V)\n"},
      {{"calibra-entrada-2", "215"}, "TENSÃO DE ENTRADA 2: 215.0 V (a entrada lê 215 V)\n"},
      {{"reset-entrada-2"},
       "RESET DA TENSÃO DE ENTRADA 2: enviado; o dispositivo respondeu com seu registro\n"},
      {{"reset-entrada-1"},
       "RESET DA TENSÃO DE ENTRADA 1: enviado; o dispositivo respondeu com seu registro\n"},
      {{"modo-software", "desativar"}, "MODO SOFTWARE: DESATIVAD0 (confirmado pelo dispositivo)\n"},
      {{"reset"}, "RESET: enviado; o dispositivo respondeu com seu registro\n"},
  };
  for (const auto& c : casos) {
    std::vector<std::string> args = {"set", Porta()};
    args.insert(args.end(), c.ajuste.begin(), c.ajuste.end());
    const Execucao r = Zqx(args);
    EXPECT_EQ(r.codigo, 0) << c.ajuste[0] << ": " << r.erro;
    EXPECT_EQ(r.saida, c.saida) << c.ajuste[0];
  }
  const zqxsim::EstadoDispositivo d = sim->Ajustes();
  EXPECT_EQ(d.flags, 0x03) << "OEM and REDE 2 on, software mode off again";
  EXPECT_EQ(std::vector<int>(d.limiares.begin(), d.limiares.begin() + 4),
            (std::vector<int>{90, 140, 200, 250}));
  EXPECT_EQ(std::string(d.serie.begin(), d.serie.end()), "1234567890123456");
  // The stored adjustments, in tenths: 219.0 V on the 220.0 V input 1 and
  // 221.3 V on the 219.0 V input 2 (the resets drop only the running
  // calibration).
  EXPECT_EQ(d.calibracao, (std::array<int, 2>{-10, 23}));
}

TEST_F(Zqx_, AjusteRecusadoDizOQueODispositivoMantem) {
  Inicia();
  const Execucao r = Zqx({"set", Porta(), "subtensao-120", "50"});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(r.saida, "");
  EXPECT_EQ(r.erro, "zqx: o dispositivo não aceitou SUBTENSÃO EM 120V = 50: mantém 100\n");
  EXPECT_EQ(sim->Ajustes().limiares[0], 100);
  // The log keeps it too, for whoever reads it after the run.
  EXPECT_NE(LeArquivo("ZQXLog.txt")
                .find("[ComandoAjuste]o dispositivo não aceitou SUBTENSÃO EM 120V = 50: mantém 100"),
            std::string::npos);
}

// A value the window would cut to a byte is refused before the port opens.
TEST_F(Zqx_, ValorInvalidoNaoEnviaNada) {
  Inicia();
  const Execucao r = Zqx({"set", Porta(), "subtensao-120", "300"});
  EXPECT_EQ(r.codigo, 2);
  EXPECT_NE(r.erro.find("valor inválido para subtensao-120: \"300\""), std::string::npos) << r.erro;
  EXPECT_TRUE(sim->Quadros().empty());
}

// The serial number as the device shows it goes to the record's 16 positions
// and comes back whole; one with a character the record cannot carry as one
// byte is refused by that character, and nothing reaches the device.
TEST_F(Zqx_, NumeroSerieDeDezesseisCaracteresEOsQueNaoCabemNumByte) {
  Inicia();
  const Execucao aceito = Zqx({"set", Porta(), "numero-serie", "ZQX0000000000002"});
  EXPECT_EQ(aceito.codigo, 0) << aceito.erro;
  EXPECT_EQ(aceito.saida, "SERIAL: ZQX0000000000002 (confirmado pelo dispositivo)\n");
  const zqxsim::EstadoDispositivo d = sim->Ajustes();
  EXPECT_EQ(std::string(d.serie.begin(), d.serie.end()), "ZQX0000000000002");

  sim->LimpaQuadros();
  const Execucao acentuado = Zqx({"set", Porta(), "numero-serie", "ÁBCDEFGHIJKLM"});
  EXPECT_EQ(acentuado.codigo, 2);
  EXPECT_NE(acentuado.erro.find("valor inválido para numero-serie: \"ÁBCDEFGHIJKLM\": o caractere "
                                "\"Á\" (U+00C1, o 1º) não é gravado"),
            std::string::npos)
      << acentuado.erro;
  EXPECT_TRUE(sim->Quadros().empty());
  const zqxsim::EstadoDispositivo depois = sim->Ajustes();
  EXPECT_EQ(std::string(depois.serie.begin(), depois.serie.end()), "ZQX0000000000002");
}

TEST_F(Zqx_, DispositivoMudoSai1) {
  Inicia();
  Cenario("silent on");
  const Execucao r = Zqx({"status", Porta()});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(r.saida, "");
  EXPECT_EQ(r.erro, "zqx: o dispositivo na porta " + Porta() +
                        " não respondeu à consulta (os detalhes estão no registro)\n");
  EXPECT_EQ(Conta(TipoQuadro::ZQX), 4) << "the query and its three resends";
}

// A port that does not open: nothing is sent, exit 3, and the reason in the
// window's own words (AvisosJanela::FalhaAbertura).
TEST_F(Zqx_, PortaQueNaoAbreSai3ComOMotivoDaJanela) {
  Inicia();
  const int fd = open(Porta().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  const Execucao emUso = Zqx({"status", Porta()});
  close(fd);
  // A program that opened the port plainly, with no lock: named with its PID.
  Execucao aberta;
  std::string dono;
  {
    const zqxtest::ProcessoNaPorta outro(Porta());
    ASSERT_GT(outro.Pid(), 0);
    dono = outro.Nome();
    aberta = Zqx({"set", Porta(), "reset"});
  }
  // A plain file opens, but no serial line can be set on it.
  std::ofstream("arquivo-comum") << "nada\n";
  const struct {
    const char* caso;
    Execucao r;
    std::string erro;
  } casos[] = {
      {"held by another program", emUso,
       "zqx: Não foi possível abrir a porta " + Porta() + ": está em uso por outro programa.\n"},
      {"held open by sleep", aberta,
       "zqx: Não foi possível abrir a porta " + Porta() + ": está em uso por " + dono + ".\n"},
      {"no such port", Zqx({"status", "/dev/nao-existe"}),
       "zqx: Não foi possível abrir a porta /dev/nao-existe: ela não existe neste computador.\n"},
      {"not a serial port", Zqx({"set", "arquivo-comum", "reset"}),
       "zqx: Não foi possível abrir a porta arquivo-comum: ela não aceitou a configuração de "
       "porta serial.\n"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(c.r.codigo, 3) << c.caso;
    EXPECT_EQ(c.r.erro, c.erro) << c.caso;
    EXPECT_EQ(c.r.saida, "") << c.caso;
  }
  EXPECT_TRUE(sim->Quadros().empty());
}

// The port gone in the middle of a command (the adapter unplugged: the
// simulator's hang-up while its answer is held back): exit 3 and the
// window's sentence.
TEST_F(Zqx_, PortaDesconectadaSai3ComAFraseDaJanela) {
  Inicia();
  Cenario("late 2000");
  zqxtest::ProcessoZqx zqx({"status", Porta()});
  const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Conta(TipoQuadro::ZQX) == 0 && std::chrono::steady_clock::now() < prazo) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(Conta(TipoQuadro::ZQX), 1) << "the query reached the device";
  const std::string porta = Porta();
  Cenario("hangup 60000");
  const Execucao r = zqx.Termina(60000);
  EXPECT_EQ(r.codigo, 3);
  EXPECT_EQ(r.erro, "zqx: A porta " + porta + " foi desconectada.\n");
  EXPECT_EQ(r.saida, "");
}

// A line that does not read: exit 2, nothing on standard output, the error
// and the command's usage on standard error; nothing reaches the device.
TEST_F(Zqx_, LinhaErradaSai2ComOUso) {
  Inicia();
  const struct {
    std::vector<std::string> args;
    std::string erro;
  } casos[] = {
      {{"--no-such-option"},
       "zqx: opção desconhecida --no-such-option\nUso: zqx [OPÇÕES] COMANDO [ARGUMENTOS]\n"},
      {{"status", Porta(), "--continua"},
       "zqx: o comando status não aceita a opção --continua\n"
       "Uso: zqx status PORTA [--medicoes] [--json]\n"},
      {{"set", Porta()}, "zqx: faltam argumentos\nUso: zqx set PORTA AJUSTE [VALOR] [--json]\n"},
  };
  for (const auto& c : casos) {
    const Execucao r = Zqx(c.args);
    EXPECT_EQ(r.codigo, 2) << c.args[0];
    EXPECT_EQ(r.saida, "") << c.args[0];
    EXPECT_EQ(r.erro.substr(0, c.erro.size()), c.erro) << c.args[0];
  }
  EXPECT_TRUE(sim->Quadros().empty());
}

// Every command's help, "pacote" alone included: exit 0, the usage on
// standard output, nothing on standard error.
TEST_F(Zqx_, AjudaDeCadaComando) {
  const struct {
    std::vector<std::string> args;
    std::string uso;
  } casos[] = {
      {{"--help"}, "Uso: zqx [OPÇÕES]"},
      {{"ports", "--help"}, "Uso: zqx ports"},
      {{"status", "--help"}, "Uso: zqx status"},
      {{"set", "-h"}, "Uso: zqx set"},
      {{"flash", "--help"}, "Uso: zqx flash"},
      {{"run", "--help"}, "Uso: zqx run"},
      {{"pacote", "--help"}, "Uso: zqx pacote"},
      {{"pacote", "criar", "--help"}, "Uso: zqx pacote criar"},
      {{"pacote", "info", "--help"}, "Uso: zqx pacote info"},
      {{"historico", "--help"}, "Uso: zqx historico"},
  };
  for (const auto& c : casos) {
    const std::string nome = c.args[0] + " " + c.args[1 % c.args.size()];
    const Execucao r = Zqx(c.args);
    EXPECT_EQ(r.codigo, 0) << nome << ": " << r.erro;
    EXPECT_EQ(r.saida.substr(0, c.uso.size()), c.uso) << nome;
    EXPECT_EQ(r.erro, "") << nome;
  }
  const Execucao pacote = Zqx({"pacote", "--help"});
  EXPECT_NE(pacote.saida.find("zqx pacote criar IMAGEM"), std::string::npos) << pacote.saida;
  EXPECT_NE(pacote.saida.find("zqx pacote info PACOTE"), std::string::npos) << pacote.saida;
  // The script format with an example, as the README has it.
  const Execucao run = Zqx({"run", "--help"});
  EXPECT_NE(run.saida.find("<Condicao TipoPacote=\"129\" Posicao=\"8\" ValorZQX=\"90\"/>"),
            std::string::npos)
      << run.saida;
}

// ---------------------------------------------------------------- scripts

// A script of three groups: the configuration query with its pause; the
// under-voltage threshold for 120 V set to 90, whose record must show
// `limiar` at position 8; and the query again.
void Script(const std::string& arquivo, int limiar) {
  const std::string consulta =
      "  <Comando Pacote=\"255 9 83 131 0 0 0 223 254\" Tamanho=\"9\" RespostaEsperada=\"129\" "
      "Timeout=\"200\" Retries=\"1\" Comentario=\"Consulta\"/>\n";
  std::ofstream(arquivo)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Teste>\n"
      << " <Grupo TestSlot=\"2\" Comentario=\"Identificação\">\n"
      << consulta
      << "  <Comando Pacote=\"94\" Tamanho=\"1\" RespostaEsperada=\"32\" Timeout=\"20\" "
         "Retries=\"1\"/>\n"
      << " </Grupo>\n"
      << " <Grupo TestSlot=\"2\" Comentario=\"Limiar 120 V\">\n"
      << "  <Comando Pacote=\"255 9 83 0 2 90 0 184 254\" Tamanho=\"9\" RespostaEsperada=\"129\" "
         "Timeout=\"40\" Retries=\"1\" Comentario=\"Subtensão 90\">\n"
      << "   <Condicao TipoPacote=\"129\" Posicao=\"8\" ValorZQX=\"" << limiar << "\"/>\n"
      << "  </Comando>\n </Grupo>\n"
      << " <Grupo TestSlot=\"2\" Comentario=\"Conferência\">\n"
      << consulta << " </Grupo>\n"
      << "</Teste>\n";
}

TEST_F(Zqx_, ScriptQuePassa) {
  Inicia();
  Script("passa.xml", 90);
  const Execucao r = Zqx({"run", Porta(), "passa.xml"});
  EXPECT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(r.saida,
            "Grupo 1/3: Identificação: passou\n"
            "Grupo 2/3: Limiar 120 V: passou\n"
            "Grupo 3/3: Conferência: passou\n"
            "3 de 3 grupos passaram\n");
  EXPECT_EQ(sim->Ajustes().limiares[0], 90);
}

TEST_F(Zqx_, ScriptQueFalhaNoSegundoGrupo) {
  Inicia();
  Script("falha.xml", 77);
  const Execucao r = Zqx({"run", Porta(), "falha.xml"});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(r.saida,
            "Grupo 1/3: Identificação: passou\n"
            "Grupo 2/3: Limiar 120 V: FALHOU no comando 1 de 1 (Subtensão 90), quadro FF 09 53 00 "
            "02 5A 00 B8 FE, a resposta 129 chegou, mas a condição não se cumpriu: o byte 8 é 90, "
            "não 77\n"
            "1 de 3 grupos passaram\n");
  // The condition failed on both sends; the third group never ran.
  EXPECT_EQ(Conta(TipoQuadro::ZQX), 3);

  sim->LimpaQuadros();
  const Execucao continua = Zqx({"run", Porta(), "falha.xml", "--continua"});
  EXPECT_EQ(continua.codigo, 1);
  EXPECT_NE(continua.saida.find("Grupo 3/3: Conferência: passou\n2 de 3 grupos passaram\n"),
            std::string::npos)
      << continua.saida;
}

// A script that would run only in part, or with a frame other than written,
// is refused whole, naming the line; a broken file in Portuguese only (the
// XML library's English once reached standard error).
TEST_F(Zqx_, ScriptIlegivelOuIncompletoNaoEnviaNada) {
  Inicia();
  std::ofstream("incompleto.xml") << "<Teste><Grupo Comentario=\"a\"><Comando Tamanho=\"1\" "
                                     "Pacote=\"94\" RespostaEsperada=\"32\"/></Grupo>\n"
                                     "<Grupo Comentario=\"vazio\"/></Teste>";
  // Once sent as 39 (295 cut to its low byte).
  std::ofstream("byte.xml") << "<Teste>\n<Grupo Comentario=\"a\">\n"
                               "<Comando Tamanho=\"2\" Pacote=\"94 295\" RespostaEsperada=\"32\"/>\n"
                               "</Grupo>\n</Teste>\n";
  std::ofstream("quebrado.xml") << "<Teste><Grupo>";
  const struct {
    const char* arquivo;
    const char* erro;
  } casos[] = {
      {"incompleto.xml", "zqx: o script incompleto.xml, linha 2: grupo sem comandos; nada foi "
                         "enviado\n"},
      {"byte.xml", "zqx: o script byte.xml, linha 3: o número 295 de Pacote não cabe em um byte "
                   "(0 a 255); nada foi enviado\n"},
      {"quebrado.xml", "zqx: o script quebrado.xml não pôde ser lido ou não tem grupos; nada foi "
                       "enviado\n"},
      {"nao-existe.xml", "zqx: o script nao-existe.xml não pôde ser lido ou não tem grupos; nada "
                         "foi enviado\n"},
  };
  for (const auto& c : casos) {
    const Execucao r = Zqx({"run", Porta(), c.arquivo});
    EXPECT_EQ(r.codigo, 4) << c.arquivo;
    EXPECT_EQ(r.erro, c.erro) << c.arquivo;
    EXPECT_EQ(r.saida, "") << c.arquivo;
  }
  EXPECT_TRUE(sim->Quadros().empty());
}

}  // namespace
