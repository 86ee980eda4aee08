/*
 * Keeps the simulated device's memory and converts it between its fields, the status frame and a
 * key=value text file. The table kLimiares drives the threshold lookups, ranges, defaults and file
 * keys, so a threshold's row number is also its index in limiares and presos. Salva and Carrega
 * share their key names and must change together. Loading fills a copy, which replaces the object
 * only after the whole file was accepted.
 */
#include "EstadoDispositivo.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "FormatoZQX.h"
#include "Texto.h"

namespace zqxsim {

namespace {
constexpr uint8_t kTipoResposta = 0x53;

// Row order is wire order: row i goes out at record offset 8 + i, so over120 (row 1) lands at
// offset 9. After a rename, Carrega refuses state files holding the old name.
const EstadoDispositivo::Limiar kLimiares[] = {
    {0x02, "under120", "under-voltage threshold, 120 V networks", 80, 115, 100},
    {0x04, "over120", "over-voltage threshold, 120 V networks", 125, 150, 135},
    {0x08, "under220", "under-voltage threshold, 220 V networks", 160, 210, 190},
    {0x10, "over220", "over-voltage threshold, 220 V networks", 230, 260, 245},
};
static_assert(std::size(kLimiares) <= EstadoDispositivo::kVagasLimiares, "the record's room");
const char* const kNomesCalibracao[2] = {"cal1", "cal2"};
// Largest calibration, in tenths of a volt either way, the device keeps.
constexpr int kMaiorCalibracao = 2550;
}  // namespace

const std::vector<EstadoDispositivo::Limiar>& EstadoDispositivo::Limiares() {
  static const std::vector<Limiar> todos(std::begin(kLimiares), std::end(kLimiares));
  return todos;
}

int EstadoDispositivo::IndiceDoSeletor(uint8_t seletor) {
  for (size_t i = 0; i < std::size(kLimiares); ++i) {
    if (kLimiares[i].seletor == seletor) return static_cast<int>(i);
  }
  return -1;
}

int EstadoDispositivo::IndiceDoNome(const std::string& nome) {
  for (size_t i = 0; i < std::size(kLimiares); ++i) {
    if (nome == kLimiares[i].nome) return static_cast<int>(i);
  }
  return -1;
}

// limiares{} zeroes all eight slots and the loop fills four, so record offsets 12 to 15 go out as
// 0.
EstadoDispositivo::EstadoDispositivo()
    : modelo(5), hardware(2), firmware(14), flags(0), limiares{}, serie{}, calibracao{0, 0} {
  for (size_t i = 0; i < std::size(kLimiares); ++i) limiares[i] = kLimiares[i].padrao;
  DefineSerie("ZQX0000000000001");
}

// `indice` must be a valid row: callers have to filter out the -1 of the lookups first.
bool EstadoDispositivo::DefineLimiar(int indice, int valor) {
  const Limiar& limiar = kLimiares[indice];
  if (valor < limiar.minimo || valor > limiar.maximo || presos[indice]) return false;
  limiares[indice] = static_cast<uint8_t>(valor);
  return true;
}

void EstadoDispositivo::DefineSerie(const std::string& texto) {
  // Clearing first keeps the tail of a longer old serial from surviving a shorter new one.
  serie.fill(0);
  for (size_t i = 0; i < texto.size() && i < kTamanhoSerie; ++i)
    serie[i] = static_cast<uint8_t>(texto[i]);
}

std::vector<uint8_t> EstadoDispositivo::RegistroStatus(uint8_t extras) const {
  // These 5 bytes, 8 thresholds and 16 serial bytes make 29; start, length, type, checksum and end
  // bring the frame to 34, or 0x22. `extras` marks this record only and leaves the stored flags
  // alone.
  std::vector<uint8_t> carga = {modelo, hardware, firmware, static_cast<uint8_t>(flags | extras), 0};
  carga.insert(carga.end(), limiares.begin(), limiares.end());
  carga.insert(carga.end(), serie.begin(), serie.end());
  return MontaQuadroZQX(kTipoResposta, carga);
}

int EstadoDispositivo::Salva(const std::string& caminho) const {
  const std::string temporario = caminho + ".tmp";
  {
    std::ofstream out(temporario, std::ios::trunc);
    out << "# zqx-sim device memory\n"
        << "model=" << int{modelo} << "\nhw=" << int{hardware} << "\nfw=" << int{firmware}
        << "\nflags=" << int{static_cast<uint8_t>(flags & kFlagsGuardados)} << "\n";
    for (size_t i = 0; i < std::size(kLimiares); ++i)
      out << kLimiares[i].nome << "=" << int{limiares[i]} << "\n";
    out << "serial=" << ParaHex(std::vector<uint8_t>(serie.begin(), serie.end())) << "\n";
    for (int i = 0; i < 2; ++i) out << kNomesCalibracao[i] << "=" << calibracao[i] << "\n";
    // Closing flushes the buffered text, so a full disk shows in the test below, before the rename
    // replaces the good file.
    out.close();
    if (!out) {
      std::remove(temporario.c_str());
      return -1;
    }
  }
  return std::rename(temporario.c_str(), caminho.c_str()) == 0 ? 0 : -1;
}

int EstadoDispositivo::Carrega(const std::string& caminho, std::string& erro) {
  struct stat info;
  if (stat(caminho.c_str(), &info) != 0 && errno == ENOENT) return 1;
  std::ifstream in(caminho);
  if (!in) {
    erro = caminho + ": cannot be read";
    return -1;
  }
  // Starting from the current values lets missing keys keep them and carries presos over. The map
  // below points into this copy.
  EstadoDispositivo lido = *this;
  std::map<std::string, uint8_t*> bytes = {
      {"model", &lido.modelo}, {"hw", &lido.hardware}, {"fw", &lido.firmware}};
  for (size_t i = 0; i < std::size(kLimiares); ++i) bytes[kLimiares[i].nome] = &lido.limiares[i];
  std::string linha;
  for (int numero = 1; std::getline(in, linha); ++numero) {
    if (linha.empty() || linha[0] == '#') continue;
    const size_t igual = linha.find('=');
    const std::string chave = linha.substr(0, igual);
    const std::string valor = igual == std::string::npos ? "" : linha.substr(igual + 1);
    int n = 0;
    std::vector<uint8_t> serial;
    bool ok = false;
    if (bytes.count(chave)) {
      ok = LeInteiro(valor, 0, 255, n);
      if (ok) *bytes[chave] = static_cast<uint8_t>(n);
    } else if (chave == "flags") {
      // The upper bound is 7, so a line "flags=16" (the bootloader bit) is refused; Salva masks
      // that bit out.
      ok = LeInteiro(valor, 0, kFlagsGuardados, n);
      if (ok) lido.flags = static_cast<uint8_t>(n);
    } else if (chave == "serial") {
      ok = DeHex(valor, serial) && serial.size() == kTamanhoSerie;
      if (ok) std::copy(serial.begin(), serial.end(), lido.serie.begin());
    } else if (chave == kNomesCalibracao[0] || chave == kNomesCalibracao[1]) {
      ok = LeInteiro(valor, -kMaiorCalibracao, kMaiorCalibracao, n);
      if (ok) lido.calibracao[chave == kNomesCalibracao[0] ? 0 : 1] = n;
    }
    if (!ok) {
      erro = caminho + ":" + std::to_string(numero) + ": bad line \"" + linha + "\"";
      return -1;
    }
  }
  // getline also stops on a read error, which must not pass for the end of the file.
  if (in.bad()) {
    erro = caminho + ": read error";
    return -1;
  }
  *this = lido;
  return 0;
}

}  // namespace zqxsim
