/*
 * Collects named values in an ordered JSON object, each setter returning the object so calls can
 * be chained. Setting a name again replaces its value and keeps its place.
 */
#include "ObjetoJson.h"

#include <cmath>

#include "TextoJson.h"

ObjetoJson& ObjetoJson::Texto(const char* nome, const wxString& valor) {
  campos[nome] = valor.utf8_string();
  return *this;
}

ObjetoJson& ObjetoJson::Inteiro(const char* nome, long valor) {
  campos[nome] = valor;
  return *this;
}

ObjetoJson& ObjetoJson::Numero(const char* nome, double valor) {
  campos[nome] = std::isfinite(valor) ? nlohmann::ordered_json(valor) : nlohmann::ordered_json();
  return *this;
}

ObjetoJson& ObjetoJson::Logico(const char* nome, bool valor) {
  campos[nome] = valor;
  return *this;
}

ObjetoJson& ObjetoJson::Objeto(const char* nome, const ObjetoJson& valor) {
  // Copies the fields, so later changes to `valor` do not show here.
  campos[nome] = valor.campos;
  return *this;
}

ObjetoJson& ObjetoJson::Textos(const char* nome, const std::vector<std::string>& valores) {
  campos[nome] = valores;
  return *this;
}

std::string ObjetoJson::Lista(const std::vector<ObjetoJson>& objetos) {
  // Starts as an explicit array so that an empty list is written as [] and not null.
  nlohmann::ordered_json lista = nlohmann::ordered_json::array();
  for (const ObjetoJson& objeto : objetos) lista.push_back(objeto.campos);
  return TextoJson::De(lista);
}
