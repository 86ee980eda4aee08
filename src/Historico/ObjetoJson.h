// One JSON object built field by field, in the order the fields are added,
// for the programs that read zqx's output (--json). Texts are UTF-8; the
// object is written as TextoJson writes every JSON of the project.
#ifndef ZQX_HISTORICO_OBJETOJSON_H
#define ZQX_HISTORICO_OBJETOJSON_H

#include <wx/string.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class ObjetoJson {
 public:
  // Each adds the field `nome` (a plain ASCII name, written as it is) and
  // returns the object.
  ObjetoJson& Texto(const char* nome, const wxString& valor);
  ObjetoJson& Inteiro(const char* nome, long valor);
  // Written in the shortest form that reads back as the same double; null when
  // the value is infinite or not a number (JSON has neither).
  ObjetoJson& Numero(const char* nome, double valor);
  ObjetoJson& Logico(const char* nome, bool valor);
  ObjetoJson& Objeto(const char* nome, const ObjetoJson& valor);
  // An array of the UTF-8 texts `valores`, in their order.
  ObjetoJson& Textos(const char* nome, const std::vector<std::string>& valores);

  // `objetos` as one JSON array, on one line.
  static std::string Lista(const std::vector<ObjetoJson>& objetos);
  // The object itself, written by TextoJson::De.
  const nlohmann::ordered_json& Valor() const { return campos; }

 private:
  nlohmann::ordered_json campos = nlohmann::ordered_json::object();
};

#endif
