/*
 * Maps an AcaoHistorico to a row of the table `acoes` and back, and builds the SQL that inserts
 * and reads those rows. COLUNAS drives it all: the column names, the placeholders, the values
 * written and the fields read come from walking it in order, so a column's position is the same in
 * the statement and in the row. Writing goes through Valores and Insere; reading goes through
 * Seleciona, which collects records, or Percorre, which hands raw rows to a callback that can turn
 * them into records with Le. Values travel as numbered parameters, apart from the SQL text.
 */
#include "TabelaAcoes.h"

#include <cstdlib>
#include <iterator>
#include <optional>
#include <type_traits>

#include "TextoJson.h"
#include "Utf8Reversivel.h"

namespace {

using Valor = ConexaoBanco::Valor;
using Identidade = AcaoHistorico::Identidade;

// What a user gave (port names, file names, a device's serial) as text a
// server in UTF-8 always takes, its bytes recoverable on reading.
std::string Utf8Valido(const std::string& texto) { return Utf8Reversivel::Escapa(texto); }
// NULL reads as an empty text, which undoes TextoOuNulo.
std::string Lido(const Valor& v) { return v ? Utf8Reversivel::Recupera(*v) : std::string(); }
// JSON text, whose strings TextoJson::Le recovers one by one.
std::string JsonLido(const Valor& v) { return v ? *v : std::string(); }

// An empty text stays an empty text here, not NULL.
Valor Texto(const std::string& texto) { return Utf8Valido(texto); }
Valor TextoOuNulo(const std::string& texto) {
  return texto.empty() ? Valor() : Valor(Utf8Valido(texto));
}
Valor Numero(long long n) { return std::to_string(n); }
template <typename T>
Valor Opcional(const std::optional<T>& valor) {
  if (!valor) return Valor();
  // Chosen at compile time, because std::to_string has no overload for a string.
  if constexpr (std::is_same_v<T, std::string>) {
    return Utf8Valido(*valor);
  } else {
    return std::to_string(*valor);
  }
}
Valor Json(const nlohmann::ordered_json& json) {
  return json.is_null() ? Valor() : Valor(TextoJson::De(json));
}

// NULL gives 0, which ProximaSequencia relies on for a station without rows.
long long NumeroLido(const Valor& v) { return v ? std::strtoll(v->c_str(), nullptr, 10) : 0; }
std::optional<int> OpcionalLido(const Valor& v) {
  // Keeps "not read" apart from a value of 0.
  if (!v) return std::nullopt;
  return static_cast<int>(std::strtol(v->c_str(), nullptr, 10));
}
// The identity after, made when one of its columns holds a value.
Identidade& Depois(AcaoHistorico& a) {
  // Made once only: a second emplace would wipe what an earlier column had filled in.
  if (!a.depois) a.depois.emplace();
  return *a.depois;
}
const Identidade& DepoisOuVazia(const AcaoHistorico& a) {
  // Static because the function returns a reference, which a local object would leave dangling.
  static const Identidade vazia;
  return a.depois ? *a.depois : vazia;
}

// One column: its name and the functions that take it from a record and put it back. The lambdas
// in COLUNAS capture nothing, which is what lets them convert to these plain pointers.
struct Coluna {
  const char* nome;
  Valor (*escreve)(const AcaoHistorico& a);
  // Null for a column the record derives from others.
  void (*le)(AcaoHistorico& a, const Valor& v);
};

// In the order of the SELECT's columns and of the INSERT's parameters.
const Coluna COLUNAS[] = {
    {"id", [](const AcaoHistorico& a) { return Texto(a.id); },
     [](AcaoHistorico& a, const Valor& v) { a.id = Lido(v); }},
    {"estacao", [](const AcaoHistorico& a) { return Texto(a.estacao); },
     [](AcaoHistorico& a, const Valor& v) { a.estacao = Lido(v); }},
    {"programa", [](const AcaoHistorico& a) { return Texto(a.programa); },
     [](AcaoHistorico& a, const Valor& v) { a.programa = Lido(v); }},
    {"comando", [](const AcaoHistorico& a) { return Texto(a.comando); },
     [](AcaoHistorico& a, const Valor& v) { a.comando = Lido(v); }},
    {"porta", [](const AcaoHistorico& a) { return TextoOuNulo(a.porta); },
     [](AcaoHistorico& a, const Valor& v) { a.porta = Lido(v); }},
    {"serie", [](const AcaoHistorico& a) { return Opcional(a.antes.serie); },
     [](AcaoHistorico& a, const Valor& v) {
       // Without the test, NULL would become an empty serial number that counts as read.
       if (v) a.antes.serie = Lido(v);
     }},
    {"modelo", [](const AcaoHistorico& a) { return Opcional(a.antes.modelo); },
     [](AcaoHistorico& a, const Valor& v) { a.antes.modelo = OpcionalLido(v); }},
    {"hardware", [](const AcaoHistorico& a) { return Opcional(a.antes.hardware); },
     [](AcaoHistorico& a, const Valor& v) { a.antes.hardware = OpcionalLido(v); }},
    {"firmware", [](const AcaoHistorico& a) { return Opcional(a.antes.firmware); },
     [](AcaoHistorico& a, const Valor& v) { a.antes.firmware = OpcionalLido(v); }},
    {"serie_depois", [](const AcaoHistorico& a) { return Opcional(DepoisOuVazia(a).serie); },
     [](AcaoHistorico& a, const Valor& v) {
       // The test keeps `depois` unset when the four columns after the action are all NULL; a bare
       // call to Depois would create it for each row. So an identity with no field filled in reads
       // back as none.
       if (v) Depois(a).serie = Lido(v);
     }},
    {"modelo_depois", [](const AcaoHistorico& a) { return Opcional(DepoisOuVazia(a).modelo); },
     [](AcaoHistorico& a, const Valor& v) {
       if (v) Depois(a).modelo = OpcionalLido(v);
     }},
    {"hardware_depois",
     [](const AcaoHistorico& a) { return Opcional(DepoisOuVazia(a).hardware); },
     [](AcaoHistorico& a, const Valor& v) {
       if (v) Depois(a).hardware = OpcionalLido(v);
     }},
    {"firmware_depois",
     [](const AcaoHistorico& a) { return Opcional(DepoisOuVazia(a).firmware); },
     [](AcaoHistorico& a, const Valor& v) {
       if (v) Depois(a).firmware = OpcionalLido(v);
     }},
    {"pedido", [](const AcaoHistorico& a) { return Json(a.pedido); },
     [](AcaoHistorico& a, const Valor& v) { a.pedido = TextoJson::Le(JsonLido(v)); }},
    {"confirmado", [](const AcaoHistorico& a) { return Json(a.confirmado); },
     [](AcaoHistorico& a, const Valor& v) { a.confirmado = TextoJson::Le(JsonLido(v)); }},
    {"resultado", [](const AcaoHistorico& a) { return Texto(a.Resultado()); }, nullptr},
    {"codigo", [](const AcaoHistorico& a) { return Numero(a.codigo); },
     [](AcaoHistorico& a, const Valor& v) { a.codigo = static_cast<int>(NumeroLido(v)); }},
    {"mensagem", [](const AcaoHistorico& a) { return TextoOuNulo(a.mensagem); },
     [](AcaoHistorico& a, const Valor& v) { a.mensagem = Lido(v); }},
    {"inicio", [](const AcaoHistorico& a) { return Texto(a.inicio); },
     [](AcaoHistorico& a, const Valor& v) { a.inicio = Lido(v); }},
    {"duracao_ms", [](const AcaoHistorico& a) { return Numero(a.duracaoMs); },
     [](AcaoHistorico& a, const Valor& v) { a.duracaoMs = NumeroLido(v); }},
    {"sequencia", [](const AcaoHistorico& a) { return Numero(a.sequencia); },
     [](AcaoHistorico& a, const Valor& v) { a.sequencia = NumeroLido(v); }},
};

// "id, estacao, ..." and "$1, $2, ...".
std::string Nomes() {
  std::string nomes;
  for (const Coluna& c : COLUNAS) nomes += std::string(nomes.empty() ? "" : ", ") + c.nome;
  return nomes;
}

std::string Parametros() {
  std::string parametros;
  // Counts from 1, as SQL placeholders do, and up to the size of COLUNAS, so the list matches what
  // Valores returns.
  for (size_t i = 1; i <= std::size(COLUNAS); ++i)
    parametros += (i > 1 ? ", $" : "$") + std::to_string(i);
  return parametros;
}

}  // namespace

std::string TabelaAcoes::Ordem(bool maisNovasPrimeiro) {
  // The id last: rows written before the sequence was kept all hold 0.
  const char* const campos[] = {"inicio", "estacao", "sequencia", "id"};
  std::string ordem;
  for (const char* campo : campos) {
    // DESC applies only to the column it follows, so it is repeated for each: "inicio DESC,
    // estacao DESC, sequencia DESC, id DESC".
    ordem += (ordem.empty() ? "" : ", ") + std::string(campo) + (maisNovasPrimeiro ? " DESC" : "");
  }
  return ordem;
}

bool TabelaAcoes::ProximaSequencia(ConexaoBanco& conexao, const std::string& estacao,
                                   long long* sequencia) {
  std::vector<ConexaoBanco::Linha> linhas;
  // max() over no rows still returns one row, holding NULL, so a new station starts at 1; a
  // highest value of 41 gives 42. Nothing is reserved: until a row with that number is inserted,
  // another call gets the same one. On failure `*sequencia` is left as it was.
  if (!conexao.Executa("SELECT max(sequencia) FROM acoes WHERE estacao = $1", {estacao}, &linhas))
    return false;
  *sequencia = (linhas.empty() ? 0 : NumeroLido(linhas[0][0])) + 1;
  return true;
}

std::vector<std::string> TabelaAcoes::Colunas() {
  std::vector<std::string> nomes;
  for (const Coluna& c : COLUNAS) nomes.push_back(c.nome);
  return nomes;
}

std::vector<Valor> TabelaAcoes::Valores(const AcaoHistorico& acao) {
  std::vector<Valor> valores;
  for (const Coluna& c : COLUNAS) valores.push_back(c.escreve(acao));
  return valores;
}

bool TabelaAcoes::Insere(ConexaoBanco& conexao, const AcaoHistorico& acao) {
  // Built on the first call and reused. The conflict clause makes sending the same action again
  // harmless: a row with that id is kept as first stored.
  static const std::string sql = "INSERT INTO acoes (" + Nomes() + ") VALUES (" + Parametros() +
                                 ") ON CONFLICT (id) DO NOTHING";
  return conexao.Executa(sql, Valores(acao), nullptr);
}

AcaoHistorico TabelaAcoes::Le(const ConexaoBanco::Linha& linha) {
  AcaoHistorico acao;
  // Stops at the shorter of the two, so a row with fewer columns leaves the remaining fields at
  // their defaults.
  for (size_t i = 0; i < std::size(COLUNAS) && i < linha.size(); ++i) {
    // Skips `resultado`, which is written for queries to filter on but worked out again by
    // Resultado() in the record.
    if (COLUNAS[i].le) COLUNAS[i].le(acao, linha[i]);
  }
  return acao;
}

bool TabelaAcoes::Seleciona(ConexaoBanco& conexao, const std::string& resto,
                            const std::vector<Valor>& valores, std::vector<AcaoHistorico>* acoes) {
  std::vector<ConexaoBanco::Linha> linhas;
  // `resto` enters the SQL as it is, so values belong in `valores` with a placeholder. The records
  // are appended to `*acoes`, which a failed query leaves untouched.
  if (!conexao.Executa("SELECT " + Nomes() + " FROM acoes " + resto, valores, &linhas))
    return false;
  for (const ConexaoBanco::Linha& linha : linhas) acoes->push_back(Le(linha));
  return true;
}

namespace {

// The device's actions: on `filtro.serie`, or on another number of one of
// its spans there.
std::string CondicaoSerie(const FiltroHistorico& filtro, std::vector<Valor>* valores) {
  const auto parametro = [valores](const std::string& valor) {
    valores->push_back(valor);
    // The size after the push is the value's own placeholder number, whatever was added before.
    return "$" + std::to_string(valores->size());
  };
  const auto numero = [&parametro](const std::string& serie) {
    const std::string p = parametro(serie);
    // One bound value serves both comparisons, since a numbered placeholder may be repeated.
    return "(serie = " + p + " OR serie_depois = " + p + ")";
  };
  // For serie A and one span of serie B at station X this gives "((serie = $1 OR serie_depois =
  // $1) OR ((serie = $2 OR serie_depois = $2) AND estacao = $3))". The outer parentheses matter:
  // AND binds tighter than OR, so without them the filters that Percorre adds would apply to the
  // last alternative only.
  std::string condicao = "(" + numero(filtro.serie);
  for (const FiltroHistorico::Trecho& t : filtro.trechos) {
    condicao += " OR (" + numero(t.serie);
    if (!t.estacao.empty()) condicao += " AND estacao = " + parametro(t.estacao);
    if (!t.porta.empty()) condicao += " AND porta = " + parametro(t.porta);
    // Open at the start and closed at the end: of two spans that meet at one instant, only the
    // earlier takes a row from that instant.
    if (!t.depoisDe.empty()) condicao += " AND inicio > " + parametro(t.depoisDe);
    if (!t.ate.empty()) condicao += " AND inicio <= " + parametro(t.ate);
    condicao += ")";
  }
  return condicao + ")";
}

}  // namespace

bool TabelaAcoes::Percorre(ConexaoBanco& conexao, const FiltroHistorico& filtro,
                           const ConexaoBanco::Cada& cada, bool naOrdem) {
  std::string onde;
  std::vector<Valor> valores;
  const auto condicao = [&](const std::string& texto, const std::string& valor) {
    // An empty filter field means no restriction, and takes no placeholder.
    if (valor.empty()) return;
    valores.push_back(valor);
    const std::string parametro = "$" + std::to_string(valores.size());
    std::string c = texto;
    // Ends because the replacement, such as "$3", holds no question mark.
    for (size_t p; (p = c.find('?')) != std::string::npos;) c.replace(p, 1, parametro);
    onde += (onde.empty() ? "WHERE " : " AND ") + c;
  };
  // Must come before the other conditions: it assigns `onde` instead of appending, and they choose
  // between WHERE and AND by whether `onde` is empty.
  if (!filtro.serie.empty()) onde = "WHERE " + CondicaoSerie(filtro, &valores);
  condicao("inicio >= ?", filtro.desde);
  // Excludes the end instant, unlike the end of a span in CondicaoSerie.
  condicao("inicio < ?", filtro.ate);
  condicao("estacao = ?", filtro.estacao);
  condicao("comando = ?", filtro.comando);
  condicao("resultado = ?", filtro.resultado);
  // NOT INDEXED is SQLite syntax that PostgreSQL does not accept, so `naOrdem` false suits an
  // SQLite connection only. It bars the use of indexes for this scan, and without ORDER BY the
  // caller cannot count on an order.
  std::string resto = naOrdem ? onde + " ORDER BY " + Ordem(filtro.maisNovasPrimeiro)
                              : "NOT INDEXED " + onde;
  // Zero or less means no limit.
  if (filtro.limite > 0) resto += " LIMIT " + std::to_string(filtro.limite);
  return conexao.Percorre("SELECT " + Nomes() + " FROM acoes " + resto, valores, cada);
}
