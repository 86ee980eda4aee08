// One action a station did to a device, as the history keeps it and as zqx
// prints it with --json: what was done, from which station and program, on
// which port, to which device (as read before and, where it changed, after),
// what was asked, what the device confirmed, how it ended, when it started and
// how long it took.
//
// Both programs fill it alike: made when the action starts (which stamps the
// start), given the device's identity and what was asked as the action goes,
// concluded with the result, and handed to Historico::Registra:
//
//   AcaoHistorico acao(AcaoHistorico::SET, porta);
//   acao.Antes(AcaoHistorico::Identidade::De(registroLido));
//   acao.pedido = ConteudoAcao::PedidoAjuste("subtensao-120", "90");
//   ... the group runs ...
//   acao.Depois(AcaoHistorico::Identidade::De(registroDaResposta));
//   acao.confirmado = ConteudoAcao::Confirmado("90");
//   acao.Conclui(0, "");
//   historico.Registra(acao);
#ifndef ZQX_HISTORICO_ACAOHISTORICO_H
#define ZQX_HISTORICO_ACAOHISTORICO_H

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class RegistroStatus;

struct AcaoHistorico {
  // The kinds of action, named after the zqx commands that do them. The
  // window's connection with its status read is a STATUS, a setting a SET, a
  // firmware update from either button a FLASH, a package built a PACOTE.
  static constexpr const char* STATUS = "status";
  static constexpr const char* SET = "set";
  static constexpr const char* FLASH = "flash";
  static constexpr const char* RUN = "run";
  static constexpr const char* PACOTE = "pacote";
  // A settings profile saved from a device or applied to one (zqx perfil);
  // the window records each setting a profile applies as a SET.
  static constexpr const char* PERFIL = "perfil";
  // The "versao" of the JSON object: raised only when a field changes meaning
  // or goes away; new fields may appear without it.
  static constexpr int VERSAO_FORMATO = 1;

  // The device as a status record shows it; what the action could not read
  // stays empty (a device in its bootloader gives only model and hardware).
  struct Identidade {
    std::optional<int> modelo;
    std::optional<int> hardware;
    std::optional<int> firmware;
    // UTF-8; the record's bytes above 127 are read as Latin-1, as the window
    // shows them.
    std::optional<std::string> serie;

    bool operator==(const Identidade& outra) const;
    bool operator!=(const Identidade& outra) const { return !(*this == outra); }
    bool Vazia() const { return *this == Identidade(); }
    // {"modelo", "versaoHardware", "versaoFirmware", "numeroSerie"}, a field
    // not read as null; null for an empty identity.
    nlohmann::ordered_json Objeto() const;
    // Model, versions and serial number of `registro`.
    static Identidade De(const RegistroStatus& registro);
  };

  // A record read back from a database: every field as it was stored.
  AcaoHistorico() = default;
  // An action of kind `comando` on `porta` (empty for none) that starts at
  // `agora` (a test gives its own instant): stamps `inicio` and starts the
  // clock that Conclui reads.
  AcaoHistorico(std::string comando, std::string porta,
                std::chrono::system_clock::time_point agora = std::chrono::system_clock::now());

  // The device as read before the action.
  void Antes(const Identidade& identidade) { antes = identidade; }
  // The device as read at the end: kept only when it differs from `antes`.
  void Depois(const Identidade& identidade);
  // Ends the action: `codigo` is zqx's exit code for the outcome (0 done, see
  // CodigoSaida), `mensagem` the sentence that told the technician why it
  // failed (dropped when `codigo` is 0). Sets `duracaoMs`.
  void Conclui(int codigo, const std::string& mensagem);

  // "ok" when `codigo` is 0, "falha" otherwise.
  const char* Resultado() const { return codigo == 0 ? "ok" : "falha"; }
  // The object zqx prints and `zqx historico --json` lists: versao, id,
  // estacao, programa, comando, porta, inicio, duracaoMs, antes, depois,
  // pedido, resultado, codigo, mensagem, confirmado (an empty text or
  // identity as null).
  nlohmann::ordered_json Objeto() const;

  // Unique among every station's actions (IdentificadorAcao); filled by
  // Historico::Registra when empty.
  std::string id;
  // The station's name and the program ("zqx", "zqx-monitor"); filled by
  // Historico::Registra when empty.
  std::string estacao;
  std::string programa;
  std::string comando;
  std::string porta;
  Identidade antes;
  // Set only when the action changed the device's identity (a new firmware, a
  // new serial number).
  std::optional<Identidade> depois;
  // What was asked and what the device confirmed holding afterwards, as JSON
  // objects (ConteudoAcao builds them); null when there is nothing.
  nlohmann::ordered_json pedido;
  nlohmann::ordered_json confirmado;
  int codigo = 0;
  std::string mensagem;
  // Start, UTC, as DataUtc::Iso writes it.
  std::string inicio;
  long long duracaoMs = 0;
  // The action's place in the order its station wrote its actions (1, 2,
  // ...), given by Historico::Registra and carried to the server: it orders
  // the actions that started in the same millisecond. 0 for an action not
  // yet written, or written before the history kept it.
  long long sequencia = 0;

 private:
  std::chrono::steady_clock::time_point relogio;
};

#endif
