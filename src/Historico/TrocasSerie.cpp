#include "TrocasSerie.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using Valor = ConexaoBanco::Valor;
using Trecho = FiltroHistorico::Trecho;

// An action that changed the serial number the device reports.
const char* const TROCA = " AND serie IS NOT NULL AND serie_depois IS NOT NULL AND serie <> serie_depois";

// One change: the number on its other side (before it, going back; after it,
// going forward), where and when.
struct Troca {
  std::string outra;
  Valor estacao;
  Valor porta;
  std::string inicio;
};

// The changes of the query `sql` (its columns: the other number, station,
// port, start) appended to `*trocas`.
bool Trocas(ConexaoBanco& conexao, const std::string& sql, const std::vector<Valor>& valores,
            std::vector<Troca>* trocas) {
  std::vector<ConexaoBanco::Linha> linhas;
  if (!conexao.Executa(sql, valores, &linhas)) return false;
  for (const ConexaoBanco::Linha& l : linhas) {
    if (l.size() < 4 || !l[0] || !l[3]) continue;
    trocas->push_back({*l[0], l[1], l[2], *l[3]});
  }
  return true;
}

// The one change of `sql`, if any.
bool Uma(ConexaoBanco& conexao, const std::string& sql, const std::vector<Valor>& valores,
         std::optional<Troca>* troca) {
  std::vector<Troca> trocas;
  if (!Trocas(conexao, sql, valores, &trocas)) return false;
  if (trocas.empty()) {
    troca->reset();
  } else {
    *troca = trocas.front();
  }
  return true;
}

// The start of the last change away from `serie` before `antes`, at
// `estacao` and `porta` when given; empty when there is none.
bool UltimaSaida(ConexaoBanco& conexao, const std::string& serie, const std::string& antes,
                 const Valor& estacao, const Valor& porta, std::string* inicio) {
  std::vector<Valor> valores{serie, antes};
  std::string sql = std::string("SELECT max(inicio) FROM acoes WHERE serie = $1") + TROCA +
                    " AND inicio < $2";
  if (estacao && porta) {
    valores.push_back(estacao);
    valores.push_back(porta);
    sql += " AND estacao = $3 AND porta = $4";
  }
  std::vector<ConexaoBanco::Linha> linhas;
  if (!conexao.Executa(sql, valores, &linhas)) return false;
  inicio->clear();
  if (!linhas.empty() && !linhas[0].empty() && linhas[0][0]) *inicio = *linhas[0][0];
  return true;
}

// Going back from the change `troca` into a number from `troca.outra`: the
// span where the device was `troca.outra`, in `*trecho` (empty `serie`: none
// can be told), and the change that gave it that number, when it is the
// one to follow further back.
bool Anterior(ConexaoBanco& conexao, const Troca& troca, Trecho* trecho,
              std::optional<Troca>* seguinte) {
  const std::string& serie = troca.outra;
  if (!Uma(conexao,
           std::string("SELECT serie, estacao, porta, inicio FROM acoes WHERE serie_depois = $1") +
               TROCA + " AND inicio < $2 ORDER BY inicio DESC LIMIT 1",
           {serie, troca.inicio}, seguinte)) {
    return false;
  }
  std::string saida;
  if (!UltimaSaida(conexao, serie, troca.inicio, std::nullopt, std::nullopt, &saida)) return false;
  *trecho = Trecho{serie, "", "", "", troca.inicio};
  if (*seguinte && (saida.empty() || (*seguinte)->inicio > saida)) {
    // Given to a unit and not given up since: this unit's, wherever it went.
    trecho->depoisDe = (*seguinte)->inicio;
    return true;
  }
  seguinte->reset();
  // A number the unit came with: its own only where the change was made.
  if (!troca.estacao || !troca.porta) {
    trecho->serie.clear();
    return true;
  }
  trecho->estacao = *troca.estacao;
  trecho->porta = *troca.porta;
  return UltimaSaida(conexao, serie, troca.inicio, troca.estacao, troca.porta, &trecho->depoisDe);
}

// Going forward from the change `troca` away to `troca.outra`: the span
// where the device is `troca.outra`, in `*trecho`, and the change that gives
// it up, if any.
bool Posterior(ConexaoBanco& conexao, const Troca& troca, Trecho* trecho,
               std::optional<Troca>* seguinte) {
  if (!Uma(conexao,
           std::string("SELECT serie_depois, estacao, porta, inicio FROM acoes WHERE serie = $1") +
               TROCA + " AND inicio > $2 ORDER BY inicio LIMIT 1",
           {troca.outra, troca.inicio}, seguinte)) {
    return false;
  }
  *trecho = Trecho{troca.outra, "", "", troca.inicio, *seguinte ? (*seguinte)->inicio : ""};
  return true;
}

}  // namespace

bool TrocasSerie::Segue(ConexaoBanco& conexao, FiltroHistorico* filtro, bool* truncado) {
  filtro->trechos.clear();
  *truncado = false;
  if (filtro->serie.empty()) return true;
  for (const bool antes : {true, false}) {
    // Every change into the number asked (going back) or away from it
    // (going forward) starts a chain of its own.
    std::vector<Troca> inicios;
    const std::string sql =
        antes ? std::string("SELECT serie, estacao, porta, inicio FROM acoes WHERE serie_depois = $1")
              : std::string("SELECT serie_depois, estacao, porta, inicio FROM acoes WHERE serie = $1");
    if (!Trocas(conexao, sql + TROCA, {filtro->serie}, &inicios)) return false;
    for (const Troca& inicio : inicios) {
      std::optional<Troca> troca = inicio;
      // Each step goes further back or on in time, so a chain ends.
      while (troca) {
        Trecho trecho;
        std::optional<Troca> seguinte;
        if (!(antes ? Anterior(conexao, *troca, &trecho, &seguinte)
                    : Posterior(conexao, *troca, &trecho, &seguinte))) {
          return false;
        }
        if (trecho.serie.empty()) break;
        if (filtro->trechos.size() >= LIMITE_TRECHOS) {
          *truncado = true;
          return true;
        }
        filtro->trechos.push_back(trecho);
        troca = std::move(seguinte);
      }
    }
  }
  return true;
}
