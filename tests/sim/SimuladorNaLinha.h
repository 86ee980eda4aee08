// The fixture of the simulator's wire tests: a simulator started in this
// process and the monitor's side of its line open at 2400 baud. The fixture
// owns both; `linha`, declared last, closes before the simulator stops.
#ifndef ZQX_TESTS_SIM_SIMULADORNALINHA_H
#define ZQX_TESTS_SIM_SIMULADORNALINHA_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LinhaTeste.h"
#include "Simulador.h"

namespace zqxtest {

// The record of a device on the simulator's defaults.
inline const Bytes kRegistroPadrao =
    RegistroEsperado(5, 2, 14, 0, {100, 135, 190, 245}, "ZQX0000000000001");

class SimuladorNaLinha : public ::testing::Test {
 protected:
  // Starts the simulator with `configuracao`, its measurement noise off, and
  // opens the line at 2400 baud. Fails the test (fatally) when either fails.
  void Inicia(zqxsim::Configuracao configuracao) {
    configuracao.ruido = 0;
    sim = std::make_unique<zqxsim::Simulador>(configuracao);
    ASSERT_EQ(sim->Inicia(), zqxsim::Simulador::kOk);
    linha = std::make_unique<LinhaTeste>(sim->Porta(), B2400);
    ASSERT_TRUE(linha->Aberta());
  }
  // Runs a scenario command that must succeed.
  void Cenario(const std::string& comando) { ASSERT_EQ(sim->Comando(comando), 0) << comando; }

  std::unique_ptr<zqxsim::Simulador> sim;
  std::unique_ptr<LinhaTeste> linha;
};

}  // namespace zqxtest

#endif  // ZQX_TESTS_SIM_SIMULADORNALINHA_H
