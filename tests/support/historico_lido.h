// The station's history as the programs under test left it: every action in
// the history the environment names (Historico::Resolve: a test's own
// per-user file), oldest first.
#ifndef ZQX_TESTS_HISTORICO_LIDO_H
#define ZQX_TESTS_HISTORICO_LIDO_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsultaHistorico.h"
#include "Historico.h"

namespace zqxtest {

inline std::vector<AcaoHistorico> HistoricoLido() {
  std::vector<AcaoHistorico> acoes;
  std::string aviso, erro;
  EXPECT_EQ(ConsultaHistorico::Lista(Historico::Resolve(std::string()), FiltroHistorico(), &acoes,
                                     &aviso, &erro),
            ConsultaHistorico::CONSULTA_OK)
      << erro;
  return acoes;
}

}  // namespace zqxtest

#endif
