// The names the port choice offers: the machine's ports as the detector lists
// them each time, then the names given on the command line, each once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PortasDisponiveis.h"

namespace {

wxArrayString Nomes(const std::vector<const char*>& nomes) {
  wxArrayString a;
  for (const char* n : nomes) a.Add(n);
  return a;
}

std::vector<std::string> Texto(const wxArrayString& a) {
  std::vector<std::string> v;
  for (const wxString& s : a) v.push_back(s.utf8_string());
  return v;
}

TEST(PortasDisponiveis, DetectadasAgoraDepoisAsDadas) {
  wxArrayString maquina;
  PortasDisponiveis portas([&] { return maquina; });
  EXPECT_TRUE(portas.Lista().empty());

  portas.Fixa(Nomes({"/dev/pts/3", "/dev/ttyUSB0", "/dev/pts/3"}));
  const struct {
    const char* caso;
    std::vector<const char*> maquina;
    std::vector<std::string> lista;
  } casos[] = {
      {"nothing plugged in", {}, {"/dev/pts/3", "/dev/ttyUSB0"}},
      {"an adapter appears", {"/dev/ttyS0", "/dev/ttyUSB1"},
       {"/dev/ttyS0", "/dev/ttyUSB1", "/dev/pts/3", "/dev/ttyUSB0"}},
      {"a given name detected too", {"/dev/ttyUSB0"}, {"/dev/ttyUSB0", "/dev/pts/3"}},
      {"it is pulled out again", {"/dev/ttyS0"}, {"/dev/ttyS0", "/dev/pts/3", "/dev/ttyUSB0"}},
  };
  for (const auto& c : casos) {
    maquina = Nomes(c.maquina);
    EXPECT_EQ(Texto(portas.Lista()), c.lista) << c.caso;
  }

  // Another detector from now on; the given names stay.
  portas.UsaDetector([] { return Nomes({"COM1"}); });
  EXPECT_EQ(Texto(portas.Lista()), (std::vector<std::string>{"COM1", "/dev/pts/3", "/dev/ttyUSB0"}));
}

}  // namespace
