// The scope panel on a real host window: its place in the host's handler
// chain, the mouse gestures it logs, its steps and what it draws.
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "gui_pump.h"
#include "Log.h"
#include "scope_apoio.h"
#include "scopepanel.h"

namespace {

const int kLargura = 294;
const int kAltura = 282;

// A table with a few points of a slow ramp, in displayed units.
std::shared_ptr<TabelaMath> Rampa(double inicio) {
  auto tabela = std::make_shared<TabelaMath>(1.0, 0.0);
  for (int x = 0; x <= 400; x += 100) tabela->AdicionaPonto(x, inicio + x / 2.0);
  return tabela;
}

class ScopePanelTest : public zqxtest::AssertsFalham {
 protected:
  void SetUp() override {
    AssertsFalham::SetUp();
    frame_ = new wxFrame(nullptr, wxID_ANY, "scope");
    host_ = new wxPanel(frame_, wxID_ANY, wxPoint(0, 0), wxSize(kLargura, kAltura));
  }
  void TearDown() override {
    // With a panel still pushed the toolkit asserts here, failing the test.
    frame_->Destroy();
    zqxtest::PumpFor(50);
    AssertsFalham::TearDown();
  }

  // Sends a mouse event of `tipo` at (x, y) to the host, as the toolkit would.
  bool Mouse(wxEventType tipo, int x = 0, int y = 0, int rotacao = 0) {
    wxMouseEvent evento(tipo);
    evento.SetPosition(wxPoint(x, y));
    evento.m_wheelRotation = rotacao;
    evento.m_wheelDelta = 120;
    evento.SetEventObject(host_);
    evento.SetId(host_->GetId());
    return host_->ProcessWindowEvent(evento);
  }

  wxFrame* frame_ = nullptr;
  wxPanel* host_ = nullptr;
};

// The messages of the log file's lines, each checked to follow a calendar
// stamp ("dd/m/yy h:m:s - ").
std::vector<std::string> MensagensDoLog(const std::string& arquivo) {
  std::ifstream entrada(arquivo);
  const std::regex linha(R"(^[ 0-9]\d/\d{1,2}/\d{1,2} \d{1,2}:\d{1,2}:\d{1,2} - (.*)$)");
  std::vector<std::string> mensagens;
  std::string texto;
  while (std::getline(entrada, texto)) {
    if (texto.empty()) continue;
    std::smatch partes;
    if (!std::regex_match(texto, partes, linha)) {
      ADD_FAILURE() << "line without a calendar stamp: '" << texto << "'";
      continue;
    }
    mensagens.push_back(partes[1]);
  }
  return mensagens;
}

// Runs `gestos` with LogMaster on a fresh log file and returns its messages.
std::vector<std::string> Registra(const std::function<void()>& gestos) {
  const std::string arquivo = "scope_mouse.txt";
  std::remove(arquivo.c_str());
  {
    Log log(arquivo.c_str(), nullptr);
    LogMaster = &log;
    gestos();
    LogMaster = nullptr;
  }
  return MensagensDoLog(arquivo);
}

TEST_F(ScopePanelTest, PushesItselfOntoTheHostAndLeavesWhenDeleted) {
  auto scope = std::make_unique<wxScopePanel>(host_, nullptr, nullptr, 600, 600, 400, 0, 0, 0);
  EXPECT_EQ(host_->GetEventHandler(), scope.get());
  EXPECT_EQ(scope->GetNextHandler(), host_);
  scope.reset();
  EXPECT_EQ(host_->GetEventHandler(), host_);
  // The mouse connections went with it: nothing reaches the deleted panel.
  const std::vector<std::string> mensagens = Registra([this] {
    Mouse(wxEVT_LEFT_DOWN, 1, 2);
    Mouse(wxEVT_LEFT_UP, 3, 4);
    Mouse(wxEVT_ENTER_WINDOW);
    Mouse(wxEVT_MOUSEWHEEL, 0, 0, 120);
  });
  EXPECT_TRUE(mensagens.empty());
}

TEST_F(ScopePanelTest, MouseGesturesAreLoggedWithCalendarStamps) {
  wxScopePanel scope(host_, nullptr, nullptr, 600, 600, 400, 0, 0, 0);
  struct Caso {
    const char* nome;
    std::function<void()> gestos;
    std::vector<std::string> mensagens;
  };
  const Caso casos[] = {
      {"press and release",
       [this] {
         Mouse(wxEVT_LEFT_DOWN, 10, 20);
         Mouse(wxEVT_MOTION, 30, 40);
         Mouse(wxEVT_LEFT_UP, 50, 60);
       },
       {"Inicio:10,20", "Fim:50,60"}},
      {"release without press", [this] { Mouse(wxEVT_LEFT_UP, 50, 60); }, {}},
      {"leaving cancels the drag",
       [this] {
         Mouse(wxEVT_LEFT_DOWN, 10, 20);
         Mouse(wxEVT_LEAVE_WINDOW);
         Mouse(wxEVT_LEFT_UP, 50, 60);
       },
       {}},
      {"entering cancels the drag",
       [this] {
         Mouse(wxEVT_LEFT_DOWN, 10, 20);
         Mouse(wxEVT_ENTER_WINDOW);
         Mouse(wxEVT_LEFT_UP, 50, 60);
       },
       {}},
      {"wheel inside",
       [this] {
         Mouse(wxEVT_ENTER_WINDOW);
         Mouse(wxEVT_MOUSEWHEEL, 5, 5, -120);
         Mouse(wxEVT_MOUSEWHEEL, 5, 5, 240);
       },
       {"Wheel -120", "Wheel 240"}},
      {"wheel outside",
       [this] {
         Mouse(wxEVT_ENTER_WINDOW);
         Mouse(wxEVT_LEAVE_WINDOW);
         Mouse(wxEVT_MOUSEWHEEL, 5, 5, -120);
       },
       {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(Registra(c.gestos), c.mensagens);
  }
  // Without a log the gestures are only recorded.
  Mouse(wxEVT_LEFT_DOWN, 10, 20);
  Mouse(wxEVT_LEFT_UP, 50, 60);
}

TEST_F(ScopePanelTest, MouseEventsAreSkippedForTheHost) {
  wxScopePanel scope(host_, nullptr, nullptr, 600, 600, 400, 0, 0, 0);
  int vistos = 0;
  // Bound after the panel's own connection, on the host.
  host_->Bind(wxEVT_LEFT_DOWN, [&vistos](wxMouseEvent& evento) {
    ++vistos;
    evento.Skip();
  });
  const std::vector<std::string> mensagens = Registra([this] {
    Mouse(wxEVT_LEFT_DOWN, 7, 8);
    Mouse(wxEVT_LEFT_UP, 9, 10);
  });
  EXPECT_EQ(vistos, 1);
  EXPECT_EQ(mensagens, (std::vector<std::string>{"Inicio:7,8", "Fim:9,10"}));
  // Nothing marked the events handled.
  EXPECT_FALSE(Mouse(wxEVT_ENTER_WINDOW));
}

TEST_F(ScopePanelTest, StepsChangeOneScaleOrOffset) {
  struct Caso {
    const char* nome;
    void (wxScopePanel::*passo)();
    double maxY1, minY1, maxY2, minY2, escalaX;
  };
  // From ScalaY1 600, OffsetY1 100, ScalaY2 32768, OffsetY2 16384, ScalaX 400.
  const Caso casos[] = {
      {"ZoomIn1", &wxScopePanel::ZoomIn1, 200, -400, 16384, -49152, 400},
      {"ZoomOut1", &wxScopePanel::ZoomOut1, 1100, -1300, 16384, -49152, 400},
      {"ZoomIn2", &wxScopePanel::ZoomIn2, 500, -700, 0, -32768, 400},
      {"ZoomOut2", &wxScopePanel::ZoomOut2, 500, -700, 49152, -81920, 400},
      {"ZoomIn", &wxScopePanel::ZoomIn, 500, -700, 16384, -49152, 200},
      {"ZoomOut", &wxScopePanel::ZoomOut, 500, -700, 16384, -49152, 800},
      {"OffsetUp1", &wxScopePanel::OffsetUp1, 440, -760, 16384, -49152, 400},
      {"OffsetDown1", &wxScopePanel::OffsetDown1, 560, -640, 16384, -49152, 400},
      {"OffsetUp2", &wxScopePanel::OffsetUp2, 500, -700, 13107.2, -52428.8, 400},
      {"OffsetDown2", &wxScopePanel::OffsetDown2, 500, -700, 19660.8, -45875.2, 400},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    wxScopePanel scope(host_, nullptr, nullptr, 600, 32768, 400, 100, 16384, 0);
    EXPECT_EQ(scope.MaxY1(), 500);
    EXPECT_EQ(scope.MinY1(), -700);
    (scope.*c.passo)();
    EXPECT_DOUBLE_EQ(scope.MaxY1(), c.maxY1);
    EXPECT_DOUBLE_EQ(scope.MinY1(), c.minY1);
    EXPECT_DOUBLE_EQ(scope.MaxY2(), c.maxY2);
    EXPECT_DOUBLE_EQ(scope.MinY2(), c.minY2);
    EXPECT_DOUBLE_EQ(scope.EscalaX(), c.escalaX);
  }
}

TEST_F(ScopePanelTest, ATableOnTwoPanelsIsReleasedWithTheLastOfThem) {
  wxPanel* outro = new wxPanel(frame_, wxID_ANY, wxPoint(300, 0), wxSize(kLargura, kAltura));
  std::shared_ptr<TabelaMath> tabela = Rampa(0);
  const std::weak_ptr<TabelaMath> observada = tabela;
  auto primeiro = std::make_unique<wxScopePanel>(host_, Rampa(10), tabela, 600, 600, 400, 0, 0, 0);
  auto segundo = std::make_unique<wxScopePanel>(outro, tabela, nullptr, 600, 600, 400, 0, 0, 0);
  tabela.reset();
  primeiro.reset();
  EXPECT_FALSE(observada.expired());
  segundo.reset();
  EXPECT_TRUE(observada.expired());
}

// What Desenha puts on a w x h bitmap.
wxImage Desenho(const wxScopePanel& scope) {
  wxBitmap bitmap(kLargura, kAltura, 24);
  {
    wxMemoryDC dc(bitmap);
    scope.Desenha(dc, kLargura, kAltura);
  }
  return bitmap.ConvertToImage();
}

bool Amarelo(const unsigned char* p) { return p[0] > 100 && p[1] > 100 && p[2] < 60; }
bool Ciano(const unsigned char* p) { return p[0] < 60 && p[1] > 100 && p[2] > 100; }
bool Cinza(const unsigned char* p) { return p[0] == p[1] && p[1] == p[2]; }

TEST_F(ScopePanelTest, OnlyTheFunctionsSetAreDrawn) {
  struct Caso {
    const char* nome;
    bool funcao1, funcao2;
  };
  const Caso casos[] = {
      {"none", false, false}, {"first only", true, false}, {"second only", false, true},
      {"both", true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Two ramps that never meet on screen.
    wxScopePanel scope(host_, c.funcao1 ? Rampa(-300) : nullptr,
                       c.funcao2 ? Rampa(200) : nullptr, 600, 600, 400, 0, 0, 0);
    const wxImage imagem = Desenho(scope);
    int amarelos = 0, cianos = 0, outros = 0;
    const unsigned char* p = imagem.GetData();
    for (int i = 0; i < kLargura * kAltura; ++i, p += 3) {
      if (Amarelo(p)) {
        ++amarelos;
      } else if (Ciano(p)) {
        ++cianos;
      } else if (!Cinza(p)) {
        ++outros;
      }
    }
    EXPECT_EQ(amarelos > 0, c.funcao1) << amarelos << " yellow pixels";
    EXPECT_EQ(cianos > 0, c.funcao2) << cianos << " cyan pixels";
    // The field, the cross and the grid are black, white and grey only; only
    // blends along the traces may fall between.
    if (!c.funcao1 && !c.funcao2) {
      EXPECT_EQ(outros, 0);
    }
    // Black background away from the cross and grid.
    EXPECT_EQ(imagem.GetRed(150, 3), 0);
    EXPECT_EQ(imagem.GetGreen(150, 3), 0);
    EXPECT_EQ(imagem.GetBlue(150, 3), 0);
  }
}

}  // namespace
