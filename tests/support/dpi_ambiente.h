// The screen's DPI a test run asks for through ZQX_DPI: scripts/windows runs
// the layout tests under Wine a second and a third time with the prefix's
// screen at 120 and 144 DPI (125 % and 150 %), naming it there.
#ifndef ZQX_TESTS_DPI_AMBIENTE_H
#define ZQX_TESTS_DPI_AMBIENTE_H

#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/window.h>

namespace zqxtest {

// Expects `janela` to see the DPI the run asks for, when it asks for one: a
// program Windows takes for DPI-unaware sees 96 on any screen (and is
// stretched as a bitmap), and a layout checked there proves nothing of the
// larger scales.
inline void ConfereDpiDoAmbiente(const wxWindow* janela) {
  const char* pedido = std::getenv("ZQX_DPI");
  if (pedido == nullptr) return;
  const int dpi = std::atoi(pedido);
  EXPECT_EQ(janela->GetDPI(), wxSize(dpi, dpi)) << "the window does not see the screen's DPI";
}

}  // namespace zqxtest

#endif
