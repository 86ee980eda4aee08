// Serial numbers from one plant's PostgreSQL server (started by the test in a
// folder of its own) shared by several `zqx producao` at once: four stations
// of eight ports each never give one number twice; and two stations that
// lose the server in the middle of a run go on from their reserve, one of
// them killed mid-run and started again, with no number on two units and
// every number on the server given, void with its reason, or reserved; and
// a station's reserve left unused by the outage voided once the server is
// back, never lent again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Historico.h"
#include "Simulador.h"
#include "banco_sqlite.h"
#include "processo_zqx.h"
#include "servidor_postgres.h"

namespace {

using zqxtest::Execucao;
using zqxtest::ProcessoZqx;

std::string Serie(const zqxsim::Simulador& sim) {
  const auto serie = sim.Ajustes().serie;
  return std::string(serie.begin(), std::find(serie.begin(), serie.end(), 0));
}

class ProducaoPostgres : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!servidor.Disponivel()) {
      GTEST_SKIP() << "PostgreSQL's server programs (initdb, pg_ctl under "
                      "/usr/lib/postgresql/*/bin, package postgresql) are not installed";
    }
    std::string erro;
    ASSERT_TRUE(servidor.Cria(&erro)) << erro;
    // Each run's stations start without a reserve: theirs was another server's.
    for (const char* pasta : {"estacao-0", "estacao-1", "estacao-2", "estacao-3", "estacao-a",
                              "estacao-b"}) {
      std::filesystem::remove_all(pasta);
    }
    std::ofstream("Upsconstraints.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<modelos><modelo id=\"5\" nome=\"NB Bancada 5\"/></modelos>\n";
    std::ofstream("linha3.zqxreceita")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<zqxreceita versao=\"1\" nome=\"Linha 3\">\n"
           " <numeroSerie prefixo=\"L3A\" digitos=\"11\" reserva=\"3\"/>\n"
           "</zqxreceita>\n";
  }
  void TearDown() override {
    for (auto& sim : sims) sim->Para();
  }

  // `n` more units, each behind a 16 ms adapter.
  std::vector<std::string> Unidades(int n) {
    std::vector<std::string> portas;
    for (int i = 0; i < n; ++i) {
      zqxsim::Configuracao cfg;
      cfg.ruido = 0;
      cfg.latenciaUsbMs = 16;
      cfg.dispositivo.firmware = 15;
      sims.push_back(std::make_unique<zqxsim::Simulador>(cfg));
      std::string erro;
      EXPECT_EQ(sims.back()->Inicia(&erro), zqxsim::Simulador::kOk) << erro;
      portas.push_back(sims.back()->Porta());
    }
    return portas;
  }

  // A station: zqx producao on `portas`, with its own name and its own file
  // (the outbox and the reserve) in the folder `estacao`.
  std::unique_ptr<ProcessoZqx> Estacao(const std::string& estacao,
                                       const std::vector<std::string>& portas) {
    setenv(Historico::VARIAVEL, servidor.Uri().c_str(), 1);
    setenv(Historico::VARIAVEL_ESTACAO, estacao.c_str(), 1);
    const std::string pasta = (std::filesystem::current_path() / estacao).string();
    setenv("XDG_DATA_HOME", pasta.c_str(), 1);
    std::vector<std::string> args = {"producao", "linha3.zqxreceita"};
    args.insert(args.end(), portas.begin(), portas.end());
    auto processo = std::make_unique<ProcessoZqx>(args);
    unsetenv(Historico::VARIAVEL);
    unsetenv(Historico::VARIAVEL_ESTACAO);
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    return processo;
  }

  // Every number on the server: number -> state.
  std::map<std::string, std::string> NoServidor() const {
    std::map<std::string, std::string> numeros;
    for (const std::string& l : servidor.Consulta(
             "SELECT numero || ' ' || estado || ' ' || coalesce(motivo, '') FROM numeros_serie")) {
      if (l.empty()) continue;
      const size_t a = l.find(' ');
      const size_t b = l.find(' ', a + 1);
      numeros[l.substr(0, a)] = l.substr(a + 1, b - a - 1);
      if (l.substr(a + 1, b - a - 1) == "anulado") {
        EXPECT_FALSE(l.substr(b + 1).empty()) << "a void number has its reason: " << l;
      }
    }
    return numeros;
  }

  zqxtest::ServidorPostgres servidor;
  std::vector<std::unique_ptr<zqxsim::Simulador>> sims;
  // The test's own per-user folder, put back after each station starts.
  const std::string xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
};

TEST_F(ProducaoPostgres, QuatroEstacoesDeOitoPortasNuncaRepetem) {
  std::vector<std::unique_ptr<ProcessoZqx>> estacoes;
  for (int e = 0; e < 4; ++e) estacoes.push_back(Estacao("estacao-" + std::to_string(e), Unidades(8)));
  for (auto& e : estacoes) {
    const Execucao r = e->Termina(180000);
    EXPECT_EQ(r.codigo, 0) << r.saida << r.erro;
  }
  std::set<std::string> dados;
  for (const auto& sim : sims) {
    const std::string s = Serie(*sim);
    EXPECT_EQ(s.rfind("L3A", 0), 0u) << s;
    EXPECT_TRUE(dados.insert(s).second) << s << " given twice";
  }
  EXPECT_EQ(dados.size(), 32u);
  const std::map<std::string, std::string> servidorNumeros = NoServidor();
  for (const std::string& s : dados) EXPECT_EQ(servidorNumeros.at(s), "dado") << s;
  // Besides the 32 given, only each station's reserve of three.
  int reservados = 0;
  for (const auto& [numero, estado] : servidorNumeros) reservados += estado == "reservado";
  EXPECT_EQ(servidorNumeros.size(), 32u + reservados);
  EXPECT_EQ(reservados, 12);
}

TEST_F(ProducaoPostgres, ServidorParadoEEstacaoMortaNoMeio) {
  const std::vector<std::string> portasA = Unidades(4);
  const std::vector<std::string> portasB = Unidades(4);
  // Numbers on units that got their verdict, and on the killed station's.
  std::set<std::string> dados;
  std::set<std::string> semVeredito;
  // Each round puts new units (a fresh serial number) on every port.
  auto Rodada = [&](bool mataB) {
    for (auto& sim : sims) ASSERT_EQ(sim->Comando("set serial ZQX0000000000001"), 0);
    std::unique_ptr<ProcessoZqx> a = Estacao("estacao-a", portasA);
    std::unique_ptr<ProcessoZqx> b = Estacao("estacao-b", portasB);
    if (mataB) {
      // Killed while its units are under way: no verdict, no goodbye.
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      b.reset();
    } else {
      const Execucao rb = b->Termina(180000);
      EXPECT_NE(rb.codigo, -1) << rb.erro;
    }
    const Execucao ra = a->Termina(180000);
    EXPECT_NE(ra.codigo, -1) << ra.erro;
    for (size_t i = 0; i < sims.size(); ++i) {
      const std::string s = Serie(*sims[i]);
      if (s == "ZQX0000000000001") continue;
      const bool morta = mataB && i >= portasA.size();
      EXPECT_TRUE(dados.count(s) == 0 && semVeredito.count(s) == 0) << s << " on two units";
      (morta ? semVeredito : dados).insert(s);
    }
  };
  Rodada(false);  // the server up: each station reserves its three
  ASSERT_TRUE(servidor.Para());
  Rodada(false);  // the server away: three units per station from the reserve
  Rodada(true);   // still away, and station B killed mid-run
  ASSERT_TRUE(servidor.Inicia());
  Rodada(false);  // back: what the stations kept reaches the server
  Rodada(false);

  // Rounds 1, 4 and 5 give all eight; rounds 2 and 3 each station's reserve.
  EXPECT_GE(dados.size(), 3u * 8u + 3u) << "round 2: three from each reserve";
  const std::map<std::string, std::string> noServidor = NoServidor();
  for (const std::string& s : dados) {
    ASSERT_TRUE(noServidor.count(s)) << s << " given but unknown to the server";
    EXPECT_EQ(noServidor.at(s), "dado") << s;
  }
  // A unit of the killed station holds a number only its record may have
  // confirmed: given, or void once the station came back.
  for (const std::string& s : semVeredito) {
    ASSERT_TRUE(noServidor.count(s)) << s;
    EXPECT_TRUE(noServidor.at(s) == "dado" || noServidor.at(s) == "anulado") << s;
  }
  // Every number on the server was given to the unit that holds it, voided
  // with its reason, or is held in a reserve.
  for (const auto& [numero, estado] : noServidor) {
    EXPECT_TRUE(estado == "dado" || estado == "anulado" || estado == "reservado") << numero;
    if (estado == "dado") {
      EXPECT_TRUE(dados.count(numero) || semVeredito.count(numero)) << numero << " on no unit";
    }
  }
}

TEST_F(ProducaoPostgres, ReservaSemUsoEhAnuladaQuandoOServidorVolta) {
  const std::vector<std::string> portas = Unidades(1);
  // One unit a round, a fresh one (its old serial number) each time.
  auto Rodada = [&] {
    EXPECT_EQ(sims[0]->Comando("set serial ZQX0000000000001"), 0);
    const Execucao r = Estacao("estacao-a", portas)->Termina(180000);
    EXPECT_EQ(r.codigo, 0) << r.saida << r.erro;
    return Serie(*sims[0]);
  };
  auto Reservados = [&] {
    std::set<std::string> reservados;
    for (const auto& [numero, estado] : NoServidor()) {
      if (estado == "reservado") reservados.insert(numero);
    }
    return reservados;
  };
  const std::string primeiro = Rodada();
  const std::set<std::string> reserva = Reservados();
  ASSERT_EQ(reserva.size(), 3u) << "the station's reserve";
  EXPECT_EQ(reserva.count(primeiro), 0u);

  // The server away: the unit takes one of the reserve.
  ASSERT_TRUE(servidor.Para());
  const std::string daReserva = Rodada();
  EXPECT_EQ(reserva.count(daReserva), 1u) << daReserva;
  ASSERT_TRUE(servidor.Inicia());

  // Back: the number from the reserve is given on the server, the two left
  // unused are void with their reason, and the unit takes a number no one
  // held, after a fresh reserve.
  const std::string depois = Rodada();
  EXPECT_EQ(reserva.count(depois), 0u) << depois;
  EXPECT_NE(depois, primeiro);
  const std::map<std::string, std::string> noServidor = NoServidor();
  EXPECT_EQ(noServidor.at(primeiro), "dado");
  EXPECT_EQ(noServidor.at(daReserva), "dado");
  EXPECT_EQ(noServidor.at(depois), "dado");
  std::set<std::string> anulados;
  for (const std::string& n : reserva) {
    if (n != daReserva) anulados.insert(n);
  }
  for (const std::string& n : anulados) EXPECT_EQ(noServidor.at(n), "anulado") << n;
  const std::set<std::string> nova = Reservados();
  EXPECT_EQ(nova.size(), 3u);
  for (const std::string& n : nova) EXPECT_EQ(reserva.count(n), 0u) << n << " lent twice";

  // The list says why each was voided.
  setenv(Historico::VARIAVEL, servidor.Uri().c_str(), 1);
  const Execucao numeros = zqxtest::Zqx({"producao", "numeros", "linha3.zqxreceita"});
  unsetenv(Historico::VARIAVEL);
  ASSERT_EQ(numeros.codigo, 0) << numeros.erro;
  for (const std::string& n : anulados) {
    const size_t linha = numeros.saida.find(n + "  anulado");
    ASSERT_NE(linha, std::string::npos) << numeros.saida;
    EXPECT_NE(numeros.saida.find("(reserva devolvida sem uso depois da falta do servidor)", linha),
              std::string::npos)
        << numeros.saida;
  }
}

}  // namespace
