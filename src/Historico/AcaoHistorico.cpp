/*
 * Fills in one recorded action and turns it into JSON. The constructor stamps the start, Depois
 * compares the final identity with the one in antes, Conclui fixes the outcome and duration, and
 * Objeto lays out the fields in a set order, which ordered_json keeps.
 */
#include "AcaoHistorico.h"

#include <wx/string.h>

#include "DataUtc.h"
#include "RegistroStatus.h"

namespace {

template <typename T>
nlohmann::ordered_json OuNulo(const std::optional<T>& valor) {
  // Only a missing value becomes null; a stored 0 or empty string is written as it is.
  return valor ? nlohmann::ordered_json(*valor) : nlohmann::ordered_json();
}

nlohmann::ordered_json TextoOuNulo(const std::string& texto) {
  return texto.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(texto);
}

}  // namespace

bool AcaoHistorico::Identidade::operator==(const Identidade& outra) const {
  return modelo == outra.modelo && hardware == outra.hardware && firmware == outra.firmware &&
         serie == outra.serie;
}

nlohmann::ordered_json AcaoHistorico::Identidade::Objeto() const {
  if (Vazia()) return nullptr;
  return {{"modelo", OuNulo(modelo)},
          {"versaoHardware", OuNulo(hardware)},
          {"versaoFirmware", OuNulo(firmware)},
          {"numeroSerie", OuNulo(serie)}};
}

// The serial number is set even when its text is empty, so the result never counts as Vazia.
AcaoHistorico::Identidade AcaoHistorico::Identidade::De(const RegistroStatus& registro) {
  Identidade identidade;
  identidade.modelo = registro.Modelo();
  identidade.hardware = registro.VersaoHardware();
  identidade.firmware = registro.VersaoFirmware();
  identidade.serie = wxString(registro.NumeroSerie(), wxConvISO8859_1).utf8_string();
  return identidade;
}

// The start comes from agora but the duration from a steady clock, so changing the PC's time
// mid-action does not distort duracaoMs.
AcaoHistorico::AcaoHistorico(std::string c, std::string p,
                             std::chrono::system_clock::time_point agora)
    : comando(std::move(c)),
      porta(std::move(p)),
      inicio(DataUtc::Iso(agora)),
      relogio(std::chrono::steady_clock::now()) {}

void AcaoHistorico::Depois(const Identidade& identidade) {
  // Needs antes to be set already. A field not read differs from one read as 0.
  if (identidade != antes) {
    depois = identidade;
  } else {
    depois.reset();
  }
}

void AcaoHistorico::Conclui(int c, const std::string& m) {
  codigo = c;
  mensagem = c == 0 ? std::string() : m;
  // The cast drops the fraction: 1999.9 ms is kept as 1999.
  duracaoMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - relogio)
                  .count();
}

// sequencia is left out of the object.
nlohmann::ordered_json AcaoHistorico::Objeto() const {
  return {{"versao", VERSAO_FORMATO},
          {"id", id},
          {"estacao", estacao},
          {"programa", programa},
          {"comando", comando},
          {"porta", TextoOuNulo(porta)},
          {"inicio", inicio},
          {"duracaoMs", duracaoMs},
          {"antes", antes.Objeto()},
          {"depois", depois ? depois->Objeto() : nlohmann::ordered_json()},
          {"pedido", pedido},
          {"resultado", Resultado()},
          {"codigo", codigo},
          {"mensagem", TextoOuNulo(mensagem)},
          {"confirmado", confirmado}};
}
