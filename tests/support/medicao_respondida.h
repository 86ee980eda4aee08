// The measurement poll as the device answers it, for the tests that play the
// device one byte at a time: each request of the poll and its answer, framed
// as the device frames a SEC record ("^D", the data's length in three digits,
// the data), from the simulator's texts for one quiet sample.
#ifndef ZQX_TESTS_MEDICAO_RESPONDIDA_H
#define ZQX_TESTS_MEDICAO_RESPONDIDA_H

#include <string>
#include <vector>

#include "Aplicacao.h"

namespace zqxtest {

struct PedidoSEC {
  std::vector<unsigned char> pedido;
  std::vector<unsigned char> resposta;
};

// ST2, ST3 and ST5, in the order the poll asks them.
inline std::vector<PedidoSEC> MedicaoRespondida() {
  using zqxsim::Aplicacao;
  const zqxsim::RedeEletrica::Medidas medidas;
  const auto par = [](const std::string& registro, const std::string& dados) {
    const std::string pedido = "^P003" + registro;
    const std::string resposta = "^D" + std::to_string(1000 + dados.size()).substr(1) + dados;
    return PedidoSEC{{pedido.begin(), pedido.end()}, {resposta.begin(), resposta.end()}};
  };
  return {par("ST2", Aplicacao::TextoST2(medidas)), par("ST3", Aplicacao::TextoST3(medidas)),
          par("ST5", Aplicacao::TextoST5(medidas))};
}

}  // namespace zqxtest

#endif
