// The measurement poll end to end: the window polls the simulated device and
// shows its numbers, the supply diagram and the protection state. Run in the
// C locale and again in pt_BR.UTF-8, whose decimal comma must not reach the
// display.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "locale_ambiente.h"
#include "dispositivo_simulado.h"
#include "monitor_janela.h"

namespace {

using zqxtest::Dispositivo;
using zqxtest::Janela;
using M = MonitorFrm;

const wxColour kAzul(wxT("BLUE"));
const wxColour kVermelho(wxT("RED"));
const wxColour kPreto(wxT("BLACK"));

class Medicao : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dispositivo.Iniciado()) << dispositivo.Erro();
    // REDE 1 at 220.1 V and 60 Hz feeds the output; REDE 2 is off; the load
    // draws 500 W and 550 VA, so the device reads 2.5 A.
    for (const char* c : {"set v1 2201", "set f1 600", "input2 off", "load 500 550"}) {
      ASSERT_TRUE(dispositivo.Comando(c));
    }
  }
  void TearDown() override { EXPECT_EQ(dialogos.Quantos(), 0) << "a dialog was shown"; }

  Dispositivo dispositivo;
  zqxtest::ContaDialogos dialogos;
};

TEST_F(Medicao, TextosEDiagramaComARede1) {
  Janela j(zqxtest::Portas(dispositivo.Porta()));
  ASSERT_TRUE(j.Conecta());
  ASSERT_TRUE(j.Mede());

  const struct {
    int id;
    const char* texto;
  } textos[] = {
      {M::ID_WXEDIT6, "Tensão: 220.1 V"},  {M::ID_WXEDIT7, "Freq: 60 Hz"},
      {M::ID_WXEDIT8, "Tensão: 0 V"},      {M::ID_WXEDIT9, "Freq: 0 Hz"},
      {M::ID_WXEDIT11, "Corrente: 2.5 A"}, {M::ID_WXEDIT12, "Potência: 500 W"},
      {M::ID_WXEDIT14, "Pot: 550.25 VA"},  {M::ID_WXEDIT13, "FP: 0.908678"},
  };
  for (const auto& t : textos) EXPECT_EQ(j.Texto(t.id), t.texto) << "text box " << t.id;

  const struct {
    int id;
    const char* texto;
    wxColour cor;
  } diagrama[] = {
      {M::ID_WXSTATICTEXT10, "REDE 1", kAzul},  {M::ID_WXSTATICTEXT11, "> > >", kAzul},
      {M::ID_WXSTATICTEXT15, "REDE 2", kPreto}, {M::ID_WXSTATICTEXT16, "---", kPreto},
      {M::ID_WXSTATICTEXT17, "> > >", kAzul},   {M::ID_WXSTATICTEXT12, "SAÍDA", kAzul},
  };
  for (const auto& d : diagrama) {
    EXPECT_EQ(j.Rotulo(d.id), d.texto) << "label " << d.id;
    EXPECT_EQ(j.Cor(d.id), d.cor) << "label " << d.id << " " << d.texto;
  }
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT14), "---");
  EXPECT_EQ(j.Habilitados(Janela::BotoesHabilitacao()), Janela::BotoesNaLista());

  // What reached the device: the three SEC requests, in order.
  std::vector<std::string> pedidos;
  for (const zqxsim::Quadro& q : dispositivo.Quadros()) {
    if (q.tipo == zqxsim::TipoQuadro::SEC) pedidos.emplace_back(q.bytes.begin(), q.bytes.end());
  }
  ASSERT_GE(pedidos.size(), 3u);
  EXPECT_EQ(pedidos[0], "^P003ST2");
  EXPECT_EQ(pedidos[1], "^P003ST3");
  EXPECT_EQ(pedidos[2], "^P003ST5");
}

TEST_F(Medicao, CurtoCircuitoERede2) {
  Janela j(zqxtest::Portas(dispositivo.Porta()));
  ASSERT_TRUE(j.Conecta());
  ASSERT_TRUE(j.Mede());
  const wxColour fundo = j.Controle(M::ID_WXSTATICTEXT14)->GetBackgroundColour();

  ASSERT_TRUE(dispositivo.Comando("short on"));
  ASSERT_TRUE(j.Mede());
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT14), "DESLIG. POR CURTO-CIRCUITO");
  EXPECT_EQ(j.Controle(M::ID_WXSTATICTEXT14)->GetBackgroundColour(), kVermelho);
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT17), "---");
  EXPECT_EQ(j.Cor(M::ID_WXSTATICTEXT12), kPreto);

  // The short removed and REDE 1 gone: REDE 2 feeds the output, drawn red,
  // and the protection label gets its own background back.
  for (const char* c : {"short off", "input2 on", "set v2 1273", "set f2 599", "input1 off"}) {
    ASSERT_TRUE(dispositivo.Comando(c));
  }
  ASSERT_TRUE(j.Mede());
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT14), "---");
  EXPECT_EQ(j.Controle(M::ID_WXSTATICTEXT14)->GetBackgroundColour(), fundo);
  EXPECT_EQ(j.Texto(M::ID_WXEDIT8), "Tensão: 127.3 V");
  EXPECT_EQ(j.Texto(M::ID_WXEDIT9), "Freq: 59.9 Hz");
  EXPECT_EQ(j.Texto(M::ID_WXEDIT6), "Tensão: 0 V");
  for (int id : {M::ID_WXSTATICTEXT15, M::ID_WXSTATICTEXT16, M::ID_WXSTATICTEXT17,
                 M::ID_WXSTATICTEXT12}) {
    EXPECT_EQ(j.Cor(id), kVermelho) << "label " << id;
  }
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT11), "--- ");
  EXPECT_EQ(j.Cor(M::ID_WXSTATICTEXT10), kPreto);
}

}  // namespace
