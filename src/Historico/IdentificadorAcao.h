// The unique id of each action in the history: 122 random bits in the form of
// a version-4 UUID ("1b4e28ba-2fa1-4d2b-a3c5-6f1e0b9a7c21"). A station that
// sends its kept actions to the plant's server again after a lost answer is
// told apart from a new action by it, so the server keeps each action once.
#ifndef ZQX_HISTORICO_IDENTIFICADORACAO_H
#define ZQX_HISTORICO_IDENTIFICADORACAO_H

#include <string>

class IdentificadorAcao {
 public:
  // A new id: 36 characters, lower-case hex digits and hyphens. Safe to call
  // from several threads at once.
  static std::string Novo();
};

#endif
