#include "TextoJson.h"

#include "Utf8Reversivel.h"

namespace {

using Json = nlohmann::ordered_json;

// Whether every text of `valor`, names of members included, is written as
// it is (Utf8Reversivel::Intacto): the usual case, looked at without a copy.
bool Intacto(const Json& valor) {
  if (valor.is_string()) return Utf8Reversivel::Intacto(valor.get_ref<const std::string&>());
  if (valor.is_array()) {
    for (const Json& e : valor) {
      if (!Intacto(e)) return false;
    }
  }
  if (valor.is_object()) {
    for (const auto& m : valor.items()) {
      if (!Utf8Reversivel::Intacto(m.key()) || !Intacto(m.value())) return false;
    }
  }
  return true;
}

// `valor` with `texto` applied to each of its texts and members' names.
Json Cada(const Json& valor, std::string (*texto)(const std::string&)) {
  if (valor.is_string()) return texto(valor.get_ref<const std::string&>());
  if (valor.is_array()) {
    Json lista = Json::array();
    for (const Json& e : valor) lista.push_back(Cada(e, texto));
    return lista;
  }
  if (valor.is_object()) {
    Json objeto = Json::object();
    for (const auto& m : valor.items()) objeto[texto(m.key())] = Cada(m.value(), texto);
    return objeto;
  }
  return valor;
}

}  // namespace

std::string TextoJson::De(const Json& valor) {
  // Escaped, every text is valid UTF-8: the writer's handler never acts.
  const auto Escreve = [](const Json& v) {
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  return Intacto(valor) ? Escreve(valor) : Escreve(Cada(valor, &Utf8Reversivel::Escapa));
}

Json TextoJson::Le(const std::string& texto) {
  if (texto.empty()) return nullptr;
  Json valor = Json::parse(texto, nullptr, /*allow_exceptions=*/false);
  if (valor.is_discarded()) return texto;
  // An escape shows in JSON text as a doubled backslash before the "x".
  if (texto.find("\\\\x") == std::string::npos) return valor;
  return Cada(valor, &Utf8Reversivel::Recupera);
}
