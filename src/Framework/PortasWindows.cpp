/*
 * Lists ports by joining two readings: the port map, taken at every call, gives the names, and the
 * device list, kept between calls, gives the descriptions. Names are matched without regard to
 * case throughout.
 */
#include "PortasWindows.h"

#include <algorithm>
#include <cctype>

#include "OrdemNatural.h"

namespace {

std::string Minusculas(std::string texto) {
  for (char& c : texto) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return texto;
}

// Windows' own class drivers sign as "(Standard port types)" or "Microsoft":
// no word about the adapter.
bool FabricanteDiz(const std::string& fabricante, const std::string& nome) {
  if (fabricante.empty() || fabricante[0] == '(' || fabricante == "Microsoft") return false;
  return Minusculas(nome).find(Minusculas(fabricante)) == std::string::npos;
}

std::string Descreve(const LeitorPortasWindows::Dispositivo& d) {
  const std::string nome = d.nomeAmigavel.empty() ? d.descricao : d.nomeAmigavel;
  if (nome.empty()) return d.fabricante;
  return FabricanteDiz(d.fabricante, nome) ? nome + ", " + d.fabricante : nome;
}

bool IgualSemCaixa(const std::string& a, const std::string& b) {
  return Minusculas(a) == Minusculas(b);
}

}  // namespace

PortasWindows::PortasWindows(std::unique_ptr<LeitorPortasWindows> l) : leitor(std::move(l)) {}

void PortasWindows::Renova() { lido = false; }

std::vector<PortaSerial> PortasWindows::Lista() {
  std::vector<LeitorPortasWindows::Mapeamento> agora = leitor->Mapa();
  // The map is compared and saved in the reader's own order, so this must come before the sort
  // below, which reorders the local copy.
  if (!lido || agora != mapa) {
    dispositivos = leitor->Dispositivos();
    mapa = agora;
    lido = true;
  }
  // Two drivers can claim one name; the port is still one.
  std::stable_sort(agora.begin(), agora.end(), [](const auto& a, const auto& b) {
    return OrdemNatural(Minusculas(a.porta), Minusculas(b.porta));
  });
  std::vector<PortaSerial> portas;
  for (const LeitorPortasWindows::Mapeamento& m : agora) {
    if (m.porta.empty()) continue;
    const std::string nome = NomeDeAbertura(m.porta);
    // Looks just at the last port added, which relies on the sort. Because that sort is stable,
    // the entry listed first in the map is the one kept.
    if (!portas.empty() && IgualSemCaixa(portas.back().nome, nome)) continue;
    PortaSerial porta;
    porta.nome = nome;
    porta.descricao = m.dispositivo;
    for (const LeitorPortasWindows::Dispositivo& d : dispositivos) {
      // A matching device with nothing to say leaves the kernel's name in place; among several
      // that do, the last one wins.
      const std::string descricao = IgualSemCaixa(d.porta, m.porta) ? Descreve(d) : "";
      if (!descricao.empty()) porta.descricao = descricao;
    }
    portas.push_back(porta);
  }
  return portas;
}

std::string PortasWindows::NomeDeAbertura(const std::string& porta) {
  // "com5" stays bare with its case kept, while "COM0" and "COM10" fail the test and get the
  // prefix.
  const bool curto = porta.size() == 4 && IgualSemCaixa(porta.substr(0, 3), "COM") &&
                     porta[3] >= '1' && porta[3] <= '9';
  return curto ? porta : "\\\\.\\" + porta;
}
