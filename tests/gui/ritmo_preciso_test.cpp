// The executor timer's rhythm: its ticks reach the timer's owner as the
// toolkit's own timer events, with the timer's id, and none comes once it is
// stopped (on Windows one may already wait in the event queue then).
#include <gtest/gtest.h>

#include <wx/timer.h>

#include "RitmoPreciso.h"
#include "gui_pump.h"

namespace {

constexpr int kId = 4242;

// Counts the timer events `kId` that reach it.
class Dono : public wxEvtHandler {
 public:
  Dono() { Bind(wxEVT_TIMER, [this](wxTimerEvent& e) { tiques += e.GetId() == kId ? 1 : 0; }, kId); }
  int tiques = 0;
};

TEST(RitmoPreciso, TiquesChegamAoDonoComOIdDoRelogio) {
  Dono dono;
  wxTimer relogio(&dono, kId);
  RitmoPreciso ritmo(&relogio);
  ASSERT_TRUE(ritmo.Inicia(5));
  // A generous wait: only that ticks come is checked here, not how often
  // (bench/tique_bench measures that).
  EXPECT_TRUE(zqxtest::PumpUntil([&] { return dono.tiques >= 5; }, 10000)) << dono.tiques;
}

TEST(RitmoPreciso, NenhumTiqueDepoisDeParar) {
  struct Caso {
    const char* nome;
    bool reinicia;  // Inicia again before stopping: the restarted rhythm stops as well
  } const casos[] = {{"started once", false}, {"restarted", true}};
  for (const Caso& c : casos) {
    Dono dono;
    wxTimer relogio(&dono, kId);
    RitmoPreciso ritmo(&relogio);
    ASSERT_TRUE(ritmo.Inicia(5)) << c.nome;
    if (c.reinicia) {
      ASSERT_TRUE(ritmo.Inicia(5)) << c.nome;
    }
    ASSERT_TRUE(zqxtest::PumpUntil([&] { return dono.tiques >= 2; }, 10000)) << c.nome;
    ritmo.Para();
    const int parado = dono.tiques;
    zqxtest::PumpFor(200);
    EXPECT_EQ(dono.tiques, parado) << c.nome;
  }
}

}  // namespace
