// The list of serial ports with their stable names, found from a folder of
// links like /dev/serial/by-id.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PortasSeriais.h"

namespace {

namespace fs = std::filesystem;

TEST(PortasSeriais, NomesEstaveisPelaPortaDeCadaLink) {
#ifdef _WIN32
  // Windows has no such links (and lets no ordinary user make symbolic ones):
  // there zqx ports lists the COM names alone.
  GTEST_SKIP() << "stable names are the links of Linux's /dev/serial/by-id";
#endif
  const fs::path raiz = fs::absolute("portas");
  fs::remove_all(raiz);
  fs::create_directories(raiz / "by-id");
  std::ofstream(raiz / "ttyUSB0");
  std::ofstream(raiz / "ttyUSB1");
  fs::create_symlink("../ttyUSB1", raiz / "by-id" / "usb-FTDI_B-if00-port0");
  fs::create_symlink("../ttyUSB0", raiz / "by-id" / "usb-Prolific_A-if00");
  fs::create_symlink("../ttyUSB0", raiz / "by-id" / "usb-Prolific_A-alias");
  fs::create_symlink("../ttyUSB9", raiz / "by-id" / "usb-sumiu");  // leads nowhere

  const auto nomes = PortasSeriais::NomesEstaveis((raiz / "by-id").string());
  const std::string id = (raiz / "by-id").string() + "/";
  ASSERT_EQ(nomes.size(), 2u);
  EXPECT_EQ(nomes.at((raiz / "ttyUSB0").string()),
            (std::vector<std::string>{id + "usb-Prolific_A-alias", id + "usb-Prolific_A-if00"}));
  EXPECT_EQ(nomes.at((raiz / "ttyUSB1").string()),
            std::vector<std::string>{id + "usb-FTDI_B-if00-port0"});
  EXPECT_TRUE(PortasSeriais::NomesEstaveis((raiz / "nao-existe").string()).empty());

  EXPECT_EQ(PortasSeriais::Texto({"/dev/ttyS0", (raiz / "ttyUSB1").string()}, nomes),
            "/dev/ttyS0\n" + (raiz / "ttyUSB1").string() + "  " + id + "usb-FTDI_B-if00-port0\n");
  EXPECT_EQ(PortasSeriais::Texto({}, nomes), "Nenhuma porta serial encontrada.\n");
}

}  // namespace
