// What was asked and what the device confirmed, for each kind of action, as
// both programs write them into AcaoHistorico::pedido and ::confirmado: the
// same names whether the technician clicked in the window or typed a zqx
// command, so that one device's history reads the same from either. Each
// returns a new JSON object.
#ifndef ZQX_HISTORICO_CONTEUDOACAO_H
#define ZQX_HISTORICO_CONTEUDOACAO_H

#include <nlohmann/json.hpp>
#include <string>

#include "AcoesAjuste.h"

class AplicacaoPerfil;
class Bootloader;
class PerfilAjustes;
class RegistroStatus;

class ConteudoAcao {
 public:
  // STATUS: {"medicoes"}: whether a measurement poll was asked for too.
  static nlohmann::ordered_json PedidoStatus(bool medicoes);
  // SET: {"ajuste", "valor"}: the setting by its zqx name ("subtensao-120",
  // "numero-serie"; see `zqx set --help`) and the value as typed or chosen,
  // null for a setting without one (the resets).
  static nlohmann::ordered_json PedidoAjuste(const std::string& ajuste, const std::string& valor);
  // SET as the window and zqx record a setting they send: `linha`'s name and
  // `valor` (read off its control, or by ::PedidoAjuste::Le) in the words
  // `zqx set` takes (::PedidoAjuste::ArgumentoDoValor), so that a setting
  // reads the same from either program.
  static nlohmann::ordered_json PedidoAjuste(const AcoesAjuste::Linha& linha,
                                             const AcoesAjuste::Valor& valor);
  // SET: {"valor"}: what the device reports holding for the setting, as the
  // window shows it ("ATIVADO", "REDE 2", "90", the serial number) or, for a
  // calibration, what the input reads ("127.3 V").
  static nlohmann::ordered_json AjusteConfirmado(const std::string& valor);
  // FLASH: {"pacote", "modelo", "hardware", "firmware", "semHabilitar",
  // "chave"}: the package's path and what it says it is for (null for a
  // package that could not be read: `conteudo` null or not loaded), whether
  // the update started from the header ("ATUALIZAR FIRMWARE", zqx flash
  // --sem-habilitar) instead of enabling the bootloader ("HABILITAR
  // BOOTLOADER"), and the number of the trusted key that signed the package
  // (`chave`, as minisign prints it; null when empty: not signed, or not
  // checked on a PC that trusts no key).
  static nlohmann::ordered_json PedidoAtualizacao(const std::string& pacote,
                                                  const Bootloader* conteudo, bool semHabilitar,
                                                  const std::string& chave);
  // FLASH: {"linhas", "versaoFirmware"}: the lines the bootloader took, and the
  // firmware version of the status record that ended the update (null when
  // `final` is null: the update did not end).
  static nlohmann::ordered_json AtualizacaoConfirmada(int linhas, const RegistroStatus* final);
  // RUN: {"script", "continua"}.
  static nlohmann::ordered_json PedidoScript(const std::string& script, bool continua);
  // PACOTE: {"imagem", "modelo", "hardware", "firmware", "pacote"}: the
  // S-record image, the three numbers typed, the package written.
  static nlohmann::ordered_json PedidoPacote(const std::string& imagem, int modelo, int hardware,
                                             int firmware, const std::string& pacote);
  // PACOTE: {"linhas"}: the lines the package holds.
  static nlohmann::ordered_json PacoteConfirmado(int linhas);
  // PERFIL: {"operacao", "perfil"}: "salvar" or "aplicar", and the profile's
  // path.
  static nlohmann::ordered_json PedidoPerfil(const std::string& operacao,
                                             const std::string& perfil);
  // PERFIL salvar: {"ajustes": {name: value}}: each setting written, by its
  // zqx name, with its value as `zqx set` takes it.
  static nlohmann::ordered_json PerfilSalvo(const PerfilAjustes& perfil);
  // PERFIL aplicar: {"ajustes": [{"ajuste", "pedido", "antes", "depois",
  // "resultado"}]}: each setting of the profile by its zqx name, the value
  // asked as `zqx set` takes it, the record's text before and after, and
  // what became of it (AplicacaoPerfil::TextoEstado).
  static nlohmann::ordered_json PerfilAplicado(const AplicacaoPerfil& aplicacao);

  // `pedido`, the request of an action of kind `comando`, with its members in
  // the order its builder above writes them, whatever order the store kept
  // (PostgreSQL's jsonb keeps its own): a row reads the same from a file and
  // from a server. Members no builder writes follow, in the order they came;
  // anything but an object comes back as it is.
  static nlohmann::ordered_json PedidoEmOrdem(const std::string& comando,
                                              const nlohmann::ordered_json& pedido);
};

#endif
