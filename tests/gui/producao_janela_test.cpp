// The station window for real, under a window manager: "Produção" > "Abrir
// receita..." in the main window, the recipe and the ports chosen in their
// dialogs, one tile per port laid out side by side with nothing clipped, and
// four simulated units run through "Iniciar": each tile ends on its verdict
// (two passed with their numbers, two failed with their reasons), with its
// counts; "Parar" stops the line. A recipe refused says so in a box and
// opens no window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include "ProducaoFrm.h"
#include "Simulador.h"
#include "firmware_dialogos.h"
#include "monitor_janela.h"
#include "arquivos_receita.h"

namespace {

using zqxtest::ExpectArquivo;
using zqxtest::ExpectMensagem;
using zqxtest::Janela;
using zqxtest::kEspera;
using zqxtest::Mensagem;
using zqxtest::PumpUntil;
using P = ProducaoFrm;

// Chooses the ports `portas` among those the dialog offers (the machine's
// own come with them).
class ExpectPortas : public wxExpectModalBase<wxMultiChoiceDialog, ExpectPortas> {
 public:
  explicit ExpectPortas(const wxArrayString& portas) : portas_(portas) {}

 protected:
  // Stands in for the user: the value returned becomes the result of the dialog's ShowModal, and
  // the dialog itself is not shown.
  int OnInvoked(wxMultiChoiceDialog* dialogo) const override {
    wxListBoxBase* lista = nullptr;
    for (wxWindow* filha : dialogo->GetChildren()) {
      // Looked up by base class, so it does not matter whether the toolkit built a plain list or
      // one with check boxes. The first match is kept.
      if (lista == nullptr) lista = dynamic_cast<wxListBoxBase*>(filha);
    }
    EXPECT_NE(lista, nullptr) << "the dialog's list";
    // EXPECT_NE records the failure but goes on, so leave before the null list is used.
    if (lista == nullptr) return wxID_CANCEL;
    wxArrayInt escolhidas;
    for (const wxString& porta : portas_) {
      const int i = lista->FindString(porta, true);
      EXPECT_NE(i, wxNOT_FOUND) << porta << " offered";
      escolhidas.Add(i);
    }
    // Replaces the whole selection, so ports of the machine that the dialog also offers stay out
    // of the run.
    dialogo->SetSelections(escolhidas);
    // GetSelections returns what this call collects from the list. Pressing OK would normally
    // trigger it, but no button is pressed here.
    dialogo->TransferDataFromWindow();
    return wxID_OK;
  }

 private:
  wxArrayString portas_;
};

// Each test starts with a valid recipe and its profile in the working directory and with no
// history file. Units added by Unidade live in `sims` until TearDown stops them, and their ports
// gather in `portas` for the window and the ports dialog.
class JanelaProducao : public ::testing::Test {
 protected:
  void SetUp() override {
    zqxtest::Escreve("linha3.zqxperfil", zqxtest::kPerfilReceita);
    Receita("");
    std::remove("historico.sqlite");
    // Set before a test builds its window, and removed in TearDown so that later tests do not
    // inherit it.
    setenv("ZQX_HISTORICO", "historico.sqlite", 1);
  }
  void TearDown() override {
    unsetenv("ZQX_HISTORICO");
    for (auto& sim : sims) sim->Para();
  }

  void Receita(const std::string& extra) {
    std::ofstream("linha3.zqxreceita")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<zqxreceita versao=\"1\" nome=\"Linha 3 - modelo 5\">\n"
           " <perfil arquivo=\"linha3.zqxperfil\"/>\n"
           " <numeroSerie prefixo=\"L3A\" digitos=\"11\"/>\n"
           " <aceite medida=\"rede1-tensao\" min=\"200\" max=\"240\"/>\n"
        << extra << "</zqxreceita>\n";
  }

  // The reference stays good when more units are added: the vector moves its pointers, not the
  // simulators.
  zqxsim::Simulador& Unidade() {
    zqxsim::Configuracao cfg;
    // No noise, so that the reading quoted in a verdict can be compared exactly.
    cfg.ruido = 0;
    cfg.dispositivo.modelo = 5;
    cfg.dispositivo.hardware = 2;
    sims.push_back(std::make_unique<zqxsim::Simulador>(cfg));
    std::string erro;
    // ASSERT_EQ cannot be used in a function that returns a value, so a failed start is recorded
    // and the test goes on.
    EXPECT_EQ(sims.back()->Inicia(&erro), zqxsim::Simulador::kOk) << erro;
    // The order of the calls matters: the tests take tile i to be the unit added i-th, counting
    // from 0.
    portas.Add(wxString::FromUTF8(sims.back()->Porta()));
    return *sims.back();
  }

  static std::string Caminho() {
    return (std::filesystem::current_path() / "linha3.zqxreceita").u8string();
  }
  // Returns the open station window or null. Destroy on a top-level window is deferred, so one
  // already closed may still be listed and is passed over.
  static ProducaoFrm* Estacao() {
    for (wxWindow* janela : wxTopLevelWindows) {
      ProducaoFrm* p = dynamic_cast<ProducaoFrm*>(janela);
      if (p != nullptr && !wxTheApp->IsScheduledForDestruction(p)) return p;
    }
    return nullptr;
  }
  static std::string Texto(ProducaoFrm* frm, int id) {
    return wxWindow::FindWindowById(id, frm)->GetLabel().utf8_string();
  }
  static std::string Estado(ProducaoFrm* frm, int posto) {
    // Every tile has the same set of controls, with ids PASSO_IDS apart: tile 2's state is
    // ID_ESTADO_POSTO + 2 * PASSO_IDS.
    return Texto(frm, P::ID_ESTADO_POSTO + P::PASSO_IDS * posto);
  }
  static std::string Detalhe(ProducaoFrm* frm, int posto) {
    // The line may be wrapped to the tile's width: read it as one line.
    std::string d = Texto(frm, P::ID_DETALHE_POSTO + P::PASSO_IDS * posto);
    for (char& c : d) c = c == '\n' ? ' ' : c;
    return d;
  }

  wxArrayString portas;
  std::vector<std::unique_ptr<zqxsim::Simulador>> sims;
};

TEST_F(JanelaProducao, QuatroUnidadesNosTiles) {
  Unidade();                                                    // passes
  // The command takes tenths: 1500 is read as 150, below the recipe's minimum of 200.
  ASSERT_EQ(Unidade().Comando("set v1 1500"), 0);               // readings outside the limits
  ASSERT_EQ(Unidade().Comando("stuck under120 on"), 0);         // the profile refused
  Unidade();                                                    // passes
  Janela j(portas);
  wxString filtro, titulo;
  wxTEST_DIALOG(j.Menu(MonitorFrm::ID_MNU_RECEITA),
                ExpectArquivo(Caminho(), wxID_OK, {}, &filtro, &titulo),
                ExpectPortas(portas));
  EXPECT_EQ(titulo.utf8_string(), "Abrir receita de produção");
  EXPECT_EQ(filtro, "*.zqxreceita");
  ProducaoFrm* frm = Estacao();
  ASSERT_NE(frm, nullptr);
  EXPECT_EQ(Texto(frm, P::ID_TEXTO_RECEITA), "Linha 3 - modelo 5");
  EXPECT_EQ(Texto(frm, P::ID_TEXTO_HASH), "SHA-256 " + frm->Painel().Receita().Proprio().sha256);

  // Lets the window manager place and size the window before screen rectangles are compared.
  zqxtest::PumpFor(200);
  // Four tiles in a row, none over another, each state shown whole.
  std::vector<wxRect> tiles;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Estado(frm, i), "Parado") << i;
    wxWindow* estado = wxWindow::FindWindowById(P::ID_ESTADO_POSTO + P::PASSO_IDS * i, frm);
    tiles.push_back(estado->GetParent()->GetScreenRect());
    // Measured with the control's own font, so the check follows the font and scale of the screen
    // it runs on.
    const int texto = estado->GetTextExtent(wxString::FromUTF8("Gravando número de série")).x;
    EXPECT_LE(texto, estado->GetSize().x) << "the longest state fits tile " << i;
    EXPECT_TRUE(frm->GetScreenRect().Contains(tiles.back())) << i;
  }
  for (int i = 1; i < 4; ++i) {
    EXPECT_FALSE(tiles[i].Intersects(tiles[i - 1])) << i;
    // An equal top edge means a single row; a tile wrapped to a second row would have a larger y.
    EXPECT_EQ(tiles[i].y, tiles[0].y) << i << ": " << tiles[i].x << "," << tiles[i].y << " "
                                      << tiles[i].width << "x" << tiles[i].height << " in "
                                      << frm->GetScreenRect().width;
  }
  wxButton* iniciar = dynamic_cast<wxButton*>(wxWindow::FindWindowById(P::ID_BOTAO_INICIAR, frm));
  wxButton* parar = dynamic_cast<wxButton*>(wxWindow::FindWindowById(P::ID_BOTAO_PARAR, frm));
  ASSERT_NE(iniciar, nullptr);
  ASSERT_NE(parar, nullptr);
  EXPECT_TRUE(iniciar->IsEnabled());
  EXPECT_FALSE(parar->IsEnabled());

  wxCommandEvent clique(wxEVT_BUTTON, P::ID_BOTAO_INICIAR);
  clique.SetEventObject(iniciar);
  // The handler runs inside this call, so the buttons can be checked right after it without
  // pumping events.
  iniciar->GetEventHandler()->ProcessEvent(clique);
  EXPECT_FALSE(iniciar->IsEnabled());
  EXPECT_TRUE(parar->IsEnabled());
  // Either verdict ends the wait, so a unit judged wrongly fails at its own check below and not as
  // a timeout. Each comparison adds 0 or 1 to the count.
  const auto julgados = [&] {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += Estado(frm, i) == "Aprovado" || Estado(frm, i) == "Reprovado";
    return n == 4;
  };
  ASSERT_TRUE(PumpUntil(julgados, 3 * kEspera))
      << Estado(frm, 0) << " / " << Estado(frm, 1) << " / " << Estado(frm, 2) << " / "
      << Estado(frm, 3);
  EXPECT_EQ(Estado(frm, 0), "Aprovado");
  EXPECT_EQ(Estado(frm, 3), "Aprovado");
  // The numbers in the order the units asked: each once, from the sequence.
  const std::string a = Detalhe(frm, 0), b = Detalhe(frm, 3);
  // Units 0 and 3 run side by side, so either may ask first. That they hold 1 and 2 also shows
  // that the two failed units used up no number. The prefix is followed by 11 digits, as the
  // recipe sets.
  EXPECT_TRUE((a == "L3A00000000001" && b == "L3A00000000002") ||
              (a == "L3A00000000002" && b == "L3A00000000001"))
      << a << " " << b;
  EXPECT_EQ(Estado(frm, 1), "Reprovado");
  EXPECT_EQ(Detalhe(frm, 1), "limites: rede1-tensao = 150 fora de 200 a 240 (linha 5 da receita)");
  EXPECT_EQ(Estado(frm, 2), "Reprovado");
  // rfind from position 0 matches only at the start, so whatever follows the refused setting is
  // left open.
  EXPECT_EQ(Detalhe(frm, 2).rfind("perfil: o dispositivo não aceitou SUBTENSÃO EM 120V = 95", 0),
            0u)
      << Detalhe(frm, 2);
  EXPECT_EQ(Texto(frm, P::ID_CONTAGEM_POSTO), "Aprovados: 1   Reprovados: 0");
  EXPECT_EQ(Texto(frm, P::ID_CONTAGEM_POSTO + P::PASSO_IDS), "Aprovados: 0   Reprovados: 1");

  wxCommandEvent para(wxEVT_BUTTON, P::ID_BOTAO_PARAR);
  para.SetEventObject(parar);
  parar->GetEventHandler()->ProcessEvent(para);
  // Stopping is not immediate: "Iniciar" comes back only once the line has stopped, so pump events
  // until then.
  ASSERT_TRUE(PumpUntil([&] { return iniciar->IsEnabled(); }, kEspera));
  EXPECT_FALSE(parar->IsEnabled());
  EXPECT_EQ(Estado(frm, 0), "Aprovado") << "the verdict stays";
  EXPECT_TRUE(j.Fecha());
}

TEST_F(JanelaProducao, ReceitaRecusadaNaoAbreJanela) {
  Unidade();
  Receita(" <aceite medida=\"rede9-tensao\" min=\"1\" max=\"2\"/>\n");
  Janela j(portas);
  std::vector<Mensagem> caixas;
  // No ports dialog is expected: the recipe has to be refused before ports are asked for, and an
  // extra dialog would fail the test.
  wxTEST_DIALOG(j.Menu(MonitorFrm::ID_MNU_RECEITA), ExpectArquivo(Caminho()),
                ExpectMensagem(&caixas));
  ASSERT_EQ(caixas.size(), 1u);
  EXPECT_EQ(caixas[0].titulo, "Linha de produção");
  EXPECT_NE(caixas[0].texto.find("linha 6: medida desconhecida \"rede9-tensao\""),
            std::string::npos)
      << caixas[0].texto;
  EXPECT_EQ(Estacao(), nullptr);
  // The refusal must also leave the unit untouched, so its simulator has received no frames.
  EXPECT_TRUE(sims[0]->Quadros().empty()) << "nothing was sent";
}

}  // namespace
