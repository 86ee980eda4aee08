// Connecting the real window to the simulated device over a pseudo-terminal:
// the query and what the window shows from the status record, the model
// table, disconnecting, the port unplugged and back (which may open no
// dialog), closing. A port that does not open: monitor_enlace_test.cpp. The
// presenter's rules behind them (a device that does not answer, the poll, a
// disconnect in its middle): tests/unit/painel_monitor_test.cpp.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/filefn.h>

#include "pasta_temporaria.h"
#include "teste_com_dispositivo.h"

namespace {

using zqxtest::Conta;
using zqxtest::Dispositivo;
using zqxtest::Janela;
using zqxtest::kEspera;
using zqxtest::PumpFor;
using zqxtest::PumpUntil;
using M = MonitorFrm;

const char* const kTabela = "Upsconstraints.xml";

void EscreveTabela(const std::string& nome7) {
  std::ofstream f(kTabela);
  f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<modelos>\n"
    << " <modelo id=\"7\" nome=\"" << nome7 << "\"/>\n</modelos>\n";
}

std::string LeArquivo(const char* nome) {
  std::ifstream f(nome);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class Conexao : public zqxtest::TesteComDispositivo {
 protected:
  void SetUp() override {
    std::remove(kTabela);
    TesteComDispositivo::SetUp();
  }
  void TearDown() override {
    std::remove(kTabela);
    TesteComDispositivo::TearDown();
  }
};

TEST_F(Conexao, ConsultaMostraORegistroDoDispositivo) {
  ASSERT_TRUE(dispositivo.Comando("set flags 5"));
  ASSERT_TRUE(dispositivo.Comando("set fw 15"));
  ASSERT_TRUE(dispositivo.Comando("set serial SN-2024-0042"));
  Janela j(zqxtest::Portas(dispositivo.Porta()));

  j.Clica(M::ID_WXBUTTON1);
  EXPECT_EQ(j.Rotulo(M::ID_WXBUTTON1), "DESCONECTA");
  EXPECT_EQ(j.Status(), "Comunicando...");
  EXPECT_FALSE(j.Habilitado(M::ID_WXCHOICE1));
  ASSERT_TRUE(j.EsperaPronto());

  // The device's defaults: model 5, hardware 2, thresholds 100 135 190 245.
  EXPECT_EQ(j.Texto(M::ID_WXEDIT1), "VERSÃO: 2.15");
  EXPECT_EQ(j.Texto(M::ID_WXEDIT3), "SERIAL: SN-2024-0042");
  EXPECT_EQ(j.Texto(M::ID_WXEDIT2), "QUADRO DE COMUTAÇÃO AUTOMÁTICA");
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT1), "ATIVADO");
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT3), "REDE 1");
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT2), "ATIVADO");
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT4), "DESATIVADO");
  const int limiares[] = {100, 135, 190, 245};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(j.Valor(Janela::Limiares()[i]), limiares[i]) << "threshold " << i;
  }
  EXPECT_EQ(j.Habilitados(Janela::BotoesHabilitacao()), Janela::BotoesNaLista());
  EXPECT_EQ(j.Habilitados(Janela::Limiares()), Janela::LimiaresNaLista());

  // On the wire: the query, then the pause byte, and nothing before them.
  const std::vector<zqxsim::Quadro> quadros = dispositivo.Quadros();
  ASSERT_GE(quadros.size(), 2u);
  EXPECT_EQ(quadros[0].bytes,
            (std::vector<uint8_t>{0xFF, 0x09, 0x53, 0x83, 0x00, 0x00, 0x00, 0xDF, 0xFE}));
  EXPECT_EQ(quadros[1].bytes, std::vector<uint8_t>{0x5E});
}

TEST_F(Conexao, FlagsDesligadasERedePreferencial2) {
  ASSERT_TRUE(dispositivo.Comando("set flags 2"));
  Janela j(zqxtest::Portas(dispositivo.Porta()));
  ASSERT_TRUE(j.Conecta());
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT1), "DESATIVAD0");
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT3), "REDE 2");
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT2), "DESATIVADO");
}

// Disconnected, the buttons are disabled and the threshold boxes disabled
// and empty: no value in them is a device's.
TEST_F(Conexao, DesconectaDesabilitaOsBotoesEEsvaziaOsLimiares) {
  Janela j(zqxtest::Portas(dispositivo.Porta()));
  ASSERT_TRUE(j.Conecta());
  j.Clica(M::ID_WXBUTTON1);
  EXPECT_EQ(j.Rotulo(M::ID_WXBUTTON1), "CONECTA");
  EXPECT_TRUE(j.Habilitado(M::ID_WXCHOICE1));
  EXPECT_EQ(j.Habilitados(Janela::BotoesHabilitacao()), 0);
  EXPECT_EQ(j.Habilitados(Janela::Limiares()), 0);
  for (int id : Janela::Limiares()) EXPECT_EQ(j.TextoGiro(id), "") << "threshold " << id;
  EXPECT_NE(j.Log().find("[Serial::Desconecta]Desconectando"), std::string::npos);

  // Not connected: the poll queues nothing and nothing reaches the device.
  const size_t antes = dispositivo.Quadros().size();
  j.Tique(M::ID_WXTIMER2);
  PumpFor(500);
  EXPECT_EQ(j.Status(), "Pronto");
  EXPECT_EQ(dispositivo.Quadros().size(), antes);
}

// ---------------------------------------------------------------- model table

TEST_F(Conexao, Hardware0MostraONomeDaTabelaRelidaACadaRegistro) {
  ASSERT_TRUE(dispositivo.Comando("set hw 0"));
  ASSERT_TRUE(dispositivo.Comando("set model 7"));
  EscreveTabela("QCA Onça 1200");
  Janela j(zqxtest::Portas(dispositivo.Porta()));
  ASSERT_TRUE(j.Conecta());
  EXPECT_EQ(j.Texto(M::ID_WXEDIT2), "QCA Onça 1200");

  // The table is read again for the next record: no restart needed.
  EscreveTabela("QCA Onça 1500");
  j.Clica(M::ID_WXBUTTON1);
  ASSERT_TRUE(j.Conecta());
  EXPECT_EQ(j.Texto(M::ID_WXEDIT2), "QCA Onça 1500");
}

TEST_F(Conexao, OutroHardwareMostraOTextoFixoMesmoComTabela) {
  ASSERT_TRUE(dispositivo.Comando("set hw 1"));
  ASSERT_TRUE(dispositivo.Comando("set model 7"));
  EscreveTabela("QCA Onça 1200");
  Janela j(zqxtest::Portas(dispositivo.Porta()));
  ASSERT_TRUE(j.Conecta());
  EXPECT_EQ(j.Texto(M::ID_WXEDIT2), "QUADRO DE COMUTAÇÃO AUTOMÁTICA");
}

TEST_F(Conexao, SemTabelaONomeFicaVazioSemDialogo) {
  ASSERT_TRUE(dispositivo.Comando("set hw 0"));
  ASSERT_TRUE(dispositivo.Comando("set model 7"));
  Janela j(zqxtest::Portas(dispositivo.Porta()));
  ASSERT_TRUE(j.Conecta());
  EXPECT_EQ(j.Texto(M::ID_WXEDIT2), "");
  EXPECT_EQ(j.Texto(M::ID_WXEDIT1), "VERSÃO: 0.14");
}

// ---------------------------------------------------------------- failures

// The adapter pulled out and pushed back (the simulator's hang-up: its port
// closes, the link dangles, and a new port comes behind the same link): the
// window says so at once, shows no readings, keeps the port chosen, and
// reconnects by itself once the port is back, asking the status again.
TEST_F(Conexao, PortaDesconectadaEReconectadaSozinha) {
  // A short name in a folder of the test's own: the warning shows it whole.
  const zqxtest::PastaTemporaria pasta("/tmp");
  ASSERT_FALSE(pasta.Pasta().empty());
  zqxsim::Configuracao cfg = Dispositivo::Padrao();
  cfg.link = (pasta.Pasta() / "porta").string();
  Dispositivo comLink(cfg);
  ASSERT_TRUE(comLink.Iniciado()) << comLink.Erro();
  Janela j(zqxtest::Portas(cfg.link));
  ASSERT_TRUE(j.Conecta());
  ASSERT_TRUE(j.Mede());
  ASSERT_NE(j.Texto(M::ID_WXEDIT6), "");

  const std::string desconectada = "A porta " + cfg.link + " foi desconectada.";
  // New firmware for when it is back: set now, since on a loaded machine the
  // port may be back before the checks below are done.
  ASSERT_TRUE(comLink.Comando("set fw 21"));
  ASSERT_TRUE(comLink.Comando("hangup 3000"));
  ASSERT_TRUE(PumpUntil([&] { return j.Rotulo(M::ID_WXSTATICTEXTAVISO) == desconectada; },
                        kEspera))
      << j.Rotulo(M::ID_WXSTATICTEXTAVISO);
  EXPECT_EQ(j.Texto(M::ID_WXEDIT6), "");
  EXPECT_EQ(j.Status(), "Pronto");
  EXPECT_EQ(j.Habilitados(Janela::BotoesHabilitacao()), 0);
  EXPECT_EQ(j.Rotulo(M::ID_WXBUTTON1), "DESCONECTA");
  EXPECT_EQ(Janela::Utf8(j.Controle<wxChoice>(M::ID_WXCHOICE1)->GetToolTipText()), cfg.link);
  // Nothing goes to the dead port: no write error repeated every 5 s.
  j.Tique(M::ID_WXTIMER2);
  PumpFor(1000);
  EXPECT_EQ(Conta(j.Log(), "Erro ao escrever na porta"), 0);
  EXPECT_EQ(Conta(j.Log(), desconectada), 1);

  // The device is back behind the same link, with new firmware: the window
  // reconnects, asks, and shows it, the warning gone.
  ASSERT_TRUE(PumpUntil([&] { return j.Texto(M::ID_WXEDIT1) == "VERSÃO: 2.21"; }, kEspera))
      << j.Log();
  EXPECT_TRUE(j.EsperaPronto());
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXTAVISO), "");
  EXPECT_EQ(Conta(j.Log(), "A porta " + cfg.link + " voltou: conectada de novo."), 1);
  EXPECT_TRUE(j.Mede());
  EXPECT_NE(j.Texto(M::ID_WXEDIT6), "");
}

// ---------------------------------------------------------------- closing

// The close box and "Arquivo" > "Sair" close the window the same way.
TEST_F(Conexao, FecharComGrupoPendenteLiberaAPorta) {
  const struct {
    const char* caso;
    bool (Janela::*fecha)();
  } modos[] = {{"close box", &Janela::Fecha}, {"Arquivo > Sair", &Janela::Sai}};
  for (const auto& m : modos) {
    SCOPED_TRACE(m.caso);
    std::remove("ZQXLog.txt");
    {
      Janela j(zqxtest::Portas(dispositivo.Porta()));
      ASSERT_TRUE(j.Conecta());
      j.Tique(M::ID_WXTIMER2);
      ASSERT_EQ(j.Status(), "Comunicando...");
      EXPECT_TRUE((j.*m.fecha)()) << "the window is still open";
    }
    // The executor went before the log: its closing lines reached the file.
    const std::string log = LeArquivo("ZQXLog.txt");
    const size_t destruindo = log.rfind("[UpsMaster::~UpsMaster]Destruindo UpsMaster da porta");
    ASSERT_NE(destruindo, std::string::npos);
    EXPECT_NE(log.find("[Serial::Desconecta]Desconectando", destruindo), std::string::npos);
    EXPECT_NE(log.find("[Serial::~Serial]Destruido objeto Serial", destruindo), std::string::npos);
  }
}

}  // namespace
