// The window's log: the line each start of the program writes, and the log
// box and "ZQXLog.txt" holding the same text in the same order, the file up to
// date when a tick's pass ends, against the simulated device.
#include <cstdio>
#include <ctime>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "Versao.h"
#include "file_util.h"
#include "Log.h"
#include "dispositivo_simulado.h"
#include "monitor_janela.h"

namespace {

using zqxtest::Dispositivo;
using zqxtest::Janela;
using zqxtest::LeArquivo;
using M = MonitorFrm;

const char* const kArquivo = "ZQXLog.txt";
const std::string kInicio =
    std::string("[MonitorFrm]Monitor ZQX iniciado, versão ") + ZQX_VERSAO;

class LogDaJanela : public ::testing::Test {
 protected:
  void SetUp() override { std::remove(kArquivo); }
  void TearDown() override { EXPECT_EQ(dialogos.Quantos(), 0) << "a dialog was shown"; }

  zqxtest::ContaDialogos dialogos;
};

// The calendar stamps of every second from `antes` to `depois`.
bool CarimboEntre(const std::string& carimbo, time_t antes, time_t depois) {
  for (time_t t = antes; t <= depois; ++t) {
    if (Log::CarimboCalendario(t).ToStdString() == carimbo) return true;
  }
  return false;
}

// Each start writes one calendar-stamped line with the version, first in its
// session, in the file and the box; the sessions stay in the file in order.
TEST_F(LogDaJanela, CadaInicioEscreveAVersaoComCarimboDeCalendario) {
  const std::regex linha("\\n([ \\d]\\d/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{1,2}:\\d{1,2}) - " +
                         std::regex_replace(kInicio, std::regex(R"([.\[\]])"), R"(\$&)"));
  for (int sessao = 1; sessao <= 2; ++sessao) {
    const time_t antes = time(nullptr);
    Janela j;
    const time_t depois = time(nullptr);
    std::smatch m;
    const std::string caixa = j.Log();
    ASSERT_TRUE(std::regex_search(caixa, m, linha)) << caixa;
    EXPECT_EQ(m.position(0), 0) << "the start line comes first: " << caixa;
    EXPECT_TRUE(CarimboEntre(m[1], antes, depois)) << m[1];
    const std::string arquivo = LeArquivo(kArquivo);
    EXPECT_EQ(zqxtest::Conta(arquivo, kInicio), sessao) << arquivo;
    EXPECT_EQ(arquivo.substr(arquivo.size() - caixa.size()), caixa);
  }
}

// What a tick wrote is in the file when the tick's pass ends, and in the box
// within the box's interval, the same text.
TEST_F(LogDaJanela, ArquivoEmDiaAoFimDoPassoECaixaLogoDepois) {
  Janela j;
  ASSERT_NE(LogMaster, nullptr);
  *LogMaster << '\r' << "[Teste]antes do tique" << ' ' << 94;
  j.Tique(M::ID_WXTIMER1);
  wxTheApp->ProcessPendingEvents();
  const std::string fim = "[Teste]antes do tique 94";
  const std::string arquivo = LeArquivo(kArquivo);
  ASSERT_GE(arquivo.size(), fim.size());
  EXPECT_EQ(arquivo.substr(arquivo.size() - fim.size()), fim) << arquivo;
  // The box ends as the file does once it has caught up.
  const auto emDia = [&] {
    const std::string caixa = j.Texto(M::ID_WXMEMO1);
    return caixa.size() >= fim.size() && caixa.size() <= arquivo.size() &&
           arquivo.compare(arquivo.size() - caixa.size(), caixa.size(), caixa) == 0;
  };
  EXPECT_TRUE(zqxtest::PumpUntil(emDia, 2000)) << j.Texto(M::ID_WXMEMO1);
}

// A connection and polls, bytes trailing their lines tick by tick: the box
// shows exactly what the file holds for the session, in the same order.
TEST_F(LogDaJanela, CaixaMostraOQueOArquivoGuarda) {
  Dispositivo d;
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  ASSERT_TRUE(j.Conecta());
  ASSERT_TRUE(j.Mede());
  ASSERT_TRUE(j.Mede());
  const std::string caixa = j.Log();
  // Two polls of three requests each, every reply's bytes trailing its line.
  EXPECT_GE(zqxtest::Conta(caixa, "[Serial::Write]Enviando 8 bytes"), 6) << caixa;
  const std::string arquivo = LeArquivo(kArquivo);
  ASSERT_GE(arquivo.size(), caixa.size());
  EXPECT_EQ(arquivo.substr(arquivo.size() - caixa.size()), caixa);
}

}  // namespace
