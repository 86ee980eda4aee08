/*
 * Builds JSON text directly, without a tree: campos holds the members already written and
 * separated by commas. Escrito adds the braces to its result only, so members can still be added
 * after it was called. The typed methods turn their value into JSON and end in Campo, which
 * returns the object for chaining.
 */
#include "ObjetoJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>

// valor must already be JSON, since only the name is quoted here; a repeated name is written
// twice.
ObjetoJson& ObjetoJson::Campo(const char* nome, const std::string& valor) {
  if (!campos.empty()) campos += ',';
  campos += Aspas(nome) + ':' + valor;
  return *this;
}

ObjetoJson& ObjetoJson::Texto(const char* nome, const wxString& valor) {
  return Campo(nome, Aspas(std::string(valor.utf8_str())));
}

ObjetoJson& ObjetoJson::Inteiro(const char* nome, long valor) {
  return Campo(nome, std::to_string(valor));
}

ObjetoJson& ObjetoJson::Numero(const char* nome, double valor) {
  // JSON has no infinity or NaN.
  if (!std::isfinite(valor)) return Campo(nome, "null");
  char texto[32];
  // to_chars never depends on the locale: a PC set to Portuguese still
  // writes a decimal point.
  const std::to_chars_result r = std::to_chars(texto, texto + sizeof texto, valor);
  // to_chars writes no ending zero, so r.ptr marks the end.
  return Campo(nome, std::string(texto, r.ptr));
}

ObjetoJson& ObjetoJson::Logico(const char* nome, bool valor) {
  return Campo(nome, valor ? "true" : "false");
}

ObjetoJson& ObjetoJson::Objeto(const char* nome, const ObjetoJson& valor) {
  return Campo(nome, valor.Escrito());
}

ObjetoJson& ObjetoJson::Textos(const char* nome, const std::vector<std::string>& valores) {
  std::string lista;
  for (const std::string& valor : valores) lista += (lista.empty() ? "" : ",") + Aspas(valor);
  return Campo(nome, '[' + lista + ']');
}

std::string ObjetoJson::Escrito() const { return '{' + campos + '}'; }

std::string ObjetoJson::Lista(const std::vector<ObjetoJson>& objetos) {
  std::string lista;
  for (const ObjetoJson& objeto : objetos) lista += (lista.empty() ? "" : ",") + objeto.Escrito();
  return '[' + lista + ']';
}

std::string ObjetoJson::Aspas(const std::string& texto) {
  std::string saida = "\"";
  for (const char c : texto) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      saida += '\\';
      saida += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      saida += escape;
    } else {
      saida += c;
    }
  }
  return saida + '"';
}
