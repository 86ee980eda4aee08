// A GUI test's fixture with a started simulated device for its windows; no
// dialog and nothing for the toolkit's log may come up during the test.
#ifndef ZQX_TESTS_GUI_TESTE_COM_DISPOSITIVO_H
#define ZQX_TESTS_GUI_TESTE_COM_DISPOSITIVO_H

#include <gtest/gtest.h>

#include "dispositivo_simulado.h"
#include "monitor_janela.h"
#include "wxlog_capture.h"

namespace zqxtest {

class TesteComDispositivo : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dispositivo.Iniciado()) << dispositivo.Erro(); }
  void TearDown() override {
    EXPECT_EQ(dialogos.Quantos(), 0) << "a dialog was shown";
    EXPECT_TRUE(avisos.Messages().empty())
        << "the toolkit's log would have shown: " << avisos.Messages().front();
  }

  Dispositivo dispositivo;
  ContaDialogos dialogos;
  LogCapture avisos;
};

}  // namespace zqxtest

#endif
