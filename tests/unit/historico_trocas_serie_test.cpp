// A device followed through its changes of serial number in the station's
// history: back to the number it came with, only where its number was changed
// (the factory's default is on every fresh unit, on the next port and at the
// next station), and on through every number it got later, until it gave each
// up; a unit that later got a number this one gave up is not this one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcaoHistorico.h"
#include "ConsultaHistorico.h"
#include "Historico.h"
#include "banco_sqlite.h"

namespace {

const std::string kArquivo = "historico_trocas_serie_test.sqlite";
const Historico::Destino kDestino{kArquivo, ""};
const char* const kPadrao = "ZQX0000000000001";

struct Linha {
  const char* id;
  const char* estacao;
  const char* porta;
  const char* serie;
  const char* depois;  // null: the number did not change
};

// One bench day, an action a minute, in this order. Unit U0 leaves the
// default at E1 on P1; X then comes fresh to the same port, gets S1 there,
// moves to E2 and gets S2 there, and comes back to E1. Y (E1, P2) and Z (E2,
// P1) are other fresh units with the default; W gets S1 after X gave it up.
const Linha kDia[] = {
    {"u0", "E1", "P1", kPadrao, "S0"},  {"u0b", "E1", "P1", "S0", nullptr},
    {"x1", "E1", "P1", kPadrao, nullptr}, {"y1", "E1", "P2", kPadrao, nullptr},
    {"z1", "E2", "P1", kPadrao, nullptr}, {"x2", "E1", "P1", kPadrao, "S1"},
    {"x3", "E2", "P9", "S1", nullptr},  {"x4", "E2", "P9", "S1", "S2"},
    {"x5", "E1", "P1", "S2", nullptr},  {"w1", "E3", "P1", "S1", nullptr},
};

std::string Ids(const std::string& serie, std::string* aviso) {
  FiltroHistorico filtro;
  filtro.serie = serie;
  std::vector<AcaoHistorico> acoes;
  std::string erro;
  EXPECT_EQ(ConsultaHistorico::Lista(kDestino, filtro, &acoes, aviso, &erro),
            ConsultaHistorico::CONSULTA_OK)
      << erro;
  std::string ids;
  for (const AcaoHistorico& a : acoes) ids += (ids.empty() ? "" : " ") + a.id;
  return ids;
}

TEST(HistoricoTrocasSerie, OAparelhoSeguidoPelasSuasTrocasDeNumero) {
  zqxtest::ApagaBanco(kArquivo);
  {
    Historico historico(kDestino, "zqx");
    int minuto = 0;
    for (const Linha& l : kDia) {
      AcaoHistorico acao(AcaoHistorico::SET, l.porta);
      acao.id = l.id;
      acao.estacao = l.estacao;
      acao.antes.serie = l.serie;
      if (l.depois != nullptr) {
        AcaoHistorico::Identidade depois;
        depois.serie = l.depois;
        acao.Depois(depois);
      }
      acao.inicio = "2027-01-04T08:" + std::string(minuto < 10 ? "0" : "") +
                    std::to_string(minuto) + ":00.000Z";
      ++minuto;
      acao.Conclui(0, "");
      ASSERT_TRUE(historico.Registra(acao)) << l.id;
    }
  }
  const struct {
    std::string serie;
    const char* ids;
  } casos[] = {
      // Back through S1 (given to X at E1, so X's wherever it went) to the
      // default, at E1 on P1 only, since U0 gave it up there.
      {"S2", "x1 x2 x3 x4 x5"},
      // Every action on S1 (W's too: it had the number), X's earlier ones,
      // and on to S2.
      {"S1", "x1 x2 x3 x4 x5 w1"},
      // Every unit that had the default, each followed on until it gave its
      // later number up.
      {kPadrao, "u0 u0b x1 y1 z1 x2 x3 x4 x5"},
      {"S0", "u0 u0b"},
      {"S9", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.serie);
    std::string aviso;
    EXPECT_EQ(Ids(c.serie, &aviso), c.ids);
    EXPECT_EQ(aviso, "");
  }
}

}  // namespace
