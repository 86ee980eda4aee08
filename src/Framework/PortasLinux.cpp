#include "PortasLinux.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "OrdemNatural.h"

namespace fs = std::filesystem;

namespace {

// The chip names of the kernel's UART types (the numbers "type" holds), for
// the chips a PC's own ports and add-in cards carry.
const char* const TIPOS_UART[] = {
    nullptr,  "8250",     "16450",   "16550", "16550A", "Cirrus",   "16650",
    "16650V2", "16750",   "Startech", "16C950", "16654", "16850",   "RSA",
    "NS16550A",
};
constexpr int QUANTOS_TIPOS = static_cast<int>(sizeof TIPOS_UART / sizeof TIPOS_UART[0]);

// The first line of the sysfs attribute `arquivo` without the blanks around
// it; empty when there is none.
std::string Atributo(const fs::path& arquivo) {
  std::ifstream entrada(arquivo);
  std::string linha;
  std::getline(entrada, linha);
  const size_t inicio = linha.find_first_not_of(" \t\r");
  if (inicio == std::string::npos) return std::string();
  return linha.substr(inicio, linha.find_last_not_of(" \t\r") + 1 - inicio);
}

// The chip number "type" holds, or -1 when the driver reports none.
int TipoUart(const fs::path& tty) {
  std::ifstream arquivo(tty / "type");
  int tipo = -1;
  return arquivo >> tipo ? tipo : -1;
}

bool EhBluetooth(const fs::path& tty) {
  return fs::exists(tty / "address") && fs::exists(tty / "channel");
}

bool EhPorta(const fs::path& tty) {
  if (fs::exists(tty / "device")) return TipoUart(tty) != 0;
  return EhBluetooth(tty);
}

// The name the link `link` leads to ("ftdi_sio" for .../drivers/ftdi_sio);
// empty when it leads nowhere.
std::string Destino(const fs::path& link) {
  std::error_code erro;
  const fs::path destino = fs::canonical(link, erro);
  return erro ? std::string() : destino.filename().string();
}

// The driver that serves the port whose device folder is `dispositivo`, up
// to `raiz`. Since Linux 6.5 a UART's tty hangs off two generic devices of
// the "serial-base" bus (a controller and a port, with the drivers "ctrl" and
// "port"), which say nothing: the driver that counts is the one above them.
std::string Driver(fs::path dispositivo, const fs::path& raiz) {
  while (dispositivo.has_relative_path() && dispositivo != raiz &&
         Destino(dispositivo / "subsystem") == "serial-base") {
    dispositivo = dispositivo.parent_path();
  }
  return Destino(dispositivo / "driver");
}

// The USB device `dispositivo` belongs to: the nearest folder up to `raiz`
// that has a vendor id. Empty for a device on no USB bus.
fs::path DispositivoUsb(fs::path dispositivo, const fs::path& raiz) {
  for (; dispositivo.has_relative_path() && dispositivo != raiz;
       dispositivo = dispositivo.parent_path()) {
    if (fs::exists(dispositivo / "idVendor")) return dispositivo;
  }
  return fs::path();
}

std::string DescricaoUsb(const fs::path& usb) {
  const std::string fabricante = Atributo(usb / "manufacturer");
  std::string produto = Atributo(usb / "product");
  const std::string id = Atributo(usb / "idVendor") + ":" + Atributo(usb / "idProduct");
  if (produto.empty()) return fabricante.empty() ? "USB " + id : fabricante;
  if (fabricante.empty()) return produto + " (USB " + id + ")";
  // Some adapters repeat the maker at the start of the product.
  if (produto.compare(0, fabricante.size(), fabricante) == 0) return produto;
  return fabricante + " " + produto;
}

void Acrescenta(std::string* descricao, const std::string& parte) {
  if (parte.empty()) return;
  if (!descricao->empty()) *descricao += ", ";
  *descricao += parte;
}

std::string Descricao(const fs::path& tty, const fs::path& raiz) {
  std::string descricao;
  if (EhBluetooth(tty)) {
    Acrescenta(&descricao, "Bluetooth " + Atributo(tty / "address"));
    Acrescenta(&descricao, "canal " + Atributo(tty / "channel"));
    return descricao;
  }
  std::error_code erro;
  const fs::path dispositivo = fs::canonical(tty / "device", erro);
  if (erro) return descricao;
  const fs::path usb = DispositivoUsb(dispositivo, raiz);
  const int tipo = TipoUart(tty);
  if (!usb.empty()) {
    Acrescenta(&descricao, DescricaoUsb(usb));
    const std::string serie = Atributo(usb / "serial");
    if (!serie.empty()) Acrescenta(&descricao, "nº de série " + serie);
  } else if (tipo > 0) {
    Acrescenta(&descricao, tipo < QUANTOS_TIPOS ? std::string("UART ") + TIPOS_UART[tipo]
                                                 : "UART tipo " + std::to_string(tipo));
  }
  const std::string driver = Driver(dispositivo, raiz);
  if (!driver.empty()) Acrescenta(&descricao, "driver " + driver);
  return descricao;
}

// The links in `pasta` by the port each leads to (its canonical path), in
// name order. A link that leads nowhere is left out.
std::map<std::string, std::vector<std::string>> NomesEstaveis(const fs::path& pasta) {
  std::map<std::string, std::vector<std::string>> nomes;
  std::error_code erro;
  for (const fs::directory_entry& entrada : fs::directory_iterator(pasta, erro)) {
    const fs::path porta = fs::canonical(entrada.path(), erro);
    if (!erro) nomes[porta.string()].push_back(entrada.path().string());
  }
  for (auto& par : nomes) std::sort(par.second.begin(), par.second.end());
  return nomes;
}

}  // namespace

std::vector<PortaSerial> PortasLinux::Lista(const std::string& raiz) {
  const fs::path base(raiz), classe = base / "sys" / "class" / "tty", dev = base / "dev";
  std::error_code erro;
  const fs::path raizCanonica = fs::canonical(base, erro);
  std::vector<std::string> ttys;
  for (const fs::directory_entry& entrada : fs::directory_iterator(classe, erro)) {
    const std::string tty = entrada.path().filename().string();
    // A node missing from /dev (a container shows the host's /sys) cannot be
    // opened: it is no port of this machine. access() only looks.
    if (EhPorta(entrada.path()) && access((dev / tty).c_str(), F_OK) == 0) ttys.push_back(tty);
  }
  std::sort(ttys.begin(), ttys.end(), OrdemNatural);
  const auto estaveis = NomesEstaveis(dev / "serial" / "by-id");
  std::vector<PortaSerial> portas;
  for (const std::string& tty : ttys) {
    PortaSerial porta;
    porta.nome = (dev / tty).string();
    porta.descricao = Descricao(classe / tty, raizCanonica);
    const auto links = estaveis.find(fs::canonical(dev / tty, erro).string());
    if (links != estaveis.end()) porta.nomesEstaveis = links->second;
    portas.push_back(porta);
  }
  return portas;
}
