// The history against a PostgreSQL server the test starts in a folder of its
// own, and the station's file beside it: the order of actions that started in
// the same millisecond, on both databases alike.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "AcaoHistorico.h"
#include "ConsultaHistorico.h"
#include "Historico.h"
#include "banco_sqlite.h"
#include "servidor_postgres.h"

namespace {

using zqxtest::ApagaBanco;

const std::string kArquivo = "historico_servidor_test.sqlite";

class HistoricoServidor : public ::testing::Test {
 protected:
  void SetUp() override {
    ApagaBanco(kArquivo);
    if (!servidor.Disponivel()) {
      GTEST_SKIP() << "PostgreSQL's server programs (initdb, pg_ctl under "
                      "/usr/lib/postgresql/*/bin, package postgresql) are not installed";
    }
    std::string erro;
    ASSERT_TRUE(servidor.Cria(&erro)) << erro;
  }

  // The station's file alone, or the server with the file as its outbox.
  Historico::Destino Destino(bool comServidor) const {
    return {kArquivo, comServidor ? servidor.Uri() : std::string()};
  }

  std::vector<AcaoHistorico> Lista(const Historico::Destino& destino, bool maisNovasPrimeiro) {
    FiltroHistorico filtro;
    filtro.maisNovasPrimeiro = maisNovasPrimeiro;
    std::vector<AcaoHistorico> acoes;
    std::string aviso, erro;
    EXPECT_EQ(ConsultaHistorico::Lista(destino, filtro, &acoes, &aviso, &erro),
              ConsultaHistorico::CONSULTA_OK)
        << erro;
    EXPECT_EQ(aviso, "");
    return acoes;
  }

  zqxtest::ServidorPostgres servidor;
};

std::vector<std::string> Pedidos(const std::vector<AcaoHistorico>& acoes) {
  std::vector<std::string> pedidos;
  for (const AcaoHistorico& a : acoes) pedidos.push_back(a.pedido.value("nome", "?"));
  return pedidos;
}

// Two stations write actions that all start in one millisecond (one instant
// given to every action): each database lists them by station, then in the
// order each station wrote them, and backwards for the newest first.
TEST_F(HistoricoServidor, MesmoMilissegundoNaOrdemEscrita) {
  const auto instante = std::chrono::system_clock::time_point(std::chrono::milliseconds(1798761600123));
  const struct {
    const char* estacao;
    const char* nome;
  } escritas[] = {{"linha-b", "b1"}, {"linha-a", "a1"}, {"linha-b", "b2"}, {"linha-a", "a2"},
                  {"linha-b", "b3"}, {"linha-a", "a3"}, {"linha-b", "b4"}};
  const std::vector<std::string> esperada = {"a1", "a2", "a3", "b1", "b2", "b3", "b4"};
  for (const bool comServidor : {false, true}) {
    SCOPED_TRACE(comServidor ? "PostgreSQL" : "SQLite");
    ApagaBanco(kArquivo);
    const Historico::Destino destino = Destino(comServidor);
    {
      Historico historico(destino, "zqx");
      for (const auto& e : escritas) {
        AcaoHistorico acao(AcaoHistorico::STATUS, "/dev/ttyUSB0", instante);
        acao.estacao = e.estacao;
        acao.pedido = {{"nome", e.nome}};
        acao.Conclui(0, "");
        ASSERT_TRUE(historico.Registra(acao));
      }
      historico.Encerra();
      EXPECT_EQ(historico.TomaAviso(), "");
    }
    EXPECT_EQ(Pedidos(Lista(destino, false)), esperada);
    EXPECT_EQ(Pedidos(Lista(destino, true)),
              std::vector<std::string>(esperada.rbegin(), esperada.rend()));
  }
  EXPECT_EQ(servidor.Consulta("SELECT string_agg(estacao || ':' || sequencia, ',' ORDER BY "
                              "estacao, sequencia) FROM acoes")[0],
            "linha-a:1,linha-a:2,linha-a:3,linha-b:1,linha-b:2,linha-b:3,linha-b:4")
      << "each station's sequence carried to the server";
}

}  // namespace
