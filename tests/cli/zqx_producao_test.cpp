// A production line with the zqx program: eight simulated units at once
// behind 16 ms USB adapters, each a different case (old firmware, current,
// another model, a threshold its memory no longer takes, readings outside the
// limits, a hang-up in the middle of the update), one `zqx producao` for all;
// every flashed unit byte for byte, every serial number unique and from the
// recipe's sequence, none for a failed unit, one history row per unit. Then
// the recipe refused before a port opens, a port that does not open, the
// JSON events, --continuo taking the next unit after a removal and after its
// port was lost in the middle of an update, and Ctrl-C in the middle of an
// update saying how to resume the unit. Last, signed recipes on a PC that
// trusts a key: signed by Debian's minisign and by zqx, each checked by the
// other; run with both keys in the history; and refused, nothing sent,
// unsigned, by another key, changed, or naming a package the same key signed
// but the recipe did not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Simulador.h"
#include "banco_sqlite.h"
#include "file_util.h"
#include "minisign_teste.h"
#include "processo_zqx.h"

namespace {

using zqxtest::Execucao;
using zqxtest::LeArquivo;
using zqxtest::ProcessoZqx;
using zqxtest::Zqx;
using Json = nlohmann::json;

constexpr size_t kTamanhoImagem = 2048;

// The unit's serial number as its record holds it.
std::string Serie(const zqxsim::Simulador& sim) {
  const auto serie = sim.Ajustes().serie;
  return std::string(serie.begin(), std::find(serie.begin(), serie.end(), 0));
}

// The SHA-256 of `arquivo` as the engineer takes it, by coreutils' sha256sum.
std::string Sha256De(const std::string& arquivo) {
  std::string saida;
  if (zqxtest::Shell("sha256sum " + zqxtest::Aspas(arquivo), "", &saida) != 0) return "?";
  return saida.substr(0, 64);
}

int Conta(const zqxsim::Simulador& sim, zqxsim::TipoQuadro tipo) {
  int n = 0;
  for (const zqxsim::Quadro& q : sim.Quadros()) n += q.tipo == tipo ? 1 : 0;
  return n;
}

class Producao : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream("Upsconstraints.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<modelos><modelo id=\"5\" nome=\"NB Bancada 5\"/></modelos>\n";
    std::mt19937 gerador(20270103);
    binario.resize(kTamanhoImagem);
    for (char& b : binario) b = static_cast<char>(gerador());
    std::ofstream("firmware.bin", std::ios::binary) << binario;
    const std::string comando =
        "srec_cat firmware.bin -binary -o firmware.srec -motorola -address-length=4 "
        "-execution-start-address=0 -output_block_size=32";
    ASSERT_EQ(std::system(comando.c_str()), 0) << comando << " (package srecord)";
    const Execucao pacote = Zqx({"pacote", "criar", "firmware.srec", "--modelo", "5",
                                 "--hardware", "2", "--firmware", "15", "-o", "firmware-15.zqx"});
    ASSERT_EQ(pacote.codigo, 0) << pacote.erro;
    std::ofstream("linha3.zqxperfil") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                         "<zqxperfil versao=\"1\">\n"
                                         " <ajuste nome=\"subtensao-120\" valor=\"95\"/>\n"
                                         "</zqxperfil>\n";
    Receita("");
    std::remove("historico.sqlite");
  }
  void TearDown() override {
    for (auto& sim : sims) sim->Para();
  }

  // The recipe, with `extra` elements at its end and `digestos` (the
  // sha256 attributes of its package and profile) when true.
  void Receita(const std::string& extra, bool digestos = false) {
    const std::string pacote = digestos ? " sha256=\"" + Sha256De("firmware-15.zqx") + "\"" : "";
    const std::string perfil = digestos ? " sha256=\"" + Sha256De("linha3.zqxperfil") + "\"" : "";
    std::ofstream("linha3.zqxreceita")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<zqxreceita versao=\"1\" nome=\"Linha 3 - modelo 5\">\n"
           " <pacote arquivo=\"firmware-15.zqx\""
        << pacote << "/>\n <perfil arquivo=\"linha3.zqxperfil\"" << perfil << "/>\n"
           " <numeroSerie prefixo=\"L3A\" digitos=\"11\"/>\n"
           " <aceite medida=\"rede1-tensao\" min=\"200\" max=\"240\"/>\n"
        << extra << "</zqxreceita>\n";
  }

  // A unit of model 5, hardware 2, firmware `firmware`, behind a 16 ms USB
  // adapter, writing its flash to "flashN.bin"; its port also reached by the
  // symbolic link `link` (which follows a hang-up) when given.
  zqxsim::Simulador& Unidade(int firmware, int modelo = 5, const std::string& link = "") {
    zqxsim::Configuracao cfg;
    cfg.ruido = 0;
    cfg.latenciaUsbMs = 16;
    cfg.atrasoCabecalhoMs = 100;
    cfg.dispositivo.firmware = static_cast<uint8_t>(firmware);
    cfg.dispositivo.modelo = static_cast<uint8_t>(modelo);
    cfg.novoFirmware = 15;
    cfg.arquivoFlash = "flash" + std::to_string(sims.size()) + ".bin";
    cfg.link = link;
    std::remove(cfg.arquivoFlash.c_str());
    sims.push_back(std::make_unique<zqxsim::Simulador>(cfg));
    std::string erro;
    EXPECT_EQ(sims.back()->Inicia(&erro), zqxsim::Simulador::kOk) << erro;
    return *sims.back();
  }

  std::vector<std::string> Argumentos(std::vector<std::string> antes) const {
    for (const auto& sim : sims) antes.push_back(sim->Porta());
    antes.push_back("--historico");
    antes.push_back("historico.sqlite");
    return antes;
  }

  std::string binario;
  std::vector<std::unique_ptr<zqxsim::Simulador>> sims;
};

TEST_F(Producao, OitoUnidadesDiferentesAoMesmoTempo) {
  Unidade(14);                                          // 0 old firmware
  Unidade(15);                                          // 1 already current
  zqxsim::Simulador& outroModelo = Unidade(14, 6);      // 2 another model
  zqxsim::Simulador& preso = Unidade(15);               // 3 a threshold refused
  ASSERT_EQ(preso.Comando("stuck under120 on"), 0);
  zqxsim::Simulador& fora = Unidade(15);                // 4 readings outside the limits
  ASSERT_EQ(fora.Comando("set v1 1500"), 0);
  zqxsim::Simulador& desliga = Unidade(14);             // 5 hangs up mid-update
  Unidade(14);                                          // 6 old firmware
  Unidade(14);                                          // 7 old firmware

  ProcessoZqx zqx(Argumentos({"producao", "linha3.zqxreceita"}));
  // The hang-up once the bootloader took ten lines.
  std::thread corte([&desliga] {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (Conta(desliga, zqxsim::TipoQuadro::SREC) < 10 &&
           std::chrono::steady_clock::now() < fim) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    desliga.Comando("hangup 600000");
  });
  const Execucao r = zqx.Termina(300000);
  corte.join();
  EXPECT_EQ(r.codigo, 1) << r.saida << r.erro;

  const std::string portas[8] = {sims[0]->Porta(), sims[1]->Porta(), sims[2]->Porta(),
                                 sims[3]->Porta(), sims[4]->Porta(), "",
                                 sims[6]->Porta(), sims[7]->Porta()};
  // The verdicts as the text gives them.
  for (int i : {0, 1, 6, 7}) {
    EXPECT_NE(r.saida.find(portas[i] + " unidade 1: veredito: ok (aprovada)"), std::string::npos)
        << i << "\n" << r.saida;
  }
  EXPECT_NE(r.saida.find(portas[1] + " unidade 1: atualizacao: pulada"), std::string::npos);
  EXPECT_NE(r.saida.find(portas[2] + " unidade 1: modelo: falha (Pacote recusado: é para o "
                                     "modelo 5, hardware 2, e o Nobreak é modelo 6"),
            std::string::npos)
      << r.saida;
  EXPECT_NE(r.saida.find(portas[3] + " unidade 1: perfil: falha (o dispositivo não aceitou "
                                     "SUBTENSÃO EM 120V = 95: mantém 100)"),
            std::string::npos)
      << r.saida;
  EXPECT_NE(r.saida.find(portas[4] + " unidade 1: limites: falha (rede1-tensao = 150 fora de "
                                     "200 a 240 (linha 6 da receita))"),
            std::string::npos)
      << r.saida;
  EXPECT_NE(r.erro.find("espera no bootloader; para gravar de novo (desde a primeira linha): zqx "
                        "flash"),
            std::string::npos)
      << r.erro;
  EXPECT_NE(r.erro.find("--sem-habilitar"), std::string::npos) << r.erro;

  // Another model: nothing reached its bootloader, not even the enable request.
  EXPECT_EQ(Conta(outroModelo, zqxsim::TipoQuadro::SREC), 0);
  EXPECT_EQ(outroModelo.Ajustes().firmware, 14);
  // Every flashed unit byte for byte; the current one not flashed at all.
  for (int i : {0, 6, 7}) {
    EXPECT_EQ(LeArquivo("flash" + std::to_string(i) + ".bin"), binario) << "unit " << i;
    EXPECT_EQ(sims[i]->Ajustes().firmware, 15) << i;
  }
  EXPECT_EQ(Conta(*sims[1], zqxsim::TipoQuadro::SREC), 0);

  // Serial numbers: the passing units got the sequence's first four, each
  // once; the failed ones kept theirs.
  std::set<std::string> dados;
  for (int i : {0, 1, 6, 7}) dados.insert(Serie(*sims[i]));
  EXPECT_EQ(dados, (std::set<std::string>{"L3A00000000001", "L3A00000000002", "L3A00000000003",
                                          "L3A00000000004"}));
  for (int i : {2, 3, 4}) EXPECT_EQ(Serie(*sims[i]), "ZQX0000000000001") << i;

  // The history: eight rows of producao, the recipe's hashes in each; the
  // numbers' table agrees with the devices.
  const Execucao historico = Zqx({"historico", "--json", "--historico", "historico.sqlite"});
  ASSERT_EQ(historico.codigo, 0) << historico.erro;
  const Json acoes = Json::parse(historico.saida);
  ASSERT_EQ(acoes.size(), 8u) << historico.saida;
  int aprovadas = 0;
  for (const Json& a : acoes) {
    EXPECT_EQ(a["comando"], "producao");
    EXPECT_EQ(a["pedido"]["receita"], "Linha 3 - modelo 5");
    EXPECT_EQ(a["pedido"]["sha256"].get<std::string>().size(), 64u);
    EXPECT_EQ(a["pedido"]["pacote"]["arquivo"], "firmware-15.zqx");
    const bool aprovada = a["confirmado"]["aprovada"];
    aprovadas += aprovada ? 1 : 0;
    EXPECT_EQ(a["codigo"], aprovada ? 0 : 1);
    EXPECT_EQ(a["confirmado"]["numeroSerie"].is_string(), aprovada) << a.dump();
    if (aprovada) EXPECT_EQ(a["depois"]["numeroSerie"], a["confirmado"]["numeroSerie"]);
  }
  EXPECT_EQ(aprovadas, 4);
  const Execucao numeros =
      Zqx({"producao", "numeros", "linha3.zqxreceita", "--historico", "historico.sqlite"});
  ASSERT_EQ(numeros.codigo, 0) << numeros.erro;
  for (const std::string& n : dados) {
    EXPECT_NE(numeros.saida.find(n + "  dado"), std::string::npos) << numeros.saida;
  }
  EXPECT_EQ(numeros.saida.find("L3A00000000005"), std::string::npos) << numeros.saida;
}

TEST_F(Producao, NumeroQueORegistroNaoConfirmaEhAnulado) {
  // The unit answers the serial number's setting with its record, still
  // holding its old number.
  zqxsim::Simulador& sim = Unidade(15);
  ASSERT_EQ(sim.Comando("stuck serial on"), 0);
  const Execucao r = Zqx(Argumentos({"producao", "linha3.zqxreceita", "--json"}));
  EXPECT_EQ(r.codigo, 1) << r.saida << r.erro;
  EXPECT_EQ(Serie(sim), "ZQX0000000000001");
  std::istringstream linhas(r.saida);
  std::string linha;
  Json veredito;
  while (std::getline(linhas, linha)) {
    const Json e = Json::parse(linha);
    if (e.contains("fase") && e["fase"] == "veredito") veredito = e;
  }
  ASSERT_FALSE(veredito.is_null()) << r.saida;
  EXPECT_EQ(veredito["resultado"], "falha");
  EXPECT_TRUE(veredito["numeroSerie"].is_null());
  EXPECT_EQ(veredito["mensagem"],
            "reprovada: numeroSerie: o dispositivo não aceitou SERIAL = L3A00000000001: mantém "
            "ZQX0000000000001");
  const Execucao numeros = Zqx({"producao", "numeros", "--historico", "historico.sqlite"});
  EXPECT_NE(numeros.saida.find("L3A00000000001  anulado"), std::string::npos) << numeros.saida;
  EXPECT_NE(numeros.saida.find("(o dispositivo não aceitou SERIAL"), std::string::npos)
      << numeros.saida;
  // The void number is never given again.
  ASSERT_EQ(sim.Comando("stuck serial off"), 0);
  const Execucao segunda = Zqx(Argumentos({"producao", "linha3.zqxreceita"}));
  EXPECT_EQ(segunda.codigo, 0) << segunda.saida << segunda.erro;
  EXPECT_EQ(Serie(sim), "L3A00000000002");
}

TEST_F(Producao, SemBancoONumeroFalhaDizendoPorQue) {
  zqxsim::Simulador& sim = Unidade(15);
  // A plant's server that is not there (nothing listens on port 1), and no
  // numbers reserved: none is guessed.
  std::vector<std::string> args = Argumentos({"producao", "linha3.zqxreceita"});
  args.back() = "postgresql://127.0.0.1:1/fabrica?connect_timeout=2";
  const Execucao r = Zqx(args);
  EXPECT_EQ(r.codigo, 1) << r.saida << r.erro;
  EXPECT_NE(r.saida.find("numeroSerie: falha (o banco dos números de série não respondeu"),
            std::string::npos)
      << r.saida;
  EXPECT_EQ(Serie(sim), "ZQX0000000000001");
}

TEST_F(Producao, ReceitaRecusadaAntesDeAbrirPortas) {
  Unidade(14);
  Receita(" <aceite medida=\"rede9-tensao\" min=\"1\" max=\"2\"/>\n");
  const Execucao r = Zqx(Argumentos({"producao", "linha3.zqxreceita"}));
  EXPECT_EQ(r.codigo, 4);
  EXPECT_EQ(zqxtest::UltimoErro(r.erro).rfind("zqx: a receita linha3.zqxreceita, linha 7: medida "
                                              "desconhecida \"rede9-tensao\"",
                                              0),
            0u)
      << r.erro;
  EXPECT_TRUE(sims[0]->Quadros().empty()) << "nothing was sent";
}

TEST_F(Producao, PortaQueNaoAbreSaiCom3EAsOutrasRodam) {
  Unidade(15);
  std::vector<std::string> args = Argumentos({"producao", "linha3.zqxreceita"});
  args.insert(args.begin() + 2, "/dev/nao-existe");
  const Execucao r = Zqx(args);
  EXPECT_EQ(r.codigo, 3) << r.erro;
  EXPECT_NE(r.erro.find("/dev/nao-existe"), std::string::npos) << r.erro;
  EXPECT_NE(r.saida.find(sims[0]->Porta() + " unidade 1: veredito: ok"), std::string::npos)
      << r.saida;
}

TEST_F(Producao, ContinuoTomaAProximaUnidadeDepoisDaRemocao) {
  zqxsim::Simulador& sim = Unidade(15);
  const std::string porta = sim.Porta();
  ProcessoZqx zqx(Argumentos({"producao", "linha3.zqxreceita", "--continuo", "--json"}));
  // The first unit's verdict, then the unit goes silent (removed), and a new
  // one answers on the same port.
  const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Serie(sim) != "L3A00000000001" && std::chrono::steady_clock::now() < fim) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(Serie(sim), "L3A00000000001");
  ASSERT_EQ(sim.Comando("silent on"), 0);
  std::this_thread::sleep_for(std::chrono::seconds(8));
  ASSERT_EQ(sim.Comando("set serial ZQX0000000000002"), 0);
  ASSERT_EQ(sim.Comando("silent off"), 0);
  while (Serie(sim) != "L3A00000000002" && std::chrono::steady_clock::now() < fim) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(Serie(sim), "L3A00000000002") << "the second unit";
  zqx.Interrompe();
  const Execucao r = zqx.Termina(60000);
  EXPECT_EQ(r.codigo, 0) << r.erro;
  EXPECT_NE(r.erro.find("interrompido (Ctrl-C)"), std::string::npos) << r.erro;
  std::istringstream linhas(r.saida);
  std::string linha;
  int vereditos = 0;
  Json resumo;
  while (std::getline(linhas, linha)) {
    const Json e = Json::parse(linha);
    if (e.contains("resumo")) resumo = e["resumo"];
    if (!e.contains("fase") || e["fase"] != "veredito") continue;
    ++vereditos;
    EXPECT_EQ(e["porta"], porta);
    EXPECT_EQ(e["unidade"], vereditos);
    EXPECT_EQ(e["resultado"], "ok");
    EXPECT_EQ(e["numeroSerie"], "L3A0000000000" + std::to_string(vereditos));
  }
  EXPECT_EQ(vereditos, 2) << r.saida;
  ASSERT_EQ(resumo.size(), 1u) << r.saida;
  EXPECT_EQ(resumo[0]["aprovadas"], 2);
}

TEST_F(Producao, ContinuoDepoisDeUmaAtualizacaoQueFalhouVoltaA2400) {
  zqxsim::Simulador& sim = Unidade(14);
  ProcessoZqx zqx(Argumentos({"producao", "linha3.zqxreceita", "--continuo", "--json"}));
  // The bootloader stops answering after a few lines: the update fails with
  // the port at 19200 baud and the unit in its bootloader.
  const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (Conta(sim, zqxsim::TipoQuadro::SREC) < 5 && std::chrono::steady_clock::now() < fim) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(sim.Comando("drop on"), 0);
  // The failure, then the unit silent long enough to count as removed (the
  // query's four tries), and a new one (the same, power-cycled) put on.
  std::this_thread::sleep_for(std::chrono::seconds(10));
  ASSERT_EQ(sim.Comando("drop off"), 0);
  ASSERT_EQ(sim.Comando("restart"), 0);
  while (Serie(sim) != "L3A00000000001" && std::chrono::steady_clock::now() < fim) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(Serie(sim), "L3A00000000001") << "the next unit, asked at 2400 baud again";
  EXPECT_EQ(LeArquivo("flash0.bin"), binario);
  zqx.Interrompe();
  const Execucao r = zqx.Termina(60000);
  EXPECT_EQ(r.codigo, 1) << r.erro;
  EXPECT_NE(r.erro.find("espera no bootloader"), std::string::npos) << r.erro;
  std::istringstream linhas(r.saida);
  std::string linha;
  std::vector<std::string> vereditos;
  while (std::getline(linhas, linha)) {
    const Json e = Json::parse(linha);
    if (e.contains("fase") && e["fase"] == "veredito") vereditos.push_back(e["resultado"]);
  }
  EXPECT_EQ(vereditos, (std::vector<std::string>{"falha", "ok"})) << r.saida;
}

// The verdicts of a --json run, in order.
std::vector<Json> Vereditos(const std::string& saida) {
  std::istringstream linhas(saida);
  std::string linha;
  std::vector<Json> vereditos;
  while (std::getline(linhas, linha)) {
    const Json e = Json::parse(linha);
    if (e.contains("fase") && e["fase"] == "veredito") vereditos.push_back(e);
  }
  return vereditos;
}

TEST_F(Producao, CtrlCNoMeioDaAtualizacaoDizComoRetomar) {
  zqxsim::Simulador& sim = Unidade(14);
  ProcessoZqx zqx(Argumentos({"producao", "linha3.zqxreceita", "--continuo", "--json"}));
  const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (Conta(sim, zqxsim::TipoQuadro::SREC) < 5 && std::chrono::steady_clock::now() < fim) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GE(Conta(sim, zqxsim::TipoQuadro::SREC), 5);
  zqx.Interrompe();
  const Execucao r = zqx.Termina(60000);
  EXPECT_EQ(r.codigo, 130) << r.erro;
  EXPECT_NE(r.erro.find("interrompido (Ctrl-C): termina as etapas em curso"), std::string::npos)
      << r.erro;
  // Stopped after the line under way: the unit waits in its bootloader, and
  // the sentence says how to go on with the same package.
  EXPECT_NE(r.erro.find("espera no bootloader; para gravar de novo (desde a primeira linha): zqx "
                        "flash"),
            std::string::npos)
      << r.erro;
  EXPECT_NE(r.erro.find("firmware-15.zqx"), std::string::npos) << r.erro;
  EXPECT_LT(Conta(sim, zqxsim::TipoQuadro::SREC), 65) << "not the whole package";
  EXPECT_EQ(sim.Ajustes().firmware, 14);
  const std::vector<Json> vereditos = Vereditos(r.saida);
  ASSERT_EQ(vereditos.size(), 1u) << r.saida;
  EXPECT_EQ(vereditos[0]["resultado"], "falha");
  EXPECT_EQ(vereditos[0]["mensagem"].get<std::string>().rfind("reprovada: interrompida (Ctrl-C)",
                                                              0),
            0u)
      << vereditos[0].dump();
  EXPECT_TRUE(vereditos[0]["numeroSerie"].is_null());
  // Its history row says so, and no number was taken for it.
  const Execucao historico = Zqx({"historico", "--json", "--historico", "historico.sqlite"});
  const Json acoes = Json::parse(historico.saida);
  ASSERT_EQ(acoes.size(), 1u) << historico.saida;
  EXPECT_EQ(acoes[0]["comando"], "producao");
  EXPECT_FALSE(acoes[0]["confirmado"]["aprovada"]);
  EXPECT_TRUE(acoes[0]["confirmado"]["numeroSerie"].is_null());
  const Execucao numeros = Zqx({"producao", "numeros", "--historico", "historico.sqlite"});
  EXPECT_EQ(numeros.saida.find("L3A"), std::string::npos) << numeros.saida;
}

TEST_F(Producao, ContinuoPortaPerdidaNoMeioDaAtualizacaoETomaAProxima) {
  const std::string link = (std::filesystem::current_path() / "unidade-linha3").string();
  zqxsim::Simulador& sim = Unidade(14, 5, link);
  ProcessoZqx zqx({"producao", "linha3.zqxreceita", link, "--continuo", "--json", "--historico",
                   "historico.sqlite"});
  const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(150);
  while (Conta(sim, zqxsim::TipoQuadro::SREC) < 10 && std::chrono::steady_clock::now() < fim) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The unit pulled out mid-update: its port goes, and comes back 3 s later
  // under the same name; once the failed unit is judged, a new one (the
  // same, power-cycled) answers there.
  ASSERT_EQ(sim.Comando("hangup 3000"), 0);
  ASSERT_TRUE(zqx.EsperaNoErro("espera no bootloader", 90000)) << "the failed unit judged";
  ASSERT_EQ(sim.Comando("restart"), 0);
  while (Serie(sim) != "L3A00000000001" && std::chrono::steady_clock::now() < fim) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(Serie(sim), "L3A00000000001") << "the next unit, once the port came back";
  EXPECT_EQ(LeArquivo("flash0.bin"), binario);
  zqx.Interrompe();
  const Execucao r = zqx.Termina(60000);
  EXPECT_EQ(r.codigo, 1) << r.erro;
  const std::vector<Json> vereditos = Vereditos(r.saida);
  ASSERT_EQ(vereditos.size(), 2u) << r.saida;
  EXPECT_EQ(vereditos[0]["resultado"], "falha");
  EXPECT_EQ(vereditos[0]["mensagem"].get<std::string>().rfind("reprovada: atualizacao: ", 0), 0u)
      << vereditos[0].dump();
  EXPECT_TRUE(vereditos[0]["numeroSerie"].is_null());
  EXPECT_EQ(vereditos[1]["resultado"], "ok") << vereditos[1].dump();
  EXPECT_EQ(vereditos[1]["unidade"], 2);
  EXPECT_EQ(vereditos[1]["numeroSerie"], "L3A00000000001");
}

class ProducaoAssinada : public Producao {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Producao::SetUp());
    ASSERT_EQ(std::system("rm -rf chaves && mkdir chaves"), 0);
    unsetenv("ZQX_CHAVES");
    Receita("", true);
  }
  void TearDown() override {
    unsetenv("ZQX_CHAVES");
    Producao::TearDown();
  }
  // The pair `nome` made by minisign -G, without password, and trusted.
  static void ChaveConfiavel(const std::string& nome) {
    ASSERT_EQ(zqxtest::GeraChaves(nome, ""), 0);
    zqxtest::ConfiaEm(nome, "chaves");
  }
};

TEST_F(ProducaoAssinada, AssinadaPeloMinisignEPeloZqxCadaUmConfereOOutro) {
  const struct {
    const char* nome;
    std::string senha;
  } chaves[] = {{"sem-senha", ""}, {"com-senha", "senha da linha 3"}};
  for (const auto& c : chaves) {
    SCOPED_TRACE(c.nome);
    ASSERT_EQ(zqxtest::GeraChaves(c.nome, c.senha), 0);
    zqxtest::ConfiaEm(c.nome, "chaves");
    ASSERT_EQ(zqxtest::AssinaComMinisign("firmware-15.zqx", c.nome, c.senha, "firmware 15"), 0);
    ASSERT_EQ(zqxtest::AssinaComMinisign("linha3.zqxreceita", c.nome, c.senha, "receita 3"), 0);
    const Execucao v = Zqx({"producao", "verificar", "linha3.zqxreceita"});
    EXPECT_EQ(v.codigo, 0) << v.saida << v.erro;
    EXPECT_NE(v.saida.find("CHAVE: " + zqxtest::IdDaChave(c.nome) + "\nCOMENTARIO: receita 3\n"),
              std::string::npos)
        << v.saida;
    EXPECT_NE(v.saida.find("PACOTE: firmware-15.zqx " + Sha256De("firmware-15.zqx") + "\n"),
              std::string::npos)
        << v.saida;

    std::remove("linha3.zqxreceita.minisig");
    std::string tela;
    EXPECT_EQ(zqxtest::ZqxNoTerminal({"producao", "assinar", "linha3.zqxreceita", "--chave",
                                      std::string(c.nome) + ".key", "--comentario", "por zqx"},
                                     "Senha da chave secreta " + std::string(c.nome) + ".key: ",
                                     c.senha, &tela),
              0)
        << tela;
    std::string saida;
    EXPECT_EQ(zqxtest::ConfereComMinisign("linha3.zqxreceita", c.nome, &saida), 0) << saida;
    EXPECT_NE(saida.find("por zqx"), std::string::npos) << saida;
  }
}

TEST_F(ProducaoAssinada, RodaComAsChavesDaReceitaEDoPacoteNoHistorico) {
  ASSERT_NO_FATAL_FAILURE(ChaveConfiavel("linha"));
  ASSERT_EQ(zqxtest::AssinaComMinisign("firmware-15.zqx", "linha", "", "firmware 15"), 0);
  ASSERT_EQ(zqxtest::AssinaComMinisign("linha3.zqxreceita", "linha", "", "receita 3"), 0);
  Unidade(14);
  const Execucao r = Zqx(Argumentos({"producao", "linha3.zqxreceita"}));
  EXPECT_EQ(r.codigo, 0) << r.saida << r.erro;
  const std::string id = zqxtest::IdDaChave("linha");
  EXPECT_NE(r.erro.find("O arquivo linha3.zqxreceita foi assinado pela chave " + id),
            std::string::npos)
      << r.erro;
  EXPECT_EQ(LeArquivo("flash0.bin"), binario);
  const Execucao historico = Zqx({"historico", "--json", "--historico", "historico.sqlite"});
  ASSERT_EQ(historico.codigo, 0) << historico.erro;
  const Json acoes = Json::parse(historico.saida);
  ASSERT_EQ(acoes.size(), 1u) << historico.saida;
  EXPECT_EQ(acoes[0]["pedido"]["chave"], id) << acoes[0].dump();
  EXPECT_EQ(acoes[0]["pedido"]["pacote"]["chave"], id) << acoes[0].dump();
}

TEST_F(ProducaoAssinada, RecusadaAntesDeQualquerUnidade) {
  ASSERT_NO_FATAL_FAILURE(ChaveConfiavel("linha"));
  ASSERT_EQ(zqxtest::GeraChaves("outra", ""), 0);
  // An older build of the same image, signed by the same key.
  const Execucao antigo = Zqx({"pacote", "criar", "firmware.srec", "--modelo", "5", "--hardware",
                               "2", "--firmware", "14", "-o", "firmware-14.zqx"});
  ASSERT_EQ(antigo.codigo, 0) << antigo.erro;
  ASSERT_EQ(std::system("cp firmware-15.zqx firmware-15.original"), 0);
  zqxsim::Simulador& sim = Unidade(14);
  const struct {
    const char* caso;
    const char* depois;  // shell run once the package and recipe are signed
    std::string trecho;
  } casos[] = {
      {"not signed", "rm linha3.zqxreceita.minisig",
       "zqx: a receita linha3.zqxreceita foi recusada: O arquivo linha3.zqxreceita não está "
       "assinado: falta linha3.zqxreceita.minisig"},
      {"signed by a key not trusted",
       "minisign -S -m linha3.zqxreceita -s outra.key -t outra </dev/null >/dev/null",
       "que não está entre as confiáveis deste PC"},
      {"changed after signing", "echo ' ' >>linha3.zqxreceita", "foi alterado depois de assinado"},
      {"another signed package in its place",
       "cp firmware-14.zqx firmware-15.zqx && minisign -S -m firmware-15.zqx -s linha.key "
       "</dev/null >/dev/null",
       "firmware-15.zqx não é o que a receita dá: seu SHA-256 é " + Sha256De("firmware-14.zqx")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ASSERT_EQ(std::system("cp firmware-15.original firmware-15.zqx"), 0);
    ASSERT_EQ(zqxtest::AssinaComMinisign("firmware-15.zqx", "linha", "", "firmware 15"), 0);
    Receita("", true);
    ASSERT_EQ(zqxtest::AssinaComMinisign("linha3.zqxreceita", "linha", "", "receita 3"), 0);
    ASSERT_EQ(std::system(c.depois), 0) << c.depois;
    const Execucao r = Zqx(Argumentos({"producao", "linha3.zqxreceita"}));
    EXPECT_EQ(r.codigo, 4) << r.saida << r.erro;
    EXPECT_NE(r.erro.find(c.trecho), std::string::npos) << r.erro;
    EXPECT_NE(r.erro.find("nada foi enviado"), std::string::npos) << r.erro;
    const Execucao v = Zqx({"producao", "verificar", "linha3.zqxreceita"});
    EXPECT_EQ(v.codigo, 4) << v.saida;
    EXPECT_NE(v.erro.find(c.trecho), std::string::npos) << v.erro;
  }
  EXPECT_TRUE(sim.Quadros().empty()) << "nothing was sent";
}

}  // namespace
