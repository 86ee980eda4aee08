// The scope dialog fed device replies: its figures, its range texts, its spin
// buttons, its layout and its clean destruction. The figures must read "0.5"
// whatever the PC's locale (this program also runs under pt_BR.UTF-8).
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include "ProtocoloUPS.h"
#include "ScopeDlg.h"
#include "dpi_ambiente.h"
#include "gui_pump.h"
#include "idioma_ambiente.h"
#include "RespostaUPS.h"
#include "scope_apoio.h"

namespace {

using D = ScopeDlg;

class ScopeDlgTest : public zqxtest::AssertsFalham {
 protected:
  void SetUp() override {
    AssertsFalham::SetUp();
    // Both the C library and new C++ streams take the environment's locale:
    // under pt_BR.UTF-8 a careless "%g" writes "0,5".
    idiomaC_ = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "");
    idiomaCpp_ = std::locale::global(zqxtest::LocaleCppDoAmbiente());
    dlg_ = new ScopeDlg(nullptr);
  }
  void TearDown() override {
    wxWeakRef<ScopeDlg> dialogo(dlg_);
    dlg_->Close();
    EXPECT_TRUE(zqxtest::PumpUntil([&dialogo] { return !dialogo; }, 10000))
        << "the dialog was not destroyed on close";
    std::locale::global(idiomaCpp_);
    std::setlocale(LC_ALL, idiomaC_.c_str());
    AssertsFalham::TearDown();
  }

  void Responde(const std::vector<unsigned char>& bytes) {
    // An exactly sized copy, so a read past its end fails under the sanitizer.
    RespostaUPS resposta(EST_RAWDATA_OK, bytes.empty() ? nullptr : bytes.data(),
                         static_cast<int>(bytes.size()));
    dlg_->SetaResposta(&resposta);
  }

  std::string Texto(int id) const {
    wxStaticText* texto = wxDynamicCast(dlg_->FindWindow(id), wxStaticText);
    if (texto == nullptr) return "<no static text " + std::to_string(id) + ">";
    return texto->GetLabel().utf8_string();
  }

  // The five figures of a trace: mean, RMS, peak-to-peak, crest factor, THD.
  std::vector<std::string> Figuras(int primeiro) const {
    std::vector<std::string> figuras;
    for (int id = primeiro; id < primeiro + 5; ++id) figuras.push_back(Texto(id));
    return figuras;
  }
  std::vector<std::string> Faixas() const {
    return {Texto(D::ID_WXSTATICTEXT21), Texto(D::ID_WXSTATICTEXT22), Texto(D::ID_WXSTATICTEXT23),
            Texto(D::ID_WXSTATICTEXT24)};
  }

  // A press of spin button `id`, as the button reports it. The dialog vetoes
  // every press, so the button stays where it rests.
  void Gira(int id, wxEventType tipo) {
    wxWindow* spin = dlg_->FindWindow(id);
    ASSERT_NE(spin, nullptr) << id;
    wxSpinEvent evento(tipo, id);
    evento.SetEventObject(spin);
    evento.SetPosition(tipo == wxEVT_SPIN_UP ? 51 : 49);
    EXPECT_TRUE(spin->ProcessWindowEvent(evento)) << "press of " << id << " not handled";
    EXPECT_FALSE(evento.IsAllowed()) << "press of " << id << " not vetoed";
  }

  // The scope panel pushed on host `id` (null if none).
  wxScopePanel* Scope(int id) const {
    return dynamic_cast<wxScopePanel*>(dlg_->FindWindow(id)->GetEventHandler());
  }

  std::string idiomaC_;
  std::locale idiomaCpp_;
  ScopeDlg* dlg_ = nullptr;
};

// What the C library's "%g" prints for not-a-number: "nan" or "-nan".
bool NaoNumero(const std::string& texto) { return std::regex_match(texto, std::regex("-?nan")); }

TEST_F(ScopeDlgTest, TheEnvironmentIsTheOneThisRunIsFor) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%g", 0.5);
  EXPECT_STREQ(texto, zqxtest::AmbientePedePortugues() ? "0,5" : "0.5");
}

TEST_F(ScopeDlgTest, FiguresAndRangesOfAReply) {
  struct Caso {
    const char* nome;
    std::vector<unsigned char> bytes;
    // Mean, RMS, peak-to-peak, crest factor and THD of each trace; "nan" stands
    // for what the C library's "%g" prints for not-a-number.
    std::vector<std::string> traco1, traco2;
  };
  const Caso casos[] = {
      // Every sample 16368: two points of ordinate 0 per table.
      {"eight bytes of 0xF0 0x3F",
       {0xF0, 0x3F, 0xF0, 0x3F, 0xF0, 0x3F, 0xF0, 0x3F},
       {"0", "0", "0", "nan", "0"},
       {"0", "0", "0", "nan", "0"}},
      // -1 and -32768, sign-extended: (-1 - 16368) x 0.146484375 and
      // (-32768 - 16368) x 0.146484375.
      {"sign extended",
       {0xFF, 0xFF, 0x00, 0x80},
       {"-2397.8", "0", "0", "nan", "0"},
       {"-7197.66", "0", "0", "nan", "0"}},
      // Samples 16368 and 16369 on the first trace: figures with a fraction.
      {"fractions",
       {0xF0, 0x3F, 0xF0, 0x3F, 0xF1, 0x3F, 0xF0, 0x3F},
       {"0.0732422", "0.0732422", "0.146484", "0.707107", "0"},
       {"0", "0", "0", "nan", "0"}},
      // Three trailing bytes of a partial group are not read: decoded, the
      // zeros would make the mean negative.
      {"partial group dropped",
       {0xF0, 0x3F, 0xF0, 0x3F, 0x00, 0x00, 0x00},
       {"0", "0", "0", "nan", "0"},
       {"0", "0", "0", "nan", "0"}},
      {"empty reply", {}, {"nan", "nan", "-65536", "nan", "0"}, {"nan", "nan", "-65536", "nan", "0"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Responde(c.bytes);
    for (int traco = 1; traco <= 2; ++traco) {
      SCOPED_TRACE(traco);
      const std::vector<std::string> f =
          Figuras(traco == 1 ? D::ID_WXSTATICTEXT6 : D::ID_WXSTATICTEXT16);
      const std::vector<std::string>& esperado = traco == 1 ? c.traco1 : c.traco2;
      for (size_t k = 0; k < esperado.size(); ++k) {
        if (esperado[k] == "nan") {
          EXPECT_TRUE(NaoNumero(f[k])) << "figure " << k << ": " << f[k];
        } else {
          EXPECT_EQ(f[k], esperado[k]) << "figure " << k;
        }
      }
    }
    EXPECT_EQ(Faixas(), (std::vector<std::string>{"600", "-600", "600", "-600"}));
  }
}

TEST_F(ScopeDlgTest, SpinPressesStepTheLeftPanel) {
  Responde({0xF0, 0x3F, 0xF0, 0x3F});
  struct Passo {
    int spin;
    wxEventType tipo;
    std::vector<std::string> faixas;
    double escalaX;
  };
  // Cumulative: each row starts where the previous one ended.
  const Passo passos[] = {
      {D::ID_WXSPINBUTTON1, wxEVT_SPIN_UP, {"300", "-300", "600", "-600"}, 400},
      {D::ID_WXSPINBUTTON1, wxEVT_SPIN_UP, {"150", "-150", "600", "-600"}, 400},
      {D::ID_WXSPINBUTTON4, wxEVT_SPIN_UP, {"135", "-165", "600", "-600"}, 400},
      {D::ID_WXSPINBUTTON4, wxEVT_SPIN_DOWN, {"150", "-150", "600", "-600"}, 400},
      {D::ID_WXSPINBUTTON1, wxEVT_SPIN_DOWN, {"300", "-300", "600", "-600"}, 400},
      {D::ID_WXSPINBUTTON2, wxEVT_SPIN_DOWN, {"300", "-300", "1200", "-1200"}, 400},
      {D::ID_WXSPINBUTTON5, wxEVT_SPIN_UP, {"300", "-300", "1080", "-1320"}, 400},
      {D::ID_WXSPINBUTTON5, wxEVT_SPIN_DOWN, {"300", "-300", "1200", "-1200"}, 400},
      {D::ID_WXSPINBUTTON2, wxEVT_SPIN_UP, {"300", "-300", "600", "-600"}, 400},
      {D::ID_WXSPINBUTTON3, wxEVT_SPIN_UP, {"300", "-300", "600", "-600"}, 200},
      {D::ID_WXSPINBUTTON3, wxEVT_SPIN_UP, {"300", "-300", "600", "-600"}, 100},
      {D::ID_WXSPINBUTTON3, wxEVT_SPIN_DOWN, {"300", "-300", "600", "-600"}, 200},
  };
  int linha = 0;
  for (const Passo& p : passos) {
    SCOPED_TRACE(++linha);
    Gira(p.spin, p.tipo);
    EXPECT_EQ(Faixas(), p.faixas);
    ASSERT_NE(Scope(D::ID_WXPANEL2), nullptr);
    EXPECT_EQ(Scope(D::ID_WXPANEL2)->EscalaX(), p.escalaX);
  }
  // The right-hand panel never changes.
  wxScopePanel* direito = Scope(D::ID_WXPANEL3);
  ASSERT_NE(direito, nullptr);
  EXPECT_EQ(direito->MaxY1(), 16384);
  EXPECT_EQ(direito->MinY1(), -49152);
  EXPECT_EQ(direito->EscalaX(), 400);
}

TEST_F(ScopeDlgTest, SpinPressesBeforeAReplyDoNothing) {
  for (int spin : {D::ID_WXSPINBUTTON1, D::ID_WXSPINBUTTON2, D::ID_WXSPINBUTTON3,
                   D::ID_WXSPINBUTTON4, D::ID_WXSPINBUTTON5}) {
    Gira(spin, wxEVT_SPIN_UP);
    Gira(spin, wxEVT_SPIN_DOWN);
  }
  EXPECT_EQ(Faixas(), (std::vector<std::string>{"WxStaticText21", "WxStaticText22",
                                                "WxStaticText21", "WxStaticText21"}));
  EXPECT_EQ(Scope(D::ID_WXPANEL2), nullptr);
}

TEST_F(ScopeDlgTest, ASecondReplyReplacesPanelsAndTables) {
  Responde({0xF0, 0x3F, 0xF0, 0x3F});
  Gira(D::ID_WXSPINBUTTON1, wxEVT_SPIN_UP);
  Gira(D::ID_WXSPINBUTTON3, wxEVT_SPIN_UP);
  Responde({0xFF, 0xFF, 0x00, 0x80});
  for (int host : {D::ID_WXPANEL2, D::ID_WXPANEL3}) {
    SCOPED_TRACE(host);
    wxWindow* janela = dlg_->FindWindow(host);
    wxScopePanel* scope = Scope(host);
    ASSERT_NE(scope, nullptr);
    // Exactly one panel on the host: the earlier one left the chain.
    EXPECT_EQ(scope->GetNextHandler(), janela);
    EXPECT_EQ(scope->EscalaX(), 400);
  }
  EXPECT_EQ(Faixas(), (std::vector<std::string>{"600", "-600", "600", "-600"}));
  EXPECT_EQ(Texto(D::ID_WXSTATICTEXT6), "-2397.8");
  EXPECT_EQ(Texto(D::ID_WXSTATICTEXT16), "-7197.66");
}

TEST_F(ScopeDlgTest, LayoutOfTheControls) {
  struct Controle {
    int id;
    int x, y;
    const char* rotulo;  // null for windows without a label
    wxColour cor;        // wxNullColour where the text keeps the default look
  };
  const wxColour amarelo(255, 255, 0);
  const wxColour ciano = *wxCYAN;
  const Controle controles[] = {
      {D::ID_WXPANEL2, 10, 5, nullptr, wxNullColour},
      {D::ID_WXPANEL3, 385, 6, nullptr, wxNullColour},
      {D::ID_WXSTATICTEXT1, 50, 330, "Médio :", wxNullColour},
      {D::ID_WXSTATICTEXT2, 60, 350, "RMS :", wxNullColour},
      {D::ID_WXSTATICTEXT3, 30, 370, "Pico a Pico :", wxNullColour},
      {D::ID_WXSTATICTEXT4, 10, 390, "Fator de Crista :", wxNullColour},
      {D::ID_WXSTATICTEXT5, 60, 410, "TDH :", wxNullColour},
      {D::ID_WXSTATICTEXT6, 110, 330, "WxStaticText6", amarelo},
      {D::ID_WXSTATICTEXT7, 110, 350, "WxStaticText6", amarelo},
      {D::ID_WXSTATICTEXT8, 110, 370, "WxStaticText6", amarelo},
      {D::ID_WXSTATICTEXT9, 110, 390, "WxStaticText6", amarelo},
      {D::ID_WXSTATICTEXT10, 110, 410, "WxStaticText6", amarelo},
      {D::ID_WXSTATICTEXT16, 230, 330, "WxStaticText6", ciano},
      {D::ID_WXSTATICTEXT17, 230, 350, "WxStaticText6", ciano},
      {D::ID_WXSTATICTEXT18, 230, 370, "WxStaticText6", ciano},
      {D::ID_WXSTATICTEXT19, 230, 390, "WxStaticText6", ciano},
      {D::ID_WXSTATICTEXT20, 230, 410, "WxStaticText6", ciano},
      {D::ID_WXSPINBUTTON1, 310, 70, nullptr, wxNullColour},
      {D::ID_WXSPINBUTTON2, 310, 180, nullptr, wxNullColour},
      {D::ID_WXSTATICTEXT21, 310, 10, "WxStaticText21", amarelo},
      {D::ID_WXSTATICTEXT22, 310, 250, "WxStaticText22", amarelo},
      {D::ID_WXSPINBUTTON3, 110, 290, nullptr, wxNullColour},
      {D::ID_WXSPINBUTTON4, 330, 70, nullptr, wxNullColour},
      {D::ID_WXSPINBUTTON5, 330, 180, nullptr, wxNullColour},
      {D::ID_WXSTATICTEXT23, 310, 30, "WxStaticText21", ciano},
      {D::ID_WXSTATICTEXT24, 310, 270, "WxStaticText21", ciano},
  };
  // The positions and sizes are the 96-DPI ones, scaled to the screen's.
  zqxtest::ConfereDpiDoAmbiente(dlg_);
  wxWindow* fundo = dlg_->FindWindow(D::ID_WXPANEL1);
  ASSERT_NE(fundo, nullptr);
  for (const Controle& c : controles) {
    SCOPED_TRACE(c.id);
    wxWindow* janela = dlg_->FindWindow(c.id);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->GetParent(), fundo);
    EXPECT_EQ(janela->GetPosition(), dlg_->FromDIP(wxPoint(c.x, c.y)));
    if (c.rotulo != nullptr) {
      EXPECT_EQ(janela->GetLabel().utf8_string(), c.rotulo);
    }
    if (c.cor.IsOk()) {
      EXPECT_EQ(janela->GetForegroundColour(), c.cor);
      EXPECT_EQ(janela->GetBackgroundColour(), *wxBLACK);
    }
  }
  // The scope hosts' size is the field the mapping is made for.
  EXPECT_EQ(dlg_->FindWindow(D::ID_WXPANEL2)->GetClientSize(), dlg_->FromDIP(wxSize(294, 282)));
  EXPECT_EQ(dlg_->FindWindow(D::ID_WXPANEL3)->GetClientSize(), dlg_->FromDIP(wxSize(294, 282)));
  EXPECT_EQ(dlg_->GetTitle(), "ZQX Scope");
  EXPECT_EQ(dlg_->GetSize(), dlg_->FromDIP(wxSize(711, 503)));
  wxSpinButton* spin = wxDynamicCast(dlg_->FindWindow(D::ID_WXSPINBUTTON3), wxSpinButton);
  ASSERT_NE(spin, nullptr);
  EXPECT_TRUE(spin->HasFlag(wxSP_HORIZONTAL));
}

TEST_F(ScopeDlgTest, SpinButtonsRestMidRangeSoBothDirectionsReport) {
  Responde({0xF0, 0x3F, 0xF0, 0x3F});
  for (int id : {D::ID_WXSPINBUTTON1, D::ID_WXSPINBUTTON2, D::ID_WXSPINBUTTON3,
                 D::ID_WXSPINBUTTON4, D::ID_WXSPINBUTTON5}) {
    SCOPED_TRACE(id);
    wxSpinButton* spin = wxDynamicCast(dlg_->FindWindow(id), wxSpinButton);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetMin(), 0);
    EXPECT_EQ(spin->GetMax(), 100);
    EXPECT_EQ(spin->GetValue(), 50);
    Gira(id, wxEVT_SPIN_DOWN);
    Gira(id, wxEVT_SPIN_UP);
    EXPECT_EQ(spin->GetValue(), 50);
  }
}

}  // namespace
