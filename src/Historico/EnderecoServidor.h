// The address of a plant's server as it may be shown: a libpq URI
// ("postgresql://usuario:senha@maquina/banco?password=...") with its password
// hidden, and any text (libpq's own messages, which may echo part of the URI)
// rid of it. A password never reaches a log, a warning, the history or a
// process's title.
#ifndef ZQX_HISTORICO_ENDERECOSERVIDOR_H
#define ZQX_HISTORICO_ENDERECOSERVIDOR_H

#include <string>
#include <vector>

class EnderecoServidor {
 public:
  // What stands for a password that was hidden.
  static constexpr const char* OCULTA = "***";

  // `uri` with the password of its user part ("usuario:senha@") and the
  // value of each "password=" parameter replaced by OCULTA. Any other text
  // comes back as it is.
  static std::string SemSenha(const std::string& uri);
  // `texto` with every password `uri` carries replaced by OCULTA, as written
  // in the URI and with its %-escapes read, and every sight of the URI itself
  // made SemSenha.
  static std::string Filtra(const std::string& texto, const std::string& uri);
  // The passwords `uri` carries, as written in it (%-escapes unread); empty
  // for none.
  static std::vector<std::string> Senhas(const std::string& uri);
};

#endif
