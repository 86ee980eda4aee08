#include "SaidaHistorico.h"

#include <sstream>

#include "ConteudoAcao.h"
#include "TabelaAcoes.h"
#include "TextoJson.h"
#include "Utf8Reversivel.h"

namespace {

using Identidade = AcaoHistorico::Identidade;

// "chave=valor ..." of a JSON object; texts without quotes, a member without
// a value (a reset's "valor") left out.
std::string Pares(const nlohmann::ordered_json& objeto) {
  if (!objeto.is_object()) return objeto.is_null() ? "-" : TextoJson::De(objeto);
  std::string texto;
  for (const auto& campo : objeto.items()) {
    const nlohmann::ordered_json& v = campo.value();
    if (v.is_null()) continue;
    if (!texto.empty()) texto += ' ';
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

// A cell that a spreadsheet would take for a formula starts with one of
// these.
bool PareceFormula(const std::string& texto) {
  return !texto.empty() && std::string("=+-@").find(texto[0]) != std::string::npos;
}

// Appends the field `valor` to `linha`.
void CampoCsv(const ConexaoBanco::Valor& valor, char separador, std::string& linha) {
  if (!valor) return;
  const bool formula = PareceFormula(*valor);
  const char especiais[] = {'"', '\r', '\n', separador, '\0'};
  if (valor->find_first_of(especiais) == std::string::npos) {
    if (formula) linha += '\'';
    linha += *valor;
    return;
  }
  linha += formula ? "\"'" : "\"";
  for (const char c : *valor) {
    linha += c;
    if (c == '"') linha += '"';
  }
  linha += '"';
}

// Writes the record of `valores` in one piece: a stream written field by
// field is several times slower for an export of millions.
void LinhaCsv(std::ostream& saida, const std::vector<ConexaoBanco::Valor>& valores,
              char separador) {
  static thread_local std::string linha;
  linha.clear();
  for (size_t i = 0; i < valores.size(); ++i) {
    if (i) linha += separador;
    CampoCsv(valores[i], separador, linha);
  }
  linha += "\r\n";
  saida.write(linha.data(), static_cast<std::streamsize>(linha.size()));
}

std::string LinhaTexto(const AcaoHistorico& a) {
  const std::vector<std::string> campos = SaidaHistorico::Campos(a);
  std::string linha = campos[0];
  // The changes only when there were some.
  for (size_t i = 1; i < campos.size(); ++i) {
    if (i + 1 < campos.size() || !campos[i].empty()) linha += "  " + campos[i];
  }
  return linha + '\n';
}

template <typename... Opcoes>
std::string Todas(const std::vector<AcaoHistorico>& acoes, SaidaHistorico::Formato formato,
                  Opcoes... opcoes) {
  std::ostringstream texto;
  {
    SaidaHistorico saida(formato, texto, opcoes...);
    for (const AcaoHistorico& a : acoes) saida.Escreve(TabelaAcoes::Valores(a));
  }
  return texto.str();
}

// `texto` on one line: each run of line breaks (a sentence of several
// lines, a blank line between two) a single blank, so that a listing keeps
// one line per action for the scripts that read it.
std::string UmaLinha(const std::string& texto) {
  std::string linha;
  for (const char c : texto) {
    const bool quebra = c == '\n' || c == '\r';
    if (!quebra) {
      linha += c;
    } else if (!linha.empty() && linha.back() != ' ') {
      linha += ' ';
    }
  }
  while (!linha.empty() && linha.back() == ' ') linha.pop_back();
  return linha;
}

}  // namespace

std::vector<std::string> SaidaHistorico::Campos(const AcaoHistorico& a) {
  std::string resultado = a.Resultado();
  if (a.codigo != 0) resultado += ' ' + std::to_string(a.codigo) + ": " + UmaLinha(a.mensagem);
  std::vector<std::string> campos = {a.inicio,
                                     a.estacao,
                                     a.programa,
                                     a.comando,
                                     a.antes.serie && !a.antes.serie->empty() ? *a.antes.serie : "-",
                                     Pares(ConteudoAcao::PedidoEmOrdem(a.comando, a.pedido)),
                                     resultado,
                                     a.depois ? Mudancas(a.antes, *a.depois) : std::string()};
  // A terminal and the window show UTF-8 only: a name's bytes of another
  // encoding as the history stores them.
  for (std::string& campo : campos) campo = Utf8Reversivel::Escapa(campo);
  return campos;
}

SaidaHistorico::SaidaHistorico(Formato f, std::ostream& s, char c)
    : formato(f), saida(s), separador(c) {}

SaidaHistorico::~SaidaHistorico() { Termina(); }

void SaidaHistorico::Comeca() {
  if (comecou) return;
  comecou = true;
  if (formato == JSON) saida << '[';
  if (formato != CSV) return;
  // The byte order mark tells a spreadsheet the text is UTF-8.
  saida << "\xEF\xBB\xBF";
  std::vector<ConexaoBanco::Valor> cabecalho;
  for (const std::string& nome : TabelaAcoes::Colunas()) cabecalho.emplace_back(nome);
  LinhaCsv(saida, cabecalho, separador);
}

void SaidaHistorico::Escreve(const ConexaoBanco::Linha& colunas) {
  Comeca();
  switch (formato) {
    case TEXTO: saida << LinhaTexto(TabelaAcoes::Le(colunas)); break;
    case JSON:
      saida << (escritas ? ",\n" : "\n") << TextoJson::De(TabelaAcoes::Le(colunas).Objeto());
      break;
    case CSV: LinhaCsv(saida, colunas, separador); break;
  }
  ++escritas;
}

void SaidaHistorico::Termina() {
  if (terminou) return;
  Comeca();
  terminou = true;
  if (formato == JSON) saida << "\n]\n";
  saida.flush();
}

std::string SaidaHistorico::Texto(const std::vector<AcaoHistorico>& acoes) {
  return Todas(acoes, TEXTO);
}

std::string SaidaHistorico::Json(const std::vector<AcaoHistorico>& acoes) {
  return Todas(acoes, JSON);
}

std::string SaidaHistorico::Csv(const std::vector<AcaoHistorico>& acoes, char separador) {
  return Todas(acoes, CSV, separador);
}
