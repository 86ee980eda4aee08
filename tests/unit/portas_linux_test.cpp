// The serial ports of a Linux machine found and described from sysfs, against
// a recorded machine laid out as the kernel lays it out (class entries and
// "device" and "driver" links into sys/devices, the USB device above the
// adapter's interface), built in a temporary folder of the test's own: one
// row per kind of port, and the proof that listing opens none of them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PortasLinux.h"
#include "pasta_temporaria.h"
#include "pty_peer.h"
#include "vigia_aberturas.h"

namespace {

namespace fs = std::filesystem;

// One tty of the recorded machine. Paths are under sys/devices; "" for none.
struct Tty {
  const char* caso;
  const char* nome;
  // Where the kernel keeps the tty's own folder (its class entry links there).
  const char* pasta;
  // The device its "device" link leads to; the device above it whose driver
  // serves the port ("" for the same one; a UART since Linux 6.5 has two
  // generic devices of the serial-base bus in between), and that driver.
  const char* dispositivo;
  const char* controlador;
  const char* driver;
  // The USB device above it, and that device's attributes ("name=value;...").
  const char* usb;
  const char* atributosUsb;
  // Attributes of the tty folder itself ("type", a Bluetooth link's).
  const char* atributosTty;
  // Its link in dev/serial/by-id; "" for none.
  const char* porId;
  // How its node in dev is made.
  enum { kSemNo, kArquivo, kEmUso } no;
  // What the listing must say of it; null when it is no port.
  const char* descricao;
};

const char* const kUsb1 = "pci0000:00/0000:00:14.0/usb1/";

const Tty kMaquina[] = {
    {"FTDI adapter", "ttyUSB0", "pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0",
     "pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/ttyUSB0", "", "ftdi_sio", "1-1",
     "idVendor=0403;idProduct=6001;manufacturer=FTDI;product=FT232R USB UART;serial=A50285BI", "",
     "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", Tty::kArquivo,
     "FTDI FT232R USB UART, nº de série A50285BI, driver ftdi_sio"},
    {"CP210x adapter", "ttyUSB1", "pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB1/tty/ttyUSB1",
     "pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB1", "", "cp210x", "1-2",
     "idVendor=10c4;idProduct=ea60;manufacturer=Silicon Labs;"
     "product=CP2102 USB to UART Bridge Controller;serial=0001",
     "", "usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0", Tty::kArquivo,
     "Silicon Labs CP2102 USB to UART Bridge Controller, nº de série 0001, driver cp210x"},
    {"CH340 adapter: no maker, no serial number", "ttyUSB2",
     "pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/ttyUSB2/tty/ttyUSB2",
     "pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/ttyUSB2", "", "ch341-uart", "1-3",
     "idVendor=1a86;idProduct=7523;product=USB Serial", "", "usb-1a86_USB_Serial-if00-port0",
     Tty::kArquivo, "USB Serial (USB 1a86:7523), driver ch341-uart"},
    {"Prolific adapter whose maker has trailing blanks", "ttyUSB3",
     "pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.0/ttyUSB3/tty/ttyUSB3",
     "pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.0/ttyUSB3", "", "pl2303", "1-4",
     "idVendor=067b;idProduct=2303;manufacturer=Prolific Technology Inc.  ;"
     "product=USB-Serial Controller",
     "", "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0", Tty::kArquivo,
     "Prolific Technology Inc. USB-Serial Controller, driver pl2303"},
    {"CDC-ACM device: the tty hangs off the interface", "ttyACM0",
     "pci0000:00/0000:00:14.0/usb1/1-5/1-5:1.0/tty/ttyACM0",
     "pci0000:00/0000:00:14.0/usb1/1-5/1-5:1.0", "", "cdc_acm", "1-5",
     "idVendor=0483;idProduct=5740;manufacturer=STMicroelectronics;"
     "product=STM32 Virtual ComPort;serial=6D8E35A55051",
     "", "usb-STMicroelectronics_STM32_Virtual_ComPort_6D8E35A55051-if00", Tty::kArquivo,
     "STMicroelectronics STM32 Virtual ComPort, nº de série 6D8E35A55051, driver cdc_acm"},
    {"Bluetooth link not connected yet", "rfcomm0", "virtual/tty/rfcomm0", "", "", "", "", "",
     "address=00:1A:7D:DA:71:13;channel=1", "", Tty::kArquivo,
     "Bluetooth 00:1A:7D:DA:71:13, canal 1"},
    {"built-in 16550 behind the serial-base devices of Linux 6.5 on", "ttyS0",
     "pnp0/00:05/00:05:0/00:05:0.0/tty/ttyS0", "pnp0/00:05/00:05:0/00:05:0.0", "pnp0/00:05",
     "serial", "", "", "type=4", "", Tty::kArquivo, "UART 16550A, driver serial"},
    {"UART slot with no chip", "ttyS1", "platform/serial8250/tty/ttyS1", "platform/serial8250", "",
     "serial8250", "", "", "type=0", "", Tty::kArquivo, nullptr},
    {"built-in port another program holds open (an older kernel)", "ttyS2",
     "platform/serial8250/tty/ttyS2", "platform/serial8250", "", "serial8250", "", "", "type=4",
     "", Tty::kEmUso, "UART 16550A, driver serial8250"},
    {"a UART of a type the list does not name", "ttyS10", "platform/serial8250/tty/ttyS10",
     "platform/serial8250", "", "serial8250", "", "", "type=99", "", Tty::kArquivo,
     "UART tipo 99, driver serial8250"},
    {"virtual console", "tty1", "virtual/tty/tty1", "", "", "", "", "", "", "", Tty::kArquivo,
     nullptr},
    {"adapter whose node is missing (a container)", "ttyUSB9",
     "pci0000:00/0000:00:14.0/usb1/1-9/1-9:1.0/ttyUSB9/tty/ttyUSB9",
     "pci0000:00/0000:00:14.0/usb1/1-9/1-9:1.0/ttyUSB9", "", "ftdi_sio", "1-9",
     "idVendor=0403;idProduct=6001", "", "", Tty::kSemNo, nullptr},
};

// The order the ports must come in: natural, ttyS2 before ttyS10.
const char* const kOrdem[] = {"rfcomm0", "ttyACM0", "ttyS0",   "ttyS2",  "ttyS10",
                              "ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB3"};

void Atributos(const fs::path& pasta, const std::string& lista) {
  std::istringstream pares(lista);
  for (std::string par; std::getline(pares, par, ';');) {
    const size_t igual = par.find('=');
    std::ofstream(pasta / par.substr(0, igual)) << par.substr(igual + 1) << "\n";
  }
}

// A relative link, as sysfs makes them; one already there (a device several
// ttys share) is kept.
void Link(const fs::path& alvo, const fs::path& link) {
  if (fs::is_symlink(link)) return;
  fs::create_directories(link.parent_path());
  fs::create_symlink(fs::relative(alvo, link.parent_path()), link);
}

// Lays `t` out under `raiz` as sysfs and /dev show it; `emUso` is the node
// another program holds.
void Constroi(const fs::path& raiz, const Tty& t, const std::string& emUso) {
  const fs::path devices = raiz / "sys" / "devices", pasta = devices / t.pasta;
  fs::create_directories(pasta);
  Link(pasta, raiz / "sys" / "class" / "tty" / t.nome);
  Atributos(pasta, t.atributosTty);
  if (*t.dispositivo != '\0') {
    const fs::path dispositivo = devices / t.dispositivo;
    const fs::path controlador = *t.controlador == '\0' ? dispositivo : devices / t.controlador;
    fs::create_directories(dispositivo);
    Link(dispositivo, pasta / "device");
    // The generic port and controller devices in between, each on the
    // serial-base bus with its generic driver.
    const fs::path base = raiz / "sys" / "bus" / "serial-base";
    for (fs::path d = dispositivo; d != controlador; d = d.parent_path()) {
      const fs::path generico = base / "drivers" / (d == dispositivo ? "port" : "ctrl");
      fs::create_directories(generico);
      Link(base, d / "subsystem");
      Link(generico, d / "driver");
    }
    const fs::path driver = raiz / "sys" / "bus" / "drivers" / t.driver;
    fs::create_directories(driver);
    Link(driver, controlador / "driver");
  }
  if (*t.usb != '\0') Atributos(devices / kUsb1 / t.usb, t.atributosUsb);
  const fs::path no = raiz / "dev" / t.nome;
  if (t.no == Tty::kArquivo) std::ofstream(no).put('\0');
  if (t.no == Tty::kEmUso) fs::create_symlink(emUso, no);
  if (*t.porId != '\0') Link(no, raiz / "dev" / "serial" / "by-id" / t.porId);
}

const Tty* Procura(const std::string& nome) {
  for (const Tty& t : kMaquina) {
    if (nome == t.nome) return &t;
  }
  return nullptr;
}

TEST(PortasLinux, CadaTipoDePortaDescritoSemAbrirNenhuma) {
  zqxtest::PastaTemporaria pasta;
  ASSERT_FALSE(pasta.Pasta().u8string().empty());
  zqxtest::PtyPeer ocupante;
  ASSERT_TRUE(ocupante.Aberto());
  const fs::path raiz = pasta.Pasta().u8string();
  fs::create_directories(raiz / "dev");
  for (const Tty& t : kMaquina) Constroi(raiz, t, ocupante.Porta());
  zqxtest::VigiaAberturas vigia({(raiz / "dev").string(), ocupante.Porta()});
  ASSERT_TRUE(vigia.Vigiando());

  const std::vector<PortaSerial> portas = PortasLinux::Lista(raiz.string());

  size_t linhasDePorta = 0;
  for (const Tty& t : kMaquina) linhasDePorta += t.descricao != nullptr ? 1 : 0;
  ASSERT_EQ(linhasDePorta, std::size(kOrdem)) << "every port of the table has its place in kOrdem";

  EXPECT_EQ(vigia.Aberturas(), std::vector<std::string>{}) << "listing opened a port";
  std::vector<std::string> nomes;
  for (const PortaSerial& p : portas) nomes.push_back(fs::path(p.nome).filename().string());
  ASSERT_EQ(nomes, std::vector<std::string>(std::begin(kOrdem), std::end(kOrdem)));
  for (const PortaSerial& p : portas) {
    const Tty* t = Procura(fs::path(p.nome).filename().string());
    ASSERT_NE(t, nullptr) << p.nome;
    EXPECT_EQ(p.nome, (raiz / "dev" / t->nome).string()) << t->caso;
    EXPECT_EQ(p.descricao, t->descricao) << t->caso;
    const std::vector<std::string> porId =
        *t->porId == '\0' ? std::vector<std::string>{}
                          : std::vector<std::string>{(raiz / "dev/serial/by-id" / t->porId).string()};
    EXPECT_EQ(p.nomesEstaveis, porId) << t->caso;
  }

  // The watch sees an open when there is one.
  const int fd = open((raiz / "dev" / "ttyUSB0").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(vigia.Aberturas(), std::vector<std::string>{(raiz / "dev").string() + "/ttyUSB0"});
}

TEST(PortasLinux, ArvoreQueNaoExisteNaoTemPortas) {
  zqxtest::PastaTemporaria pasta;
  ASSERT_FALSE(pasta.Pasta().u8string().empty());
  EXPECT_TRUE(PortasLinux::Lista(pasta.Pasta().u8string() + "/nada").empty());
  // A class folder but no by-id folder and no node: nothing either.
  fs::create_directories(fs::path(pasta.Pasta().u8string()) / "sys/class/tty/ttyS0/device");
  EXPECT_TRUE(PortasLinux::Lista(pasta.Pasta().u8string()).empty());
}

}  // namespace
