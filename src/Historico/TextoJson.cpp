/*
 * Converts JSON values to one-line text and back.
 */
#include "TextoJson.h"

std::string TextoJson::De(const nlohmann::ordered_json& valor) {
  return valor.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json TextoJson::Le(const std::string& texto) {
  // Parsing empty text fails, which would give an empty string below instead of null.
  if (texto.empty()) return nullptr;
  nlohmann::ordered_json valor =
      nlohmann::ordered_json::parse(texto, nullptr, /*allow_exceptions=*/false);
  if (valor.is_discarded()) return texto;
  return valor;
}
