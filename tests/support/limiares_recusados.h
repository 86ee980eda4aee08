// Threshold texts a technician may type that must never be sent, each with the
// sentence that refuses it (SUBTENSÃO EM 120V, range 0 to 255): the window's
// tests and the presenter's read the same table.
#ifndef ZQX_TESTS_LIMIARES_RECUSADOS_H
#define ZQX_TESTS_LIMIARES_RECUSADOS_H

#include <vector>

namespace zqxtest {

struct LimiarRecusado {
  const char* digitado;
  const char* recusa;
};

inline const std::vector<LimiarRecusado>& LimiaresRecusados() {
  static const std::vector<LimiarRecusado> casos = {
      {"", "SUBTENSÃO EM 120V está vazio: digite um número inteiro de volts (0 a 255): nada foi "
           "enviado."},
      {"-5", "SUBTENSÃO EM 120V = -5 está fora da faixa aceita (0 a 255): nada foi enviado."},
      {"195.6", "SUBTENSÃO EM 120V = \"195.6\" não é um número inteiro de volts (0 a 255): nada "
                "foi enviado."},
      {"abc", "SUBTENSÃO EM 120V = \"abc\" não é um número inteiro de volts (0 a 255): nada foi "
              "enviado."},
      {"300", "SUBTENSÃO EM 120V = 300 está fora da faixa aceita (0 a 255): nada foi enviado."},
  };
  return casos;
}

}  // namespace zqxtest

#endif
