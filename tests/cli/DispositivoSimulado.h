// The fixture of the zqx program's tests: a simulated device on a
// pseudo-terminal in this process, its measurement noise off, and the model
// table in the working folder; the program under test opens Porta().
#ifndef ZQX_TESTS_CLI_DISPOSITIVOSIMULADO_H
#define ZQX_TESTS_CLI_DISPOSITIVOSIMULADO_H

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "Simulador.h"
#include "processo_zqx.h"

namespace zqxtest {

class DispositivoSimulado : public ::testing::Test {
 protected:
  // Starts the device described by `cfg` (noise off) and writes a model table
  // that lists model 5 as "NB Bancada 5".
  void Inicia(zqxsim::Configuracao cfg = zqxsim::Configuracao()) {
    std::ofstream("Upsconstraints.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<modelos><modelo id=\"5\" nome=\"NB Bancada 5\"/></modelos>\n";
    std::remove("ZQXLog.txt");
    cfg.ruido = 0;
    sim = std::make_unique<zqxsim::Simulador>(cfg);
    std::string erro;
    ASSERT_EQ(sim->Inicia(&erro), zqxsim::Simulador::kOk) << erro;
  }
  void Cenario(const std::string& comando) { ASSERT_EQ(sim->Comando(comando), 0) << comando; }
  std::string Porta() const { return sim->Porta(); }

  // How many units of type `tipo` reached the device.
  int Conta(zqxsim::TipoQuadro tipo) const {
    int n = 0;
    for (const zqxsim::Quadro& q : sim->Quadros()) n += q.tipo == tipo ? 1 : 0;
    return n;
  }

  std::unique_ptr<zqxsim::Simulador> sim;
};

}  // namespace zqxtest

#endif  // ZQX_TESTS_CLI_DISPOSITIVOSIMULADO_H
