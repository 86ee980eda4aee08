// "Arquivo" > "Salvar" and "Carregar" on the real window against simulated
// devices: a configuration saved from one device and applied to another, the
// changes confirmed and summed up, each setting a row of the history. A
// profile refused, or with nothing to change: tests/unit/painel_monitor_test.cpp.
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/testing.h>

#include "Historico.h"
#include "dispositivo_simulado.h"
#include "firmware_dialogos.h"
#include "historico_lido.h"
#include "monitor_janela.h"

namespace {

using zqxtest::ExpectArquivo;
using zqxtest::ExpectMensagem;
using zqxtest::Janela;
using zqxtest::kEspera;
using zqxtest::Mensagem;
using zqxtest::PumpUntil;
using M = MonitorFrm;
using A = AcoesAjuste;

// The chooser is given an absolute path, and the confirmation box later shows the same text, so
// both have to come from here.
std::string Caminho(const std::string& nome) { return wxGetCwd().utf8_string() + "/" + nome; }

// A device other than the simulator's own: software mode and REDE 2 on, other
// thresholds.
zqxsim::Configuracao Origem() {
  zqxsim::Configuracao cfg = zqxtest::Dispositivo::Padrao();
  cfg.dispositivo.flags = 0x06;
  // In order: under and over voltage at 120V, then under and over voltage at 220V. Each differs
  // from the simulator's default (100, 135, 190, 245), so that loading the profile has all four to
  // change.
  cfg.dispositivo.limiares = {95, 130, 180, 240};
  return cfg;
}

TEST(PerfilJanela, SalvarEmUmAparelhoECarregarEmOutro) {
  // The test counts history rows and finds them by position, so rows left by an earlier run would
  // break it.
  std::remove(Historico::ArquivoPadrao().c_str());
  const std::string arquivo = Caminho("bancada.zqxperfil");
  // GTK's chooser takes only a path that exists: "Salvar" replaces it.
  std::ofstream(arquivo) << "";
  // Both devices are declared outside the window blocks: each window opens and closes on its own
  // port, and `destino` is still there to be read at the end.
  zqxtest::Dispositivo origem(Origem());
  zqxtest::Dispositivo destino;
  ASSERT_TRUE(origem.Iniciado()) << origem.Erro();
  ASSERT_TRUE(destino.Iniciado()) << destino.Erro();
  {
    Janela j(zqxtest::Portas(origem.Porta()));
    std::vector<Mensagem> semAparelho;
    // Before connecting, the only dialog expected is the message. A file chooser opening here
    // would not match the expectation and would fail the test.
    wxTEST_DIALOG(j.Menu(M::ID_MNU_SALVAR), ExpectMensagem(&semAparelho));
    ASSERT_EQ(semAparelho.size(), 1u);
    EXPECT_EQ(semAparelho[0].texto,
              "Conecte o Nobreak: o perfil é o dos ajustes do aparelho conectado.");
    ASSERT_TRUE(j.Conecta());
    wxString filtro, titulo;
    wxTEST_DIALOG(j.Menu(M::ID_MNU_SALVAR),
                  ExpectArquivo(arquivo, wxID_OK, {}, &filtro, &titulo));
    EXPECT_EQ(titulo, "Salvar perfil de ajustes");
    EXPECT_EQ(filtro, "*.zqxperfil");
  }
  {
    Janela j(zqxtest::Portas(destino.Porta()));
    ASSERT_TRUE(j.Conecta());
    std::vector<Mensagem> caixas;
    wxString titulo;
    // The expectations are met in order: the chooser, the confirmation answered with Yes, the
    // summary. They hold only while this block runs, so the wait for the second box has to be
    // inside it; after the macro nothing would answer the summary.
    wxTEST_DIALOG(
        {
          j.Menu(M::ID_MNU_CARREGAR);
          PumpUntil([&] { return caixas.size() == 2; }, kEspera);
        },
        ExpectArquivo(arquivo, wxID_OK, {}, nullptr, &titulo),
        ExpectMensagem(&caixas, {}, wxID_YES), ExpectMensagem(&caixas));
    EXPECT_EQ(titulo, "Escolher perfil de ajustes");
    ASSERT_EQ(caixas.size(), 2u);
    EXPECT_EQ(caixas[0].texto,
              "O perfil " + arquivo +
                  " muda estes ajustes do aparelho conectado (ajuste: agora → novo):\n\n"
                  "MODO SOFTWARE: DESATIVAD0 → ATIVAR\n"
                  "REDE PREFERENCIAL: REDE 1 → REDE 2\n"
                  "SUBTENSÃO EM 120V: 100 → 95\n"
                  "SOBRETENSÃO EM 120V: 135 → 130\n"
                  "SUBTENSÃO EM 220V: 190 → 180\n"
                  "SOBRETENSÃO EM 220V: 245 → 240\n"
                  "\nAplicar, um de cada vez?");
    EXPECT_EQ(caixas[1].texto,
              "Aplicados:\n"
              "  MODO SOFTWARE: ATIVADO\n"
              "  REDE PREFERENCIAL: REDE 2\n"
              "  SUBTENSÃO EM 120V: 95\n"
              "  SOBRETENSÃO EM 120V: 130\n"
              "  SUBTENSÃO EM 220V: 180\n"
              "  SOBRETENSÃO EM 220V: 240\n");
    EXPECT_EQ(j.Valor(ControlesAjuste::Da(A::SOBRETENSAO_220).mostrador), 240) << "the window shows it";
    // The connection, then one setting row each, written after its step.
    ASSERT_TRUE(PumpUntil([] { return zqxtest::HistoricoLido().size() == 8; }, kEspera));
  }
  // Read from the simulator itself, after the window has closed, so this checks what reached the
  // device and not what the screen showed.
  const zqxsim::EstadoDispositivo d = destino.Sim().Ajustes();
  // Only the low three bits are compared; the others are left out of the check.
  EXPECT_EQ(d.flags & 0x07, 0x06);
  EXPECT_EQ(std::vector<int>(d.limiares.begin(), d.limiares.begin() + 4),
            (std::vector<int>{95, 130, 180, 240}));

  const std::vector<AcaoHistorico> acoes = zqxtest::HistoricoLido();
  // The names stored in the history, in the order in which the changes were listed and applied.
  const char* const ajustes[] = {"modo-software",   "rede-preferencial", "subtensao-120",
                                 "sobretensao-120", "subtensao-220",     "sobretensao-220"};
  for (size_t i = 0; i < std::size(ajustes); ++i) {
    // The first two of the eight rows come before the settings, so setting 0 is row 2 and setting
    // 5 is row 7, the last. The wait for exactly eight rows above keeps this index in range.
    const AcaoHistorico& a = acoes[2 + i];
    SCOPED_TRACE(ajustes[i]);
    EXPECT_EQ(a.comando, "set");
    EXPECT_EQ(a.porta, destino.Porta());
    EXPECT_EQ(a.pedido["ajuste"], ajustes[i]);
    EXPECT_EQ(a.codigo, 0);
  }
}

}  // namespace
