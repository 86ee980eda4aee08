// The names the port choice offers: the machine's ports as the detector lists
// them each time, then the names given on the command line and the network
// ports typed in the window, each once; and
// what the choice's tool tip and the warnings say of a port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AvisosJanela.h"
#include "PortasDisponiveis.h"

namespace {

wxArrayString Nomes(const std::vector<const char*>& nomes) {
  wxArrayString a;
  for (const char* n : nomes) a.Add(n);
  return a;
}

std::vector<PortaSerial> Detectadas(const std::vector<const char*>& nomes) {
  std::vector<PortaSerial> portas;
  for (const char* n : nomes) portas.push_back({n, "", {}});
  return portas;
}

std::vector<std::string> Texto(const wxArrayString& a) {
  std::vector<std::string> v;
  for (const wxString& s : a) v.push_back(s.utf8_string());
  return v;
}

TEST(PortasDisponiveis, DetectadasAgoraDepoisAsDadas) {
  std::vector<PortaSerial> maquina;
  PortasDisponiveis portas;
  portas.UsaDetector([&] { return maquina; });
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
    maquina = Detectadas(c.maquina);
    EXPECT_EQ(Texto(portas.Lista()), c.lista) << c.caso;
  }

  // Another detector from now on; the given names stay.
  portas.UsaDetector([] { return Detectadas({"COM1"}); });
  EXPECT_EQ(Texto(portas.Lista()), (std::vector<std::string>{"COM1", "/dev/pts/3", "/dev/ttyUSB0"}));
}

// A network port typed in the window is kept after the given names, the
// blanks around it dropped, once; one that is no network port is refused with
// its reason and kept nowhere.
TEST(PortasDisponiveis, PortaDeRedeDigitadaFicaNaLista) {
  PortasDisponiveis portas;
  portas.UsaDetector([] { return Detectadas({"/dev/ttyS0"}); });
  portas.Fixa(Nomes({"/dev/pts/3"}));
  wxString recusa;
  EXPECT_EQ(portas.AcrescentaRede("  rfc2217://bancada3:2001\t", &recusa).utf8_string(),
            "rfc2217://bancada3:2001");
  EXPECT_EQ(recusa, "");
  EXPECT_EQ(portas.AcrescentaRede("rfc2217://bancada3:2001", &recusa).utf8_string(),
            "rfc2217://bancada3:2001");
  EXPECT_EQ(portas.AcrescentaRede("tcp://[fd00::7]:4001", &recusa).utf8_string(),
            "tcp://[fd00::7]:4001");
  for (const char* errada : {"tcp://bancada3", "/dev/ttyUSB0", "rfc2217://bancada 3:2001", " "}) {
    recusa.clear();
    EXPECT_EQ(portas.AcrescentaRede(errada, &recusa), "") << errada;
    wxString aparada(errada);
    aparada.Trim(true).Trim(false);
    EXPECT_EQ(recusa, AvisosJanela::PortaRedeRecusada(aparada)) << errada;
  }
  EXPECT_EQ(Texto(portas.Lista()),
            (std::vector<std::string>{"/dev/ttyS0", "/dev/pts/3", "rfc2217://bancada3:2001",
                                      "tcp://[fd00::7]:4001"}));
}

TEST(PortasDisponiveis, DescricaoEDicaDaUltimaListagem) {
  const std::string porId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  std::vector<PortaSerial> maquina = {
      {"/dev/ttyUSB0", "FTDI FT232R USB UART, nº de série A50285BI, driver ftdi_sio", {porId}},
      {"/dev/ttyS0", "", {}},
  };
  PortasDisponiveis portas;
  portas.UsaDetector([&] { return maquina; });
  portas.Fixa(Nomes({"/dev/pts/3"}));
  portas.Lista();

  const std::string descricao = "FTDI FT232R USB UART, nº de série A50285BI, driver ftdi_sio";
  const struct {
    std::string nome;
    std::string descricao;
    std::string dica;
  } casos[] = {
      {"/dev/ttyUSB0", descricao, "/dev/ttyUSB0\n" + descricao + "\n" + porId},
      // The by-id name given on the command line is the same adapter.
      {porId, descricao, porId + "\n" + descricao},
      {"/dev/ttyS0", "", "/dev/ttyS0"},
      {"/dev/pts/3", "", "/dev/pts/3"},
      {"", "", ""},
  };
  for (const auto& c : casos) {
    const wxString nome = wxString::FromUTF8(c.nome.c_str());
    EXPECT_EQ(portas.Descricao(nome).utf8_string(), c.descricao) << c.nome;
    EXPECT_EQ(portas.Dica(nome).utf8_string(), c.dica) << c.nome;
  }

  // Pulled out: the next listing no longer knows it.
  maquina.erase(maquina.begin());
  portas.Lista();
  EXPECT_EQ(portas.Dica("/dev/ttyUSB0").utf8_string(), "/dev/ttyUSB0");
}

}  // namespace
