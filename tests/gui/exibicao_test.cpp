// Display writes that touch a control only when what it shows changes: the
// helpers one by one, and the measurement poll that rewrites the window with
// the same readings every 5 s.
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Exibicao.h"
#include "dispositivo_simulado.h"
#include "monitor_janela.h"

namespace {

using zqxtest::Dispositivo;
using zqxtest::Janela;
using M = MonitorFrm;

// Holds one control of each kind the helpers write to, plus a count of text events for each text
// box. The count is what tells a skipped write from one that set the same text again, since the
// contents look alike in both cases.
class Helpers : public ::testing::Test {
 protected:
  void SetUp() override {
    janela_ = new wxFrame(nullptr, wxID_ANY, "exibicao");
    caixa_ = new wxTextCtrl(janela_, wxID_ANY, wxString::FromUTF8("Tensão: 220.1 V"));
    multilinha_ = new wxTextCtrl(janela_, wxID_ANY, "QUADRO", wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_READONLY);
    rotulo_ = new wxStaticText(janela_, wxID_ANY, "---");
    botao_ = new wxButton(janela_, wxID_ANY, "CONECTA");
    // Bound once the boxes already hold their first text, so anything raised while they were
    // created is not counted. A box with no entry in the map yet reads as 0.
    for (wxTextCtrl* c : {caixa_, multilinha_}) {
      c->Bind(wxEVT_TEXT, [this, c](wxCommandEvent&) { ++eventos_[c]; });
    }
  }
  void TearDown() override {
    // Destroying a top-level window only queues its deletion; the pump gives the event loop time
    // to carry it out before the next test builds its own frame.
    janela_->Destroy();
    zqxtest::PumpFor(20);
  }

  wxFrame* janela_ = nullptr;
  wxTextCtrl* caixa_ = nullptr;
  wxTextCtrl* multilinha_ = nullptr;
  wxStaticText* rotulo_ = nullptr;
  wxButton* botao_ = nullptr;
  std::map<wxTextCtrl*, int> eventos_;
};

TEST_F(Helpers, TextoSoQuandoMuda) {
  const struct {
    const char* nome;
    wxTextCtrl* caixa;
    const char* igual;
    const char* outro;
  } casos[] = {
      {"single line", caixa_, "Tensão: 220.1 V", "Tensão: 127.3 V"},
      {"multi-line", multilinha_, "QUADRO", "QUADRO DE COMUTAÇÃO AUTOMÁTICA"},
  };
  // The order within a row matters: the equal text has to come first, while the box still holds
  // what SetUp gave it. The final count of 1 covers both calls.
  for (const auto& c : casos) {
    wxTextCtrl* caixa = c.caixa;
    EXPECT_FALSE(Exibicao::Texto(caixa, wxString::FromUTF8(c.igual))) << c.nome;
    EXPECT_EQ(eventos_[caixa], 0) << c.nome << ": the same text is not set again";
    EXPECT_TRUE(Exibicao::Texto(caixa, wxString::FromUTF8(c.outro))) << c.nome;
    EXPECT_EQ(caixa->GetValue().utf8_string(), c.outro) << c.nome;
    EXPECT_EQ(eventos_[caixa], 1) << c.nome << ": a new text is set as SetValue sets it";
  }
}

TEST_F(Helpers, RotuloSoQuandoMuda) {
  const struct {
    const char* nome;
    wxControl* controle;
    const char* igual;
    const char* outro;
  } casos[] = {
      {"label", rotulo_, "---", "DESLIG. POR CURTO-CIRCUITO"},
      {"button", botao_, "CONECTA", "DESCONECTA"},
  };
  for (const auto& c : casos) {
    // No event is counted for labels, so the return value is the evidence that nothing was
    // written; GetLabel would read the same either way.
    EXPECT_FALSE(Exibicao::Rotulo(c.controle, c.igual)) << c.nome;
    EXPECT_EQ(c.controle->GetLabel(), c.igual) << c.nome;
    EXPECT_TRUE(Exibicao::Rotulo(c.controle, c.outro)) << c.nome;
    EXPECT_EQ(c.controle->GetLabel(), c.outro) << c.nome;
  }
}

TEST_F(Helpers, CoresSoQuandoMudam) {
  // Read before the loop, which leaves the background blue, because this is the colour
  // wxNullColour has to bring back.
  const wxColour padrao = rotulo_->GetBackgroundColour();
  const struct {
    const char* nome;
    std::function<bool(const wxColour&)> define;
    std::function<wxColour()> le;
  } casos[] = {
      {"text colour", [&](const wxColour& c) { return Exibicao::CorDoTexto(rotulo_, c); },
       [&] { return rotulo_->GetForegroundColour(); }},
      {"background", [&](const wxColour& c) { return Exibicao::Fundo(rotulo_, c); },
       [&] { return rotulo_->GetBackgroundColour(); }},
  };
  for (const auto& c : casos) {
    EXPECT_TRUE(c.define(wxColour(wxT("RED")))) << c.nome;
    EXPECT_EQ(c.le(), wxColour(wxT("RED"))) << c.nome;
    // Red a second time is no change, while blue right after it is: the comparison is with the
    // colour the control has now.
    EXPECT_FALSE(c.define(wxColour(wxT("RED")))) << c.nome;
    EXPECT_TRUE(c.define(wxColour(wxT("BLUE")))) << c.nome;
    EXPECT_EQ(c.le(), wxColour(wxT("BLUE"))) << c.nome;
  }
  // The protection label goes back to the platform's own background.
  EXPECT_TRUE(Exibicao::Fundo(rotulo_, wxNullColour));
  EXPECT_EQ(rotulo_->GetBackgroundColour(), padrao);
  EXPECT_FALSE(Exibicao::Fundo(rotulo_, wxNullColour));
}

// The measurement boxes of the window, by id.
const int kMedicoes[] = {M::ID_WXEDIT6,  M::ID_WXEDIT7,  M::ID_WXEDIT8,  M::ID_WXEDIT9,
                         M::ID_WXEDIT11, M::ID_WXEDIT12, M::ID_WXEDIT13, M::ID_WXEDIT14};

// A poll with the same readings rewrites nothing and leaves the buttons
// enabled while it runs; a new reading changes its box alone.
TEST(Medicao, PollComAsMesmasLeiturasNaoReescreve) {
  zqxtest::ContaDialogos dialogos;
  Dispositivo d;
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  ASSERT_TRUE(j.Conecta());
  ASSERT_TRUE(j.Mede());
  std::map<int, int> eventos;
  std::map<int, std::string> antes;
  // Bound after the first poll has filled the boxes, so that filling is not counted and `antes`
  // holds the readings the next poll must leave alone.
  for (int id : kMedicoes) {
    j.Controle(id)->Bind(wxEVT_TEXT, [&eventos, id](wxCommandEvent&) { ++eventos[id]; });
    antes[id] = j.Texto(id);
  }

  // Fires the poll's tick by hand instead of waiting for the timer. The status check shows that a
  // poll is under way; without it, the enabled buttons could be those of an idle window.
  j.Tique(M::ID_WXTIMER2);
  EXPECT_EQ(j.Status(), "Comunicando...");
  EXPECT_EQ(j.Habilitados(Janela::BotoesHabilitacao()), Janela::BotoesNaLista());
  ASSERT_TRUE(j.EsperaPronto());
  EXPECT_EQ(j.Habilitados(Janela::BotoesHabilitacao()), Janela::BotoesNaLista());
  for (int id : kMedicoes) {
    EXPECT_EQ(eventos[id], 0) << "box " << id;
    EXPECT_EQ(j.Texto(id), antes[id]) << "box " << id;
  }

  // The simulator takes tenths of a volt, so 2305 is shown as 230.5 V.
  ASSERT_TRUE(d.Comando("set v1 2305"));
  ASSERT_TRUE(j.Mede());
  EXPECT_EQ(j.Texto(M::ID_WXEDIT6), "Tensão: 230.5 V");
  // The counts run on from the earlier poll: 0 there and one write here make 1.
  EXPECT_EQ(eventos[M::ID_WXEDIT6], 1);
  for (int id : {M::ID_WXEDIT7, M::ID_WXEDIT8, M::ID_WXEDIT9}) {
    EXPECT_EQ(eventos[id], 0) << "box " << id;
  }
  EXPECT_EQ(dialogos.Quantos(), 0);
}

}  // namespace
