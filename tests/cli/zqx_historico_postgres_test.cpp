// A plant's history on a PostgreSQL server the test starts in a folder of its
// own: zqx writes each action there (named by ZQX_HISTORICO), keeps it in the
// station's file while the server is stopped, even while an action runs, and
// sends what it kept once the server is back; every action arrives once, also
// when a station sends again what the server already has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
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

}  // namespace
