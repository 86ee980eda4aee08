// The serial ports of a Windows machine from its recorded port map and device
// manager, never by opening one: one row per kind of adapter as Windows
// records it, the names CreateFile takes, and descriptions read again only
// when the map changes or the system announces a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PortasWindows.h"

namespace {

using Mapeamento = LeitorPortasWindows::Mapeamento;
using Dispositivo = LeitorPortasWindows::Dispositivo;

// A recorded machine; counts how often the device manager was asked.
class MaquinaGravada : public LeitorPortasWindows {
 public:
  std::vector<Mapeamento> mapa;
  std::vector<Dispositivo> dispositivos;
  mutable int leiturasDispositivos = 0;

  std::vector<Mapeamento> Mapa() const override { return mapa; }
  std::vector<Dispositivo> Dispositivos() const override {
    ++leiturasDispositivos;
    return dispositivos;
  }
};

struct Adaptador {
  const char* caso;
  Mapeamento mapeamento;
  // Its Ports device; an empty port name when the device manager has none.
  Dispositivo dispositivo;
  const char* nome;
  const char* descricao;
};

const Adaptador kAdaptadores[] = {
    {"FTDI adapter: generic name, the maker added", {"\\Device\\VCP0", "COM5"},
     {"COM5", "USB Serial Port (COM5)", "USB Serial Port", "FTDI"}, "COM5",
     "USB Serial Port (COM5), FTDI"},
    {"CP210x adapter: the maker already in the name", {"\\Device\\Silabser0", "COM7"},
     {"COM7", "Silicon Labs CP210x USB to UART Bridge (COM7)", "Silicon Labs CP210x USB to UART Bridge",
      "Silicon Labs"},
     "COM7", "Silicon Labs CP210x USB to UART Bridge (COM7)"},
    {"CH340 adapter", {"\\Device\\Serial2", "COM3"},
     {"COM3", "USB-SERIAL CH340 (COM3)", "USB-SERIAL CH340", "wch.cn"}, "COM3",
     "USB-SERIAL CH340 (COM3), wch.cn"},
    {"Prolific adapter past COM9: the device-path form", {"\\Device\\ProlificSerial0", "COM14"},
     {"COM14", "Prolific USB-to-Serial Comm Port (COM14)", "Prolific USB-to-Serial Comm Port",
      "Prolific"},
     "\\\\.\\COM14", "Prolific USB-to-Serial Comm Port (COM14)"},
    {"Bluetooth link: Microsoft's class driver says nothing more", {"\\Device\\BthModem0", "COM9"},
     {"COM9", "Standard Serial over Bluetooth link (COM9)", "Standard Serial over Bluetooth link",
      "Microsoft"},
     "COM9", "Standard Serial over Bluetooth link (COM9)"},
    {"built-in 16550: standard port types say nothing more", {"\\Device\\Serial0", "COM1"},
     {"COM1", "Communications Port (COM1)", "Communications Port", "(Standard port types)"}, "COM1",
     "Communications Port (COM1)"},
    {"no friendly name: the device description", {"\\Device\\USBSER000", "COM10"},
     {"com10", "", "USB Serial Device", "Microsoft"}, "\\\\.\\COM10", "USB Serial Device"},
    {"a legacy driver's port the device manager does not know", {"\\Device\\Serial4", "COM2"},
     {"", "", "", ""}, "COM2", "\\Device\\Serial4"},
    {"a virtual port not named COM", {"\\Device\\com0com10", "CNCA0"},
     {"CNCA0", "com0com - serial port emulator CNCA0", "", "Vyacheslav Frolov"}, "\\\\.\\CNCA0",
     "com0com - serial port emulator CNCA0, Vyacheslav Frolov"},
};

// The natural order of the names: CNCA0 before COM1, COM9 before COM10.
const char* const kOrdem[] = {"\\\\.\\CNCA0", "COM1",        "COM2",        "COM3", "COM5",
                              "COM7",         "COM9",        "\\\\.\\COM10", "\\\\.\\COM14"};

std::unique_ptr<MaquinaGravada> Gravada() {
  std::unique_ptr<MaquinaGravada> maquina(new MaquinaGravada);
  // The registry's order is the drivers' order of arrival, not the ports'.
  for (const Adaptador& a : kAdaptadores) {
    maquina->mapa.push_back(a.mapeamento);
    if (!a.dispositivo.porta.empty()) maquina->dispositivos.push_back(a.dispositivo);
  }
  return maquina;
}

TEST(PortasWindows, CadaAdaptadorComONomeDeAberturaESuaDescricao) {
  static_assert(std::size(kOrdem) == std::size(kAdaptadores), "every adapter has its place");
  PortasWindows portas(Gravada());
  const std::vector<PortaSerial> lista = portas.Lista();
  std::vector<std::string> nomes;
  for (const PortaSerial& p : lista) nomes.push_back(p.nome);
  ASSERT_EQ(nomes, std::vector<std::string>(std::begin(kOrdem), std::end(kOrdem)));
  for (const Adaptador& a : kAdaptadores) {
    const auto porta = std::find_if(lista.begin(), lista.end(),
                                    [&](const PortaSerial& p) { return p.nome == a.nome; });
    ASSERT_NE(porta, lista.end()) << a.caso;
    EXPECT_EQ(porta->descricao, a.descricao) << a.caso;
    EXPECT_TRUE(porta->nomesEstaveis.empty()) << a.caso;
  }
}

TEST(PortasWindows, MapaVazioOuRepetido) {
  std::unique_ptr<MaquinaGravada> maquina(new MaquinaGravada);
  MaquinaGravada* gravada = maquina.get();
  PortasWindows portas(std::move(maquina));
  EXPECT_TRUE(portas.Lista().empty()) << "a machine with no serial port";
  // Two drivers claiming one name (a conflict the user must sort out in the
  // device manager): the port is listed once.
  gravada->mapa = {{"\\Device\\VCP0", "COM4"}, {"\\Device\\Serial3", "COM4"}};
  ASSERT_EQ(portas.Lista().size(), 1u);
}

TEST(PortasWindows, DescricoesLidasDeNovoSoQuandoOMapaMudaOuORenova) {
  std::unique_ptr<MaquinaGravada> maquina = Gravada();
  MaquinaGravada* gravada = maquina.get();
  PortasWindows portas(std::move(maquina));
  portas.Lista();
  portas.Lista();
  EXPECT_EQ(gravada->leiturasDispositivos, 1) << "the same map: the descriptions kept";

  // An adapter plugged in adds its mapping.
  gravada->mapa.push_back({"\\Device\\VCP1", "COM6"});
  gravada->dispositivos.push_back({"COM6", "USB Serial Port (COM6)", "", "FTDI"});
  const std::vector<PortaSerial> comNovo = portas.Lista();
  EXPECT_EQ(gravada->leiturasDispositivos, 2);
  const auto novo = std::find_if(comNovo.begin(), comNovo.end(),
                                 [](const PortaSerial& p) { return p.nome == "COM6"; });
  ASSERT_NE(novo, comNovo.end());
  EXPECT_EQ(novo->descricao, "USB Serial Port (COM6), FTDI");

  // Another adapter in its place at the same number under the same driver:
  // the map looks the same, the system's notice makes the difference.
  gravada->dispositivos.back() = {"COM6", "USB Serial Port (COM6)", "", "Outra Marca"};
  portas.Lista();
  EXPECT_EQ(gravada->leiturasDispositivos, 2);
  portas.Renova();
  const std::vector<PortaSerial> renovada = portas.Lista();
  EXPECT_EQ(gravada->leiturasDispositivos, 3);
  const auto trocado = std::find_if(renovada.begin(), renovada.end(),
                                    [](const PortaSerial& p) { return p.nome == "COM6"; });
  ASSERT_NE(trocado, renovada.end());
  EXPECT_EQ(trocado->descricao, "USB Serial Port (COM6), Outra Marca");
}

TEST(PortasWindows, NomeDeAbertura) {
  const struct {
    const char* porta;
    const char* nome;
  } casos[] = {
      {"COM1", "COM1"},         {"COM9", "COM9"},         {"com3", "com3"},
      {"COM10", "\\\\.\\COM10"}, {"COM255", "\\\\.\\COM255"}, {"COM0", "\\\\.\\COM0"},
      {"CNCA0", "\\\\.\\CNCA0"},
  };
  for (const auto& c : casos) EXPECT_EQ(PortasWindows::NomeDeAbertura(c.porta), c.nome) << c.porta;
}

}  // namespace
