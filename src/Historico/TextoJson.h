// JSON as every program of the project writes it: one line, members in the
// order they were added, numbers without the locale's decimal comma, and
// each text (a member's name too) escaped by Utf8Reversivel, so that a byte
// of another encoding in a file name or a device's answer is kept, and read
// back, instead of failing or being replaced.
#ifndef ZQX_HISTORICO_TEXTOJSON_H
#define ZQX_HISTORICO_TEXTOJSON_H

#include <nlohmann/json.hpp>
#include <string>

class TextoJson {
 public:
  static std::string De(const nlohmann::ordered_json& valor);
  // Reads `texto` as JSON, each text recovered (Utf8Reversivel::Recupera);
  // a text that is not JSON (a row another program wrote by hand) comes back
  // as the JSON string holding it; an empty text as null.
  static nlohmann::ordered_json Le(const std::string& texto);
};

#endif
