// The simulated device on a pseudo-terminal, for the GUI tests' window to talk
// to, and for the Wine tests (a Linux-only helper: the simulator needs
// pseudo-terminals).
#ifndef ZQX_TESTS_DISPOSITIVO_SIMULADO_H
#define ZQX_TESTS_DISPOSITIVO_SIMULADO_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Simulador.h"

namespace zqxtest {

// The simulated device, exact measurements unless told otherwise, started on
// its own thread.
class Dispositivo {
 public:
  static zqxsim::Configuracao Padrao() {
    zqxsim::Configuracao cfg;
    cfg.ruido = 0;
    return cfg;
  }

  explicit Dispositivo(const zqxsim::Configuracao& cfg = Padrao()) : sim_(cfg) {
    iniciado_ = sim_.Inicia(&erro_) == zqxsim::Simulador::kOk;
  }
  bool Iniciado() const { return iniciado_; }
  const std::string& Erro() const { return erro_; }
  std::string Porta() const { return sim_.Porta(); }
  // Runs scenario commands; false (and a test failure) when one is refused.
  bool Comando(const std::string& linha) {
    std::string resposta;
    const int r = sim_.Comando(linha, &resposta);
    EXPECT_EQ(r, 0) << linha << ": " << resposta;
    return r == 0;
  }
  std::vector<zqxsim::Quadro> Quadros() const { return sim_.Quadros(); }
  zqxsim::Simulador& Sim() { return sim_; }

 private:
  zqxsim::Simulador sim_;
  bool iniciado_ = false;
  std::string erro_;
};

}  // namespace zqxtest

#endif
