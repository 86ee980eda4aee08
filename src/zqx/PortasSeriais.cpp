/*
 * Turns a list of serial ports into text, as a table or as JSON, keeping nothing between calls.
 * The table takes two passes: all cells are gathered first, so that the widest entry of each
 * column is known, and then Linha pads and joins each row.
 */
#include "PortasSeriais.h"

#include <algorithm>

#include "Colunas.h"
#include "ObjetoJson.h"

namespace {

std::string Juntos(const std::vector<std::string>& nomes) {
  std::string juntos;
  for (const std::string& nome : nomes) juntos += (juntos.empty() ? "" : "  ") + nome;
  return juntos;
}

// The line of `celulas`, each but the last padded to the width of its column.
std::string Linha(const std::vector<std::string>& celulas, const std::vector<size_t>& larguras) {
  std::string linha;
  for (size_t i = 0; i < celulas.size(); ++i) {
    linha += celulas[i];
    // `larguras` holds the maximum over these same cells, so the unsigned subtraction cannot wrap:
    // a width of 12 and a cell of 5 give 9 blanks.
    if (i + 1 < celulas.size()) linha += std::string(larguras[i] - Colunas(celulas[i]) + 2, ' ');
  }
  // An empty last cell leaves the padding before it at the end. A line of blanks alone becomes
  // empty, since npos + 1 is 0.
  linha.erase(linha.find_last_not_of(' ') + 1);
  return linha + '\n';
}

}  // namespace

std::string PortasSeriais::Texto(const std::vector<PortaSerial>& portas) {
  if (portas.empty()) return "Nenhuma porta serial encontrada.\n";
  const bool comEstaveis = std::any_of(portas.begin(), portas.end(), [](const PortaSerial& p) {
    return !p.nomesEstaveis.empty();
  });
  std::vector<std::vector<std::string>> linhas = {{"PORTA", "DESCRIÇÃO"}};
  // Header and rows must grow together: `larguras` is sized by the header, and a longer row would
  // index past it.
  if (comEstaveis) linhas[0].push_back("NOME ESTÁVEL");
  for (const PortaSerial& porta : portas) {
    linhas.push_back({porta.nome, porta.descricao});
    if (comEstaveis) linhas.back().push_back(Juntos(porta.nomesEstaveis));
  }
  std::vector<size_t> larguras(linhas[0].size(), 0);
  for (const auto& linha : linhas) {
    for (size_t i = 0; i < linha.size(); ++i) larguras[i] = std::max(larguras[i], Colunas(linha[i]));
  }
  std::string texto;
  for (const auto& linha : linhas) texto += Linha(linha, larguras);
  return texto;
}

std::string PortasSeriais::Json(const std::vector<PortaSerial>& portas) {
  std::vector<ObjetoJson> objetos;
  for (const PortaSerial& porta : portas) {
    objetos.push_back(ObjetoJson()
                          .Texto("porta", wxString::FromUTF8(porta.nome.c_str()))
                          .Texto("descricao", wxString::FromUTF8(porta.descricao.c_str()))
                          .Textos("nomesEstaveis", porta.nomesEstaveis));
  }
  return ObjetoJson::Lista(objetos) + '\n';
}
