// A plant's history on a PostgreSQL server the test starts in a folder of its
// own: zqx writes each action there (named by ZQX_HISTORICO), keeps it in the
// station's file while the server is stopped, even while an action runs, and
// sends what it kept once the server is back; every action arrives once, also
// when a station sends again what the server already has.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DispositivoSimulado.h"
#include "EsquemaHistorico.h"
#include "Historico.h"
#include "banco_sqlite.h"
#include "servidor_postgres.h"

namespace {

using zqxtest::ApagaBanco;
using zqxtest::ConsultaSql;
using zqxtest::Execucao;
using zqxtest::ProcessoZqx;
using zqxtest::ValorSql;
using zqxtest::Zqx;

class HistoricoPostgres : public zqxtest::DispositivoSimulado {
 protected:
  void SetUp() override {
    if (!servidor.Disponivel()) {
      GTEST_SKIP() << "PostgreSQL's server programs (initdb, pg_ctl under "
                      "/usr/lib/postgresql/*/bin, package postgresql) are not installed";
    }
    ASSERT_TRUE(Historico::ComServidor()) << "a Linux build always has PostgreSQL";
    std::string erro;
    ASSERT_TRUE(servidor.Cria(&erro)) << erro;
    setenv(Historico::VARIAVEL, servidor.Uri().c_str(), 1);
    setenv(Historico::VARIAVEL_ESTACAO, "linha-3", 1);
    // The station's own file, its outbox: the per-user one.
    local = Historico::ArquivoPadrao();
    ApagaBanco(local);
    Inicia();
  }
  void TearDown() override {
    unsetenv(Historico::VARIAVEL);
    unsetenv(Historico::VARIAVEL_ESTACAO);
  }

  // Every id on the server, and whether any is there twice.
  std::multiset<std::string> IdsNoServidor() const {
    const std::vector<std::string> ids = servidor.Consulta("SELECT id FROM acoes");
    return std::multiset<std::string>(ids.begin(), ids.end());
  }
  std::multiset<std::string> IdsLocais() const {
    const std::vector<std::string> ids = ConsultaSql(local, "SELECT id FROM acoes");
    return std::multiset<std::string>(ids.begin(), ids.end());
  }
  std::string Guardadas() const { return ValorSql(local, "SELECT count(*) FROM a_enviar"); }

  zqxtest::ServidorPostgres servidor;
  std::string local;
};

const char* const kAvisoServidor = "zqx: aviso: o servidor do histórico não respondeu (";

TEST_F(HistoricoPostgres, ServidorParadoNoMeioETodaAcaoChegaUmaVez) {
  // Server up: each action goes at once, named by its station.
  for (int i = 0; i < 3; ++i) {
    const Execucao r = Zqx({"status", Porta()});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
  }
  EXPECT_EQ(servidor.Consulta("SELECT count(*), count(DISTINCT id), min(estacao), max(estacao) "
                              "FROM acoes")[0],
            "3|3|linha-3|linha-3");
  EXPECT_EQ(Guardadas(), "0");
  EXPECT_EQ(servidor.Consulta("SELECT versao FROM esquema")[0],
            std::to_string(EsquemaHistorico::VERSAO))
      << "the same schema";

  // Stopped while an action runs, then for two more: each action completes
  // and is kept.
  ProcessoZqx duranteAParada({"set", Porta(), "subtensao-120", "95"});
  ASSERT_TRUE(servidor.Para());
  const Execucao r = duranteAParada.Termina(60000);
  EXPECT_EQ(r.codigo, 0) << r.erro;
  for (int i = 0; i < 2; ++i) {
    const Execucao parado = Zqx({"status", Porta()});
    EXPECT_EQ(parado.codigo, 0) << parado.erro;
    EXPECT_EQ(parado.erro.rfind(kAvisoServidor, 0), 0u) << parado.erro;
    EXPECT_EQ(parado.erro.find('\n'), parado.erro.size() - 1) << "told once: " << parado.erro;
  }
  EXPECT_GE(std::atoi(Guardadas().c_str()), 2);
  // Reading while the server is away: the station's own actions, said so.
  const Execucao leitura = Zqx({"historico", "--json"});
  EXPECT_EQ(leitura.codigo, 0);
  EXPECT_NE(leitura.erro.find("estas são só as ações desta estação"), std::string::npos)
      << leitura.erro;
  EXPECT_EQ(nlohmann::json::parse(leitura.saida).size(), 6u);

  // Back: the next action sends what was kept, oldest first, and itself.
  ASSERT_TRUE(servidor.Inicia());
  const Execucao volta = Zqx({"status", Porta()});
  EXPECT_EQ(volta.codigo, 0) << volta.erro;
  EXPECT_EQ(volta.erro, "");
  EXPECT_EQ(Guardadas(), "0");
  EXPECT_EQ(IdsNoServidor(), IdsLocais());
  EXPECT_EQ(IdsLocais().size(), 7u);

  // A station that sends everything again (killed after the server took a
  // batch and before it took the batch out of its file): nothing doubles.
  ASSERT_EQ(ConsultaSql(local, "INSERT INTO a_enviar (id) SELECT id FROM acoes RETURNING id").size(),
            7u);
  const Execucao deNovo = Zqx({"status", Porta()});
  EXPECT_EQ(deNovo.codigo, 0) << deNovo.erro;
  EXPECT_EQ(Guardadas(), "0");
  EXPECT_EQ(IdsNoServidor(), IdsLocais());
  EXPECT_EQ(IdsNoServidor().size(), 8u);

  // `zqx historico` reads the server, in order of start.
  const Execucao lista = Zqx({"historico", "--json"});
  EXPECT_EQ(lista.erro, "");
  const nlohmann::json acoes = nlohmann::json::parse(lista.saida);
  ASSERT_EQ(acoes.size(), 8u);
  for (size_t i = 1; i < acoes.size(); ++i) {
    EXPECT_LE(acoes[i - 1]["inicio"].get<std::string>(), acoes[i]["inicio"].get<std::string>());
  }
  EXPECT_EQ(acoes[3]["comando"], "set");
  EXPECT_EQ(acoes[3]["confirmado"], nlohmann::json({{"valor", "95"}}));
}

// jsonb keeps a request's members in its own order ("valor" before
// "ajuste"): the server's line reads as the station's file's does.
TEST_F(HistoricoPostgres, LinhaDoServidorIgualADoArquivo) {
  ASSERT_EQ(Zqx({"set", Porta(), "subtensao-120", "95"}).codigo, 0);
  ASSERT_EQ(servidor.Consulta("SELECT pedido::text FROM acoes")[0].rfind("{\"valor\"", 0), 0u)
      << "the store's own order, which the line must not follow";
  const Execucao doServidor = Zqx({"historico"});
  const Execucao doArquivo = Zqx({"historico", "--historico", local});
  ASSERT_EQ(doServidor.codigo, 0) << doServidor.erro;
  ASSERT_EQ(doArquivo.codigo, 0) << doArquivo.erro;
  EXPECT_NE(doServidor.saida.find("  ajuste=subtensao-120 valor=95  ok"), std::string::npos)
      << doServidor.saida;
  EXPECT_EQ(doServidor.saida, doArquivo.saida);
}

// A row the server refuses: the others go, the warning says the server
// refused it, `zqx historico fila` lists it with the reason, and once the
// server is mended "reenviar todas" sends it.
TEST_F(HistoricoPostgres, FilaMostraAAcaoRecusadaEAReenvia) {
  ASSERT_EQ(Zqx({"status", Porta()}).codigo, 0);
  ASSERT_NE(servidor.Consulta("ALTER TABLE acoes ADD CONSTRAINT so_leitura CHECK (comando <> "
                              "'set')")[0],
            "ERRO");
  const Execucao recusada = Zqx({"set", Porta(), "subtensao-120", "95"});
  EXPECT_EQ(recusada.codigo, 0) << "the device's result, whatever the server did";
  EXPECT_NE(recusada.erro.find("zqx: aviso: o servidor do histórico recusou uma ação ("),
            std::string::npos)
      << recusada.erro;
  EXPECT_EQ(Zqx({"status", Porta()}).erro, "") << "the next action goes";
  EXPECT_EQ(servidor.Consulta("SELECT count(*) FROM acoes")[0], "2");

  const Execucao lista = Zqx({"historico"});
  EXPECT_EQ(lista.codigo, 0);
  EXPECT_EQ(std::count(lista.saida.begin(), lista.saida.end(), '\n'), 2) << lista.saida;
  EXPECT_EQ(lista.erro, "zqx: aviso: 1 ações desta estação ainda não estão no servidor nem nesta "
                        "lista (veja \"zqx historico fila\")\n")
      << "the refused one is not silently left out";

  const Execucao fila = Zqx({"historico", "fila"});
  EXPECT_EQ(fila.codigo, 0) << fila.erro;
  EXPECT_EQ(fila.erro, "zqx: 0 a enviar, 1 recusadas pelo servidor\n");
  EXPECT_EQ(std::count(fila.saida.begin(), fila.saida.end(), '\n'), 1) << fila.saida;
  EXPECT_NE(fila.saida.find("  recusada em "), std::string::npos) << fila.saida;
  EXPECT_NE(fila.saida.find("so_leitura"), std::string::npos) << fila.saida;
  EXPECT_NE(fila.saida.find("ajuste=subtensao-120 valor=95"), std::string::npos) << fila.saida;

  const Execucao nenhuma = Zqx({"historico", "fila", "reenviar", "nao-existe"});
  EXPECT_EQ(nenhuma.codigo, 2);
  EXPECT_EQ(nenhuma.erro, "zqx: nenhuma das ações pedidas está recusada\n");
  ASSERT_NE(servidor.Consulta("ALTER TABLE acoes DROP CONSTRAINT so_leitura")[0], "ERRO");
  const Execucao reenvio = Zqx({"historico", "fila", "reenviar", "todas"});
  EXPECT_EQ(reenvio.codigo, 0) << reenvio.erro;
  EXPECT_EQ(reenvio.erro, "zqx: 1 ações de volta à fila\n");
  EXPECT_EQ(servidor.Consulta("SELECT count(*) FROM acoes WHERE comando = 'set'")[0], "1");
  EXPECT_EQ(Zqx({"historico", "fila"}).erro, "zqx: a fila do servidor está vazia\n");

  // The station's copies of what the server has, dropped; one still queued
  // stays (the server stopped for it).
  ASSERT_TRUE(servidor.Para());
  ASSERT_EQ(Zqx({"status", Porta()}).codigo, 0);
  ASSERT_EQ(ValorSql(local, "SELECT count(*) FROM acoes"), "4");
  const Execucao esquece = Zqx({"historico", "fila", "esquecer", "0"});
  EXPECT_EQ(esquece.codigo, 0) << esquece.erro;
  EXPECT_NE(esquece.erro.find("zqx: 3 ações de antes de "), std::string::npos) << esquece.erro;
  EXPECT_EQ(ValorSql(local, "SELECT count(*) FROM acoes"), "1") << "the one not yet sent stays";
  EXPECT_EQ(Guardadas(), "1");
  EXPECT_EQ(Zqx({"historico", "fila", "esquecer", "0", "--historico", "so-local.sqlite"}).codigo, 2)
      << "without a server the file is the history";
  ASSERT_TRUE(servidor.Inicia());
}

// A password in --historico reaches neither the log, nor standard error, nor
// the process's arguments as others see them.
TEST_F(HistoricoPostgres, SenhaNaoVaiParaOLog) {
  const std::string uri = servidor.Uri() + "&password=segredo-da-fabrica";
  std::remove("ZQXLog.txt");
  const auto Le = [](const std::string& arquivo) {
    std::ifstream entrada(arquivo);
    return std::string(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
  };
  ProcessoZqx processo({"--historico", uri, "set", Porta(), "subtensao-120", "95"});
  // Read while it runs, once its log has begun: what ps shows.
  for (int i = 0; i < 500 && Le("ZQXLog.txt").find("subtensao-120") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string titulo = Le("/proc/" + std::to_string(processo.Pid()) + "/cmdline");
  ASSERT_NE(titulo.find("--historico"), std::string::npos) << "read while it ran";
  const Execucao r = processo.Termina(60000);
  EXPECT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(r.erro.find("segredo"), std::string::npos) << r.erro;
  EXPECT_EQ(titulo.find("segredo"), std::string::npos) << titulo;
  const std::string texto = Le("ZQXLog.txt");
  EXPECT_NE(texto.find("password=***"), std::string::npos) << "the run's line names the server";
  EXPECT_EQ(texto.find("segredo"), std::string::npos);
}

}  // namespace
