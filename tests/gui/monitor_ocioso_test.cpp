// The toolkit's idle pass over the window's controls: it still comes, and at
// most once every INTERVALO_OCIOSO_MS however often the event loop passes.
#include <chrono>

#include <gtest/gtest.h>

#include <wx/event.h>

#include "monitor_janela.h"

namespace {

using M = MonitorFrm;
using Relogio = std::chrono::steady_clock;

// The panel's update-UI event (the one control that asks for it) counted over
// passes pumped for a while, against the time they took.
TEST(Ocioso, ControlesVisitadosNoMaximoUmaVezPorIntervalo) {
  zqxtest::Janela j;
  wxWindow* painel = j.Controle(M::ID_WXPANEL1);
  ASSERT_NE(painel, nullptr);
  int eventos = 0;
  painel->Bind(wxEVT_UPDATE_UI, [&eventos](wxUpdateUIEvent& e) {
    ++eventos;
    e.Skip();
  });
  const Relogio::time_point inicio = Relogio::now();
  int passos = 0;
  while (Relogio::now() - inicio < std::chrono::milliseconds(300)) {
    zqxtest::PumpOnce();
    ++passos;
  }
  const double ms = std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
  EXPECT_GE(eventos, 1);
  // A tenth of slack for a clock read a little early.
  EXPECT_LE(eventos, static_cast<int>(ms / (0.9 * M::INTERVALO_OCIOSO_MS)) + 1)
      << passos << " passes in " << ms << " ms";
  // The passes came more often than the interval, or the bound tells nothing.
  EXPECT_GT(passos, 2 * eventos);
}

}  // namespace
