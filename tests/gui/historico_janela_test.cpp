// The window's actions in the station's history, against the simulated
// device: the connection with its status read (answered, and not answered),
// a setting taken, one refused, one not answered and a calibration, each as zqx records it, and the menu's list of the connected device's actions, newest
// first. The history is the test's own per-user file.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/testing.h>

#include "Historico.h"
#include "HistoricoDlg.h"
#include "SaidaHistorico.h"
#include "TextoJson.h"
#include "processo_zqx.h"
#include "ajustes_janela.h"
#include "dispositivo_simulado.h"
#include "historico_lido.h"
#include "monitor_janela.h"

namespace {

using zqxtest::Janela;
using zqxtest::kEspera;
using zqxtest::kEsperaFalha;
using zqxtest::PumpUntil;
using M = MonitorFrm;
using A = AcoesAjuste;

const char* const kSerie = "SN00000000007777";
// The settings the window sends, then zqx: one the device takes, one it
// does not (below its threshold's floor), one it does not answer, as `zqx
// set` names them.
const char* const kTomado[] = {"sobretensao-120", "135"};
const char* const kRecusado[] = {"subtensao-120", "50"};
const char* const kSemResposta[] = {"subtensao-220", "190"};
// A calibration, confirmed by the next measurement.
const char* const kCalibrado[] = {"calibra-entrada-1", "127.3"};

// The history list the menu opens: its rows, then closed.
class ExpectHistorico : public wxExpectModalBase<HistoricoDlg, ExpectHistorico> {
 public:
  // The rows in `*linhas`; the header's text and whether every cell fits its
  // column, in `*cabecalho` and `*inteiras` when not null.
  explicit ExpectHistorico(std::vector<std::vector<std::string>>* linhas,
                           std::string* cabecalho = nullptr, bool* inteiras = nullptr)
      : linhas_(linhas), cabecalho_(cabecalho), inteiras_(inteiras) {}

 protected:
  int OnInvoked(HistoricoDlg* dialogo) const override {
    *linhas_ = dialogo->Linhas();
    if (cabecalho_) *cabecalho_ = dialogo->Cabecalho().utf8_string();
    if (inteiras_) *inteiras_ = dialogo->CelulasInteiras();
    return wxID_OK;
  }

 private:
  std::vector<std::vector<std::string>>* linhas_;
  std::string* cabecalho_;
  bool* inteiras_;
};

TEST(HistoricoJanela, CadaAcaoDaJanelaNoHistorico) {
  std::remove(Historico::ArquivoPadrao().c_str());
  zqxsim::Configuracao cfg = zqxtest::Dispositivo::Padrao();
  cfg.dispositivo.DefineSerie(kSerie);
  zqxtest::Dispositivo d(cfg);
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  {
    Janela j(zqxtest::Portas(d.Porta()));
    ASSERT_TRUE(j.Conecta());
    const ControlesAjuste::Linha& sobretensao = ControlesAjuste::Da(A::SOBRETENSAO_120);
    ASSERT_STREQ(A::Da(A::SOBRETENSAO_120).nome, kTomado[0]);
    zqxtest::Gira(sobretensao.controle, 135)(j);
    j.Clica(sobretensao.botao);
    ASSERT_TRUE(j.EsperaPronto());
    // One the device does not take.
    const ControlesAjuste::Linha& subtensao = ControlesAjuste::Da(A::SUBTENSAO_120);
    ASSERT_STREQ(A::Da(A::SUBTENSAO_120).nome, kRecusado[0]);
    zqxtest::Gira(subtensao.controle, 50)(j);
    j.Clica(subtensao.botao);
    ASSERT_TRUE(j.EsperaPronto());
    // As one line: the warning wraps at blanks.
    std::string recusa = j.Rotulo(M::ID_WXSTATICTEXTAVISO);
    for (char& c : recusa) {
      if (c == '\n') c = ' ';
    }
    ASSERT_EQ(recusa.rfind("O dispositivo não aceitou SUBTENSÃO EM 120V = 50: mantém ", 0), 0u)
        << recusa;
    ASSERT_EQ(recusa.back(), '.');
    // Written after the step that ended each.
    ASSERT_TRUE(PumpUntil([] { return zqxtest::HistoricoLido().size() == 3; }, kEspera));

    std::vector<std::vector<std::string>> linhas;
    std::string cabecalho;
    bool inteiras = false;
    wxTEST_DIALOG(j.Menu(M::ID_MNU_HISTORICO), ExpectHistorico(&linhas, &cabecalho, &inteiras));
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(cabecalho,
              "Número de série " + std::string(kSerie) + ": 3 ações, as mais novas primeiro.");
    EXPECT_TRUE(inteiras) << "a cell cut with an ellipsis";
    const struct {
      const char* comando;
      const char* pedido;
      std::string resultado;
    } esperadas[] = {// The warning's words, in the sentence zqx writes for them.
                     {"set", "ajuste=subtensao-120 valor=50",
                      "falha 1: o" + recusa.substr(1, recusa.size() - 2)},
                     {"set", "ajuste=sobretensao-120 valor=135", "ok"},
                     {"status", "medicoes=false", "ok"}};
    for (size_t i = 0; i < linhas.size(); ++i) {
      SCOPED_TRACE(esperadas[i].pedido);
      ASSERT_EQ(linhas[i].size(), 8u);
      EXPECT_EQ(linhas[i][2], "zqx-monitor");
      EXPECT_EQ(linhas[i][3], esperadas[i].comando);
      EXPECT_EQ(linhas[i][4], kSerie);
      EXPECT_EQ(linhas[i][5], esperadas[i].pedido);
      EXPECT_EQ(linhas[i][6], esperadas[i].resultado);
    }

    // One the device carries out but does not answer: the warning says it may
    // not have been taken, the row in zqx's words for it.
    ASSERT_TRUE(d.Comando("mute-settings on"));
    const ControlesAjuste::Linha& subtensao220 = ControlesAjuste::Da(A::SUBTENSAO_220);
    ASSERT_STREQ(A::Da(A::SUBTENSAO_220).nome, kSemResposta[0]);
    zqxtest::Gira(subtensao220.controle, 190)(j);
    j.Clica(subtensao220.botao);
    ASSERT_TRUE(PumpUntil([] { return zqxtest::HistoricoLido().size() == 4; }, kEsperaFalha));
    std::string semResposta = j.Rotulo(M::ID_WXSTATICTEXTAVISO);
    for (char& c : semResposta) {
      if (c == '\n') c = ' ';
    }
    EXPECT_EQ(semResposta,
              "O dispositivo não respondeu a SUBTENSÃO EM 220V = 190: o valor pode não ter sido "
              "aceito.");
    EXPECT_EQ(zqxtest::HistoricoLido()[3].mensagem,
              "o" + semResposta.substr(1, semResposta.size() - 2));
    ASSERT_TRUE(d.Comando("mute-settings off"));

    // A calibration is done only once the input reads the voltage sent.
    const ControlesAjuste::Linha& calibra = ControlesAjuste::Da(A::CALIBRA_ENTRADA_1);
    ASSERT_STREQ(A::Da(A::CALIBRA_ENTRADA_1).nome, kCalibrado[0]);
    zqxtest::Digita(M::ID_WXEDIT5, kCalibrado[1])(j);
    zqxtest::Dispara(j, calibra.botao, zqxtest::Evento(calibra.disparo));
    ASSERT_TRUE(j.EsperaPronto());
    // The reading that confirms it (the 5 s poll may already have brought it).
    ASSERT_TRUE(j.Mede());
    ASSERT_TRUE(PumpUntil([] { return zqxtest::HistoricoLido().size() == 5; }, kEspera));
  }
  const std::vector<AcaoHistorico> antes = zqxtest::HistoricoLido();
  ASSERT_EQ(antes.size(), 5u);
  EXPECT_EQ(antes[0].porta, d.Porta());
  EXPECT_EQ(antes[0].confirmado["numeroSerie"], kSerie) << "the status report, as zqx keeps it";

  // The same settings by zqx on the same device: each row as the window's,
  // field for field but the start, the duration and the program, and the
  // same line in zqx historico and the window's list.
  for (const char* const* ajuste : {kTomado, kRecusado, kSemResposta, kCalibrado}) {
    ASSERT_TRUE(d.Comando(ajuste == kSemResposta ? "mute-settings on" : "mute-settings off"));
    zqxtest::ProcessoZqx zqx({"set", d.Porta(), ajuste[0], ajuste[1]});
    const zqxtest::Execucao r = zqx.Termina(60000);
    EXPECT_EQ(r.codigo, ajuste == kTomado || ajuste == kCalibrado ? 0 : 1) << r.erro;
  }
  ASSERT_TRUE(d.Comando("mute-settings off"));
  const std::vector<AcaoHistorico> todas = zqxtest::HistoricoLido();
  ASSERT_EQ(todas.size(), 9u);
  for (size_t i = 1; i <= 4; ++i) {
    const AcaoHistorico& janela = todas[i];
    const AcaoHistorico& zqx = todas[i + 4];
    SCOPED_TRACE(TextoJson::De(janela.pedido));
    EXPECT_EQ(janela.programa, "zqx-monitor");
    EXPECT_EQ(zqx.programa, "zqx");
    nlohmann::ordered_json j = janela.Objeto(), z = zqx.Objeto();
    for (const char* campo : {"id", "inicio", "duracaoMs", "programa"}) {
      j.erase(campo);
      z.erase(campo);
    }
    EXPECT_EQ(TextoJson::De(j), TextoJson::De(z));
    std::vector<std::string> campos = SaidaHistorico::Campos(janela);
    std::vector<std::string> camposZqx = SaidaHistorico::Campos(zqx);
    campos.erase(campos.begin() + 2);  // the program
    camposZqx.erase(camposZqx.begin() + 2);
    EXPECT_EQ(std::vector<std::string>(campos.begin() + 1, campos.end()),
              std::vector<std::string>(camposZqx.begin() + 1, camposZqx.end()));
  }
  EXPECT_EQ(todas[1].confirmado, nlohmann::ordered_json({{"valor", "135"}}))
      << "the value the device confirmed holding";
  EXPECT_TRUE(todas[2].confirmado.is_null()) << "nothing confirmed for a value not taken";
  EXPECT_EQ(todas[4].confirmado, nlohmann::ordered_json({{"valor", "127.3 V"}}))
      << "the reading that confirmed the calibration";

  // A device that does not answer: the connection's action fails with the
  // window's warning.
  ASSERT_TRUE(d.Comando("silent on"));
  {
    Janela j(zqxtest::Portas(d.Porta()));
    j.Clica(M::ID_WXBUTTON1);
    ASSERT_TRUE(PumpUntil([] { return zqxtest::HistoricoLido().size() == 10; }, kEsperaFalha));
  }
  const AcaoHistorico falha = zqxtest::HistoricoLido()[9];
  EXPECT_EQ(falha.comando, "status");
  EXPECT_EQ(falha.codigo, 1);
  EXPECT_EQ(falha.mensagem.rfind("O dispositivo não respondeu", 0), 0u) << falha.mensagem;
  EXPECT_TRUE(falha.antes.Vazia());
}

}  // namespace
