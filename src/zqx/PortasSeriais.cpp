#include "PortasSeriais.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::map<std::string, std::vector<std::string>> PortasSeriais::NomesEstaveis(
    const std::string& pasta) {
  std::map<std::string, std::vector<std::string>> nomes;
  std::error_code erro;
  for (const fs::directory_entry& entrada : fs::directory_iterator(pasta, erro)) {
    const fs::path porta = fs::canonical(entrada.path(), erro);
    if (!erro) nomes[porta.string()].push_back(entrada.path().string());
  }
  for (auto& par : nomes) std::sort(par.second.begin(), par.second.end());
  return nomes;
}

std::string PortasSeriais::Texto(const std::vector<std::string>& portas,
                                 const std::map<std::string, std::vector<std::string>>& nomes) {
  if (portas.empty()) return "Nenhuma porta serial encontrada.\n";
  std::string texto;
  for (const std::string& porta : portas) {
    texto += porta;
    const auto estaveis = nomes.find(porta);
    if (estaveis != nomes.end()) {
      for (const std::string& nome : estaveis->second) texto += "  " + nome;
    }
    texto += '\n';
  }
  return texto;
}
