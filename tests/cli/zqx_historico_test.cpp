// The history of the zqx program against the simulated device: each action
// (status, set, flash, run, a package built), passed and failed, as the JSON
// object it prints and as the row `zqx historico` lists, in order, by device
// and by form; the per-user file by default; three zqx processes and a fourth
// writer on one file at once; and a history that cannot be written (full,
// read-only, locked, broken) told once while the action still completes.
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "DispositivoSimulado.h"
#include "Historico.h"
#include "banco_sqlite.h"
#include "file_util.h"
#include "srec_cat.h"
#include "srecord_texto.h"

namespace {

using nlohmann::json;
using zqxtest::ApagaBanco;
using zqxtest::Execucao;
using zqxtest::LeArquivo;
using zqxtest::ProcessoZqx;
using zqxtest::ValorSql;
using zqxtest::Zqx;

const std::string kArquivo = "historico.sqlite";
const char* const kEstacao = "bancada-teste";

// The station's name every zqx of these tests writes.
class EstacaoDoTeste {
 public:
  EstacaoDoTeste() { setenv(Historico::VARIAVEL_ESTACAO, kEstacao, 1); }
  ~EstacaoDoTeste() { unsetenv(Historico::VARIAVEL_ESTACAO); }
};

// The first "zqx: " line of standard error, without the prefix.
std::string Frase(const std::string& erro) {
  const std::string::size_type inicio = erro.find("zqx: ");
  if (inicio == std::string::npos) return std::string();
  return erro.substr(inicio + 5, erro.find('\n', inicio) - inicio - 5);
}

// Every row of the history `arquivo`, as `zqx historico --json` lists them.
json Lista(const std::string& arquivo, std::vector<std::string> filtro = {}) {
  filtro.insert(filtro.begin(), {"historico", "--json", "--historico", arquivo});
  const Execucao r = Zqx(filtro);
  EXPECT_EQ(r.codigo, 0) << r.erro;
  return json::parse(r.saida, nullptr, false);
}

class HistoricoZqx : public zqxtest::DispositivoSimulado {
 protected:
  void SetUp() override { ApagaBanco(kArquivo); }

  // zqx with `args`, the history in kArquivo.
  static Execucao Registrando(std::vector<std::string> args) {
    args.insert(args.end(), {"--historico", kArquivo});
    return Zqx(args);
  }

  const EstacaoDoTeste estacao;
};

// Two scripts: the query alone, and the query followed by a threshold of 90
// whose record must show 77 (the device keeps 90: the group fails).
void Scripts() {
  const std::string consulta =
      "  <Comando Pacote=\"255 9 83 131 0 0 0 223 254\" Tamanho=\"9\" RespostaEsperada=\"129\" "
      "Timeout=\"200\" Retries=\"1\" Comentario=\"Consulta\"/>\n";
  const std::string inicio = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Teste>\n"
                             " <Grupo TestSlot=\"2\" Comentario=\"Consulta\">\n" +
                             consulta + " </Grupo>\n";
  std::ofstream("passa.xml") << inicio << "</Teste>\n";
  std::ofstream("falha.xml")
      << inicio << " <Grupo TestSlot=\"2\" Comentario=\"Limiar\">\n"
      << "  <Comando Pacote=\"255 9 83 0 2 90 0 184 254\" Tamanho=\"9\" RespostaEsperada=\"129\" "
         "Timeout=\"40\" Retries=\"1\">\n"
      << "   <Condicao TipoPacote=\"129\" Posicao=\"8\" ValorZQX=\"77\"/>\n"
      << "  </Comando>\n </Grupo>\n</Teste>\n";
}

json Identidade(int modelo, int hardware, int firmware, const std::string& serie) {
  return {{"modelo", modelo},
          {"versaoHardware", hardware},
          {"versaoFirmware", firmware},
          {"numeroSerie", serie}};
}

const std::string kSerie = "ZQX0000000000001";
const std::string kNovaSerie = "1234567890123456";

TEST_F(HistoricoZqx, CadaAcaoComoObjetoJsonEComoLinhaDoHistorico) {
  zqxsim::Configuracao cfg;
  cfg.atrasoCabecalhoMs = 100;
  cfg.atrasoXonMs = 100;
  Inicia(cfg);
  Scripts();
  std::vector<uint8_t> binario(2048);
  for (size_t i = 0; i < binario.size(); ++i) binario[i] = static_cast<uint8_t>(i * 7);
  ASSERT_FALSE(zqxtest::SRecCat(binario, 32, "firmware").empty()) << "srec_cat (package srecord)";
  std::ofstream("quebrada.srec") << "isto não é um S-record\n";
  const std::string porta = Porta();
  const std::vector<std::string> pacote = {"pacote", "criar", "--hardware", "2", "--firmware",
                                           "15"};
  const auto criar = [&pacote](const char* imagem, const char* modelo, const char* saida) {
    std::vector<std::string> args = pacote;
    args.insert(args.end(), {imagem, "--modelo", modelo, "-o", saida});
    return args;
  };
  const struct {
    const char* caso;
    std::vector<std::string> args;
    int codigo;
    std::function<void(const json& j)> confere;
    // A scenario command for the device first; null for none.
    const char* cenario = nullptr;
  } casos[] = {
      {"status", {"status", porta}, 0,
       [](const json& j) {
         EXPECT_EQ(j["antes"], Identidade(5, 2, 14, kSerie));
         EXPECT_EQ(j["pedido"], json({{"medicoes", false}}));
         EXPECT_EQ(j["confirmado"]["limiares"]["subtensao120"], 100);
         EXPECT_EQ(j["modelo"], 5) << "the report's own fields, at the top as before";
       }},
      {"set", {"set", porta, "subtensao-120", "90"}, 0,
       [](const json& j) {
         EXPECT_EQ(j["pedido"], json({{"ajuste", "subtensao-120"}, {"valor", "90"}}));
         EXPECT_EQ(j["confirmado"], json({{"valor", "90"}}));
         EXPECT_EQ(j["antes"], Identidade(5, 2, 14, kSerie));
       }},
      {"set recusado", {"set", porta, "subtensao-120", "50"}, 1,
       [](const json& j) {
         EXPECT_EQ(j["mensagem"], "o dispositivo não aceitou SUBTENSÃO EM 120V = 50: mantém 90");
         EXPECT_EQ(j["confirmado"], nullptr);
       }},
      {"set com valor inválido", {"set", porta, "subtensao-120", "300"}, 2,
       [](const json& j) {
         EXPECT_EQ(j["antes"], nullptr) << "nothing sent, nothing read";
         EXPECT_EQ(j["mensagem"].get<std::string>().rfind("valor inválido para subtensao-120", 0),
                   0u);
       }},
      {"pacote", criar("firmware.srec", "5", "fw.zqx"), 0,
       [](const json& j) {
         EXPECT_EQ(j["porta"], nullptr);
         EXPECT_EQ(j["antes"], nullptr);
         EXPECT_EQ(j["pedido"], json({{"imagem", "firmware.srec"},
                                      {"modelo", 5},
                                      {"hardware", 2},
                                      {"firmware", 15},
                                      {"pacote", "fw.zqx"}}));
         EXPECT_EQ(j["confirmado"], json({{"linhas", 68}}));
       }},
      {"pacote de imagem quebrada", criar("quebrada.srec", "5", "nao.zqx"), 4,
       [](const json& j) { EXPECT_NE(j["mensagem"], nullptr); }},
      {"pacote de outro modelo", criar("firmware.srec", "6", "fw6.zqx"), 0,
       [](const json&) {}},
      {"flash recusado", {"flash", porta, "fw6.zqx"}, 1,
       [](const json& j) {
         EXPECT_EQ(j["mensagem"],
                   "Pacote recusado: é para o modelo 6, hardware 2, e o Nobreak é modelo 5, "
                   "hardware 2.");
         EXPECT_EQ(j["antes"], Identidade(5, 2, 14, kSerie));
         EXPECT_EQ(j["confirmado"], json({{"linhas", 0}, {"versaoFirmware", nullptr}}));
       }},
      {"flash", {"flash", porta, "fw.zqx"}, 0,
       [](const json& j) {
         EXPECT_EQ(j["pedido"], json({{"pacote", "fw.zqx"},
                                      {"modelo", 5},
                                      {"hardware", 2},
                                      {"firmware", 15},
                                      {"semHabilitar", false},
                                      {"chave", nullptr}}));
         EXPECT_EQ(j["antes"], Identidade(5, 2, 14, kSerie));
         EXPECT_EQ(j["depois"], Identidade(5, 2, 15, kSerie)) << "from firmware 14 to 15";
         EXPECT_EQ(j["confirmado"], json({{"linhas", 67}, {"versaoFirmware", 15}}));
       }},
      {"set do número de série", {"set", porta, "numero-serie", "NS12.34.567890123456"}, 0,
       [](const json& j) {
         EXPECT_EQ(j["antes"], Identidade(5, 2, 15, kSerie));
         EXPECT_EQ(j["depois"], Identidade(5, 2, 15, kNovaSerie));
       }},
      {"run", {"run", porta, "passa.xml"}, 0,
       [](const json& j) {
         EXPECT_EQ(j["antes"], Identidade(5, 2, 15, kNovaSerie)) << "from the script's replies";
         EXPECT_EQ(j["pedido"], json({{"script", "passa.xml"}, {"continua", false}}));
         EXPECT_EQ(j["confirmado"],
                   json({{"grupos", 1},
                         {"passaram", 1},
                         {"resultados", {{{"grupo", "Consulta"}, {"passou", true}}}}}));
       }},
      {"run que falha", {"run", porta, "falha.xml"}, 1,
       [](const json& j) {
         EXPECT_EQ(j["mensagem"], "o script falha.xml falhou no grupo 2/2 (Limiar)");
         EXPECT_EQ(j["confirmado"]["passaram"], 1);
         EXPECT_EQ(j["confirmado"]["resultados"][1]["passou"], false);
       }},
      {"status sem porta", {"status", "/dev/nao-existe"}, 3,
       [](const json& j) {
         EXPECT_EQ(j["porta"], "/dev/nao-existe");
         EXPECT_EQ(j["mensagem"].get<std::string>().rfind("Não foi possível abrir a porta", 0),
                   0u);
       }},
      {"status sem resposta", {"status", porta}, 1,
       [&porta](const json& j) {
         EXPECT_EQ(j["mensagem"], "o dispositivo na porta " + porta +
                                      " não respondeu à consulta (os detalhes estão no registro)");
         EXPECT_EQ(j["antes"], nullptr);
       },
       "silent on"},
  };
  const std::regex instante("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z");
  std::vector<json> impressos;
  for (const auto& c : casos) {
    if (c.cenario) Cenario(c.cenario);
    const bool dispositivo = c.args[0] != "pacote";
    std::vector<std::string> args = c.args;
    if (dispositivo) args.push_back("--json");
    const Execucao r = Registrando(args);
    ASSERT_EQ(r.codigo, c.codigo) << c.caso << ": " << r.erro;
    if (!dispositivo) {
      impressos.push_back(nullptr);
      continue;
    }
    const json j = json::parse(r.saida, nullptr, false);
    ASSERT_TRUE(j.is_object()) << c.caso << ": " << r.saida;
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(j["versao"], 1);
    EXPECT_EQ(j["comando"], c.args[0]);
    EXPECT_EQ(j["estacao"], kEstacao);
    EXPECT_EQ(j["programa"], "zqx");
    EXPECT_EQ(j["codigo"], c.codigo);
    EXPECT_EQ(j["resultado"], c.codigo == 0 ? "ok" : "falha");
    // The sentence the technician read on standard error.
    EXPECT_EQ(j["mensagem"], c.codigo == 0 ? json() : json(Frase(r.erro))) << r.erro;
    EXPECT_TRUE(std::regex_match(j["inicio"].get<std::string>(), instante)) << j["inicio"];
    EXPECT_GE(j["duracaoMs"], 0);
    c.confere(j);
    impressos.push_back(j);
  }
  // The history lists every action in order, each row the object printed (a
  // status without the report's fields at its top).
  const json lista = Lista(kArquivo);
  ASSERT_EQ(lista.size(), std::size(casos));
  for (size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(casos[i].caso);
    if (impressos[i].is_null()) {
      EXPECT_EQ(lista[i]["comando"], "pacote");
      EXPECT_EQ(lista[i]["codigo"], casos[i].codigo);
      casos[i].confere(lista[i]);
      continue;
    }
    for (const auto& campo : lista[i].items()) {
      EXPECT_EQ(campo.value(), impressos[i][campo.key()]) << campo.key();
    }
  }
  // A device's actions, under its old serial number and its new one: the
  // same device either way, followed through the change; the new number in
  // the form set took it too.
  const auto comandos = [](const json& acoes) {
    std::string texto;
    for (const json& a : acoes) texto += a["comando"].get<std::string>() + a["resultado"].get<std::string>() + " ";
    return texto;
  };
  const std::string todas = "statusok setok setfalha flashfalha flashok setok runok runfalha ";
  EXPECT_EQ(comandos(Lista(kArquivo, {"--serie", kSerie})), todas);
  EXPECT_EQ(comandos(Lista(kArquivo, {"--serie", kNovaSerie})), todas);
  EXPECT_EQ(comandos(Lista(kArquivo, {"--serie", "NS12.34.567890123456"})), todas);
  const Execucao texto = Registrando({"historico", "--serie", kNovaSerie});
  EXPECT_EQ(texto.codigo, 0);
  EXPECT_NE(texto.saida.find("  " + std::string(kEstacao) + "  zqx  set  " + kSerie +
                             "  ajuste=numero-serie valor=NS12.34.567890123456  ok  série " +
                             kSerie + " → " + kNovaSerie + "\n"),
            std::string::npos)
      << texto.saida;
  const Execucao csv = Registrando({"historico", "--csv"});
  EXPECT_EQ(std::count(csv.saida.begin(), csv.saida.end(), '\n'),
            static_cast<long>(std::size(casos)) + 1);
}

TEST_F(HistoricoZqx, NaPastaDoUsuarioNoArquivoDaVariavelOuNoDaOpcao) {
  Inicia();
  const char* usuario = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(usuario, nullptr) << "the tests' per-user folder (tests/CMakeLists.txt)";
  const std::string padrao = std::string(usuario) + "/zqx-monitor/historico.sqlite";
  for (const std::string& arquivo : {padrao, std::string("variavel.sqlite"), kArquivo}) {
    ApagaBanco(arquivo);
  }
  ASSERT_EQ(Zqx({"status", Porta()}).codigo, 0);
  setenv(Historico::VARIAVEL, "variavel.sqlite", 1);
  ASSERT_EQ(Zqx({"status", Porta()}).codigo, 0);
  ASSERT_EQ(Registrando({"status", Porta()}).codigo, 0);
  unsetenv(Historico::VARIAVEL);
  for (const std::string& arquivo : {padrao, std::string("variavel.sqlite"), kArquivo}) {
    EXPECT_EQ(ValorSql(arquivo, "SELECT count(*) FROM acoes"), "1") << arquivo;
  }
}

// Three zqx processes, each on its own device, and a fourth writer (as the
// window would be) on one file, all at once: every action kept once.
TEST_F(HistoricoZqx, TresZqxEUmQuartoEscritorAoMesmoTempo) {
  int parar[2], contagem[2];
  ASSERT_EQ(pipe(parar), 0);
  ASSERT_EQ(pipe(contagem), 0);
  const pid_t escritor = fork();
  if (escritor == 0) {
    close(parar[1]);
    Historico historico({kArquivo, ""}, "zqx-monitor");
    int escritas = 0, perdidas = 0;
    pollfd fim = {parar[0], POLLIN, 0};
    // Far more often than a technician's clicks, with a breath between: SQLite
    // does not queue the programs that wait for its lock, and one that took
    // it back the moment it let go would keep the others out.
    while (poll(&fim, 1, 5) == 0) {
      AcaoHistorico acao(AcaoHistorico::STATUS, "/dev/ttyUSB9");
      acao.Conclui(0, "");
      (historico.Registra(acao) ? escritas : perdidas)++;
    }
    const std::string resultado = std::to_string(escritas) + " " + std::to_string(perdidas);
    _exit(write(contagem[1], resultado.data(), resultado.size()) > 0 ? 0 : 1);
  }
  close(parar[0]);
  close(contagem[1]);
  std::vector<std::unique_ptr<zqxsim::Simulador>> aparelhos;
  for (int i = 0; i < 3; ++i) {
    zqxsim::Configuracao cfg;
    cfg.ruido = 0;
    aparelhos.push_back(std::make_unique<zqxsim::Simulador>(cfg));
    ASSERT_EQ(aparelhos.back()->Inicia(), zqxsim::Simulador::kOk);
  }
  constexpr int kRodadas = 3;
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    std::vector<std::unique_ptr<ProcessoZqx>> processos;
    for (const auto& a : aparelhos) {
      processos.push_back(std::make_unique<ProcessoZqx>(std::vector<std::string>{
          "set", a->Porta(), "subtensao-120", std::to_string(90 + rodada), "--historico",
          kArquivo}));
    }
    for (auto& p : processos) {
      const Execucao r = p->Termina(60000);
      EXPECT_EQ(r.codigo, 0) << r.erro;
      EXPECT_EQ(r.erro, "") << "no history warning";
    }
  }
  close(parar[1]);
  char texto[64] = {};
  ASSERT_GT(read(contagem[0], texto, sizeof texto - 1), 0);
  close(contagem[0]);
  waitpid(escritor, nullptr, 0);
  int escritas = 0, perdidas = -1;
  ASSERT_EQ(std::sscanf(texto, "%d %d", &escritas, &perdidas), 2);
  EXPECT_EQ(perdidas, 0);
  EXPECT_GT(escritas, 0);
  EXPECT_EQ(ValorSql(kArquivo, "SELECT count(*) FROM acoes WHERE programa = 'zqx'"),
            std::to_string(3 * kRodadas));
  EXPECT_EQ(ValorSql(kArquivo, "SELECT count(*) FROM acoes WHERE programa = 'zqx-monitor'"),
            std::to_string(escritas));
  EXPECT_EQ(ValorSql(kArquivo, "SELECT count(DISTINCT id) = count(*) FROM acoes"), "1");
  EXPECT_EQ(ValorSql(kArquivo, "PRAGMA integrity_check"), "ok");
}

// Files may not grow past `bytes` in the processes started while this lives
// (they inherit the limit), and going past it is an error to them instead of
// the signal that would end them: a full disk, as far as they can tell.
class LimiteDeArquivo {
 public:
  explicit LimiteDeArquivo(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &antes_);
    rlimit limite = antes_;
    limite.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limite);
    sinal_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~LimiteDeArquivo() {
    setrlimit(RLIMIT_FSIZE, &antes_);
    std::signal(SIGXFSZ, sinal_);
  }
  LimiteDeArquivo(const LimiteDeArquivo&) = delete;
  LimiteDeArquivo& operator=(const LimiteDeArquivo&) = delete;

 private:
  rlimit antes_;
  void (*sinal_)(int);
};

// A connection another program (the window) keeps open on the file; with
// `trava`, inside a write transaction it never ends.
class OutroPrograma {
 public:
  OutroPrograma(const std::string& arquivo, bool trava) {
    sqlite3_open(arquivo.c_str(), &banco_);
    sqlite3_exec(banco_, trava ? "BEGIN IMMEDIATE" : "SELECT count(*) FROM acoes", nullptr,
                 nullptr, nullptr);
  }
  ~OutroPrograma() { sqlite3_close(banco_); }
  OutroPrograma(const OutroPrograma&) = delete;
  OutroPrograma& operator=(const OutroPrograma&) = delete;

 private:
  sqlite3* banco_ = nullptr;
};

TEST_F(HistoricoZqx, HistoricoQueNaoGravaNaoImpedeAAcao) {
  Inicia();
  // A history with one action.
  const auto cria = [] {
    ApagaBanco(kArquivo);
    Historico historico({kArquivo, ""}, "zqx");
    AcaoHistorico primeira(AcaoHistorico::STATUS, "/dev/ttyUSB0");
    primeira.Conclui(0, "");
    ASSERT_TRUE(historico.Registra(primeira));
  };
  std::unique_ptr<OutroPrograma> outro;
  std::unique_ptr<LimiteDeArquivo> limite;
  const struct {
    const char* caso;
    std::function<void()> prepara;
    const char* motivo;
  } casos[] = {
      // The window keeps the file open, so its shared-memory file is already
      // there: the action's pages are what no longer fit. The system says
      // "File too large" rather than "No space left on device", which SQLite
      // reports as a failed write rather than as a full disk.
      {"disco cheio",
       [&] {
         cria();
         outro = std::make_unique<OutroPrograma>(kArquivo, false);
         limite = std::make_unique<LimiteDeArquivo>(8192);
       },
       "o disco recusou a escrita (cheio ou com defeito): disk I/O error"},
      // Byte 18: the format version needed to write the file. One newer than
      // this SQLite knows makes the file read-only to it, for root too.
      {"só de leitura",
       [&] {
         cria();
         std::fstream arquivo(kArquivo, std::ios::in | std::ios::out | std::ios::binary);
         arquivo.seekp(18);
         arquivo.put(3);
       },
       "arquivo só de leitura: attempt to write a readonly database"},
      {"travado por outro programa",
       [&] {
         cria();
         outro = std::make_unique<OutroPrograma>(kArquivo, true);
       },
       "outro programa o mantém travado: database is locked"},
      {"quebrado",
       [] {
         ApagaBanco(kArquivo);
         std::ofstream(kArquivo) << "isto não é um banco de dados\n";
       },
       "o arquivo não é um banco de dados: file is not a database"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    c.prepara();
    std::remove("zqx_historico.log");
    const Execucao r =
        Registrando({"status", Porta(), "--json", "--log", "zqx_historico.log"});
    limite.reset();
    outro.reset();
    EXPECT_EQ(r.codigo, 0) << r.erro;
    const json j = json::parse(r.saida, nullptr, false);
    EXPECT_EQ(j["resultado"], "ok") << r.saida;
    EXPECT_EQ(j["modelo"], 5);
    const std::string aviso = "zqx: aviso: o histórico " + kArquivo + " não pôde ser gravado (" +
                              c.motivo;
    EXPECT_EQ(r.erro.rfind(aviso, 0), 0u) << r.erro;
    EXPECT_EQ(r.erro.find('\n'), r.erro.size() - 1) << "one line: " << r.erro;
    EXPECT_NE(LeArquivo("zqx_historico.log")
                  .find("[Historico::Registra]Falha ao gravar o histórico " + kArquivo + ": " +
                        c.motivo),
              std::string::npos);
  }
}

}  // namespace

namespace {

// What `zqx historico` says when it lists nothing: a file that does not exist
// and an interval that ends before it starts are errors with their sentence;
// an existing history with no action for the criteria says so on standard
// error, with nothing on standard output.
TEST_F(HistoricoZqx, ListagemVaziaOuImpossivelDizPorQue) {
  Inicia();
  ASSERT_EQ(Registrando({"status", Porta()}).codigo, 0);
  const struct {
    std::vector<std::string> args;
    int codigo;
    std::string erro;
  } casos[] = {
      {{"historico", "--historico", "nao-existe.sqlite"},
       4,
       "zqx: o histórico nao-existe.sqlite não existe\n"},
      {{"historico", "--historico", kArquivo, "--desde", "2026-03-08", "--ate", "2026-03-07"},
       2,
       "zqx: --desde vem depois de --ate: nenhuma ação caberia entre as duas datas\n"},
      {{"historico", "--historico", kArquivo, "--serie", "NAO-EXISTE"},
       0,
       "zqx: nenhuma ação no histórico com esses critérios\n"},
      {{"historico", "--historico", kArquivo, "--json", "--serie", "NAO-EXISTE"},
       0,
       "zqx: nenhuma ação no histórico com esses critérios\n"},
      {{"historico", "--historico", kArquivo, "--separador", ";"},
       2,
       "zqx: --separador é só para --csv\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.args.back());
    const Execucao r = Zqx(c.args);
    EXPECT_EQ(r.codigo, c.codigo);
    EXPECT_EQ(r.erro.substr(0, r.erro.find('\n') + 1), c.erro);
    EXPECT_EQ(r.saida, c.args[3] == "--json" ? "[\n]\n" : "") << "nothing listed";
  }
  // The filters a plant's query takes, each alone and all together.
  ASSERT_EQ(Registrando({"status", Porta()}).codigo, 0);
  const struct {
    std::vector<std::string> filtros;
    long linhas;
  } filtros[] = {
      {{"--comando", "status"}, 2},
      {{"--comando", "set"}, 0},
      {{"--resultado", "falha"}, 0},
      {{"--estacao", "outra"}, 0},
      {{"--estacao", kEstacao, "--comando", "status", "--resultado", "ok", "--limite", "1"}, 1},
      {{"--desde", "2000-01-01T00:00-03:00", "--limite", "5"}, 2},
  };
  for (const auto& f : filtros) {
    std::vector<std::string> args = {"historico"};
    args.insert(args.end(), f.filtros.begin(), f.filtros.end());
    SCOPED_TRACE(f.filtros[0] + " " + f.filtros[1]);
    const Execucao r = Registrando(args);
    EXPECT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(std::count(r.saida.begin(), r.saida.end(), '\n'), f.linhas) << r.saida;
  }
  EXPECT_EQ(Registrando({"historico", "--resultado", "talvez"}).codigo, 2);
  EXPECT_EQ(Registrando({"historico", "--limite", "0"}).codigo, 2);
  const Execucao planilha = Registrando({"historico", "--csv", "--separador", ";"});
  EXPECT_EQ(planilha.codigo, 0) << planilha.erro;
  EXPECT_EQ(planilha.saida.rfind("\xEF\xBB\xBF" "id;estacao;", 0), 0u) << planilha.saida;
}

}  // namespace
