/*
 * Renders a list of actions as plain lines, a JSON array or CSV. Texto joins the eight fields that
 * Campos makes of each action, and Json joins the objects the actions give of themselves. Csv goes
 * another way: its header and its cells both come from TabelaAcoes, so they follow that table's
 * columns and order. Nothing is kept between calls.
 */
#include "SaidaHistorico.h"

#include "TabelaAcoes.h"
#include "TextoJson.h"

namespace {

using Identidade = AcaoHistorico::Identidade;

// "chave=valor ..." of a JSON object; texts without quotes.
std::string Pares(const nlohmann::ordered_json& objeto) {
  // A value that is no object has no pairs to list, so it is written whole as JSON, and null as
  // "-".
  if (!objeto.is_object()) return objeto.is_null() ? "-" : TextoJson::De(objeto);
  std::string texto;
  for (const auto& campo : objeto.items()) {
    if (!texto.empty()) texto += ' ';
    const nlohmann::ordered_json& v = campo.value();
    // String values go in raw, so a blank inside one looks like the gap between two pairs: the
    // result is for reading, not for parsing back.
    texto += campo.key() + '=' + (v.is_string() ? v.get<std::string>() : TextoJson::De(v));
  }
  return texto.empty() ? "-" : texto;
}

template <typename T>
std::string Texto(const std::optional<T>& valor) {
  // The mark takes part in the comparison of Mudancas: a firmware unknown before and 15 after
  // reads "firmware ? → 15", and two unknown values count as equal.
  if (!valor) return "?";
  // The branch must be chosen at compile time, because std::to_string takes no std::string.
  if constexpr (std::is_same_v<T, std::string>) {
    return *valor;
  } else {
    return std::to_string(*valor);
  }
}

// "firmware 14 → 15, série A → B" for what differs between the two.
std::string Mudancas(const Identidade& antes, const Identidade& depois) {
  std::string texto;
  const auto mudou = [&texto](const char* nome, const std::string& de, const std::string& para) {
    if (de == para) return;
    texto += (texto.empty() ? "" : ", ") + std::string(nome) + ' ' + de + " → " + para;
  };
  mudou("modelo", Texto(antes.modelo), Texto(depois.modelo));
  mudou("hardware", Texto(antes.hardware), Texto(depois.hardware));
  mudou("firmware", Texto(antes.firmware), Texto(depois.firmware));
  mudou("série", Texto(antes.serie), Texto(depois.serie));
  return texto;
}

std::string CampoCsv(const ConexaoBanco::Valor& valor) {
  if (!valor) return std::string();
  if (valor->find_first_of(",\"\r\n") == std::string::npos) return *valor;
  std::string campo = "\"";
  // Quotes are doubled inside the quoted field: a"b becomes "a""b".
  for (const char c : *valor) campo += c == '"' ? std::string("\"\"") : std::string(1, c);
  return campo + '"';
}

std::string LinhaCsv(const std::vector<ConexaoBanco::Valor>& valores) {
  std::string linha;
  for (size_t i = 0; i < valores.size(); ++i) linha += (i ? "," : "") + CampoCsv(valores[i]);
  return linha + "\r\n";
}

}  // namespace

std::vector<std::string> SaidaHistorico::Campos(const AcaoHistorico& a) {
  std::string resultado = a.Resultado();
  if (a.codigo != 0) resultado += ' ' + std::to_string(a.codigo) + ": " + a.mensagem;
  // Texto relies on this order: the start comes first and the changes, the one field it may drop,
  // come last.
  return {a.inicio,
          a.estacao,
          a.programa,
          a.comando,
          a.antes.serie && !a.antes.serie->empty() ? *a.antes.serie : "-",
          Pares(a.pedido),
          resultado,
          a.depois ? Mudancas(a.antes, *a.depois) : std::string()};
}

std::string SaidaHistorico::Texto(const std::vector<AcaoHistorico>& acoes) {
  std::string texto;
  for (const AcaoHistorico& a : acoes) {
    const std::vector<std::string> campos = Campos(a);
    std::string linha = campos[0];
    // The changes only when there were some.
    for (size_t i = 1; i < campos.size(); ++i) {
      // Only the last field is skipped when empty; an empty one before it still gets its two
      // blanks.
      if (i + 1 < campos.size() || !campos[i].empty()) linha += "  " + campos[i];
    }
    texto += linha + '\n';
  }
  return texto;
}

std::string SaidaHistorico::Json(const std::vector<AcaoHistorico>& acoes) {
  std::string texto = "[";
  for (size_t i = 0; i < acoes.size(); ++i) {
    // The separator goes before each element, so no comma trails the last one, and an empty list
    // gives "[", a line break and "]".
    texto += (i ? ",\n" : "\n") + TextoJson::De(acoes[i].Objeto());
  }
  return texto + "\n]\n";
}

std::string SaidaHistorico::Csv(const std::vector<AcaoHistorico>& acoes) {
  std::vector<ConexaoBanco::Valor> cabecalho;
  for (const std::string& nome : TabelaAcoes::Colunas()) cabecalho.emplace_back(nome);
  std::string texto = LinhaCsv(cabecalho);
  for (const AcaoHistorico& a : acoes) texto += LinhaCsv(TabelaAcoes::Valores(a));
  return texto;
}
