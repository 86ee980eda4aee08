// The Telnet / RFC 2217 codec of the network ports fed an arbitrary stream
// from a server. The first input byte is not fed: it says where the stream
// is cut in two, so every split of a command or a subnegotiation between two
// reads is exercised.
//
// Invariants: the stream cut in two gives the same device bytes, the same
// answers and the same state as in one piece; every answer is a whole
// negotiation (IAC, WILL/WONT/DO/DONT, an option) and no more answers come
// than commands went in; the device's bytes, escaped as the client escapes
// them and fed to a fresh codec, come back unchanged with no answer.
#include <cstdint>
#include <string>

#include "CodecTelnet.h"
#include "fuzz_support.h"

namespace {

struct Leitura {
  std::string dados;
  std::string resposta;
};

Leitura Le(CodecTelnet& codec, const uint8_t* bytes, size_t n, size_t corte) {
  Leitura l;
  codec.Recebe(bytes, static_cast<int>(corte), &l.dados, &l.resposta);
  codec.Recebe(bytes + corte, static_cast<int>(n - corte), &l.dados, &l.resposta);
  return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* entrada, size_t tamanho) {
  if (tamanho < 1) return 0;
  const uint8_t* bytes = entrada + 1;
  const size_t n = tamanho - 1;
  const size_t corte = n == 0 ? 0 : entrada[0] % (n + 1);

  CodecTelnet inteiro, cortado;
  const Leitura a = Le(inteiro, bytes, n, n);
  const Leitura b = Le(cortado, bytes, n, corte);
  FUZZ_CHECK(a.dados == b.dados, "device bytes depend on the cut at " + std::to_string(corte));
  FUZZ_CHECK(a.resposta == b.resposta, "answers depend on the cut at " + std::to_string(corte));
  FUZZ_CHECK(inteiro.PortaCom() == cortado.PortaCom(), "COM-PORT state depends on the cut");
  FUZZ_CHECK(inteiro.VelocidadeConfirmada() == cortado.VelocidadeConfirmada() &&
                 inteiro.ConfirmacoesVelocidade() == cortado.ConfirmacoesVelocidade(),
             "confirmed rate depends on the cut");

  FUZZ_CHECK(a.resposta.size() % 3 == 0, "an answer is not a whole negotiation");
  size_t iacs = 0;
  for (size_t i = 0; i < n; ++i) iacs += bytes[i] == CodecTelnet::IAC ? 1 : 0;
  FUZZ_CHECK(a.resposta.size() / 3 <= iacs, "more answers than commands");
  for (size_t i = 0; i < a.resposta.size(); i += 3) {
    const unsigned char iac = static_cast<unsigned char>(a.resposta[i]);
    const unsigned char verbo = static_cast<unsigned char>(a.resposta[i + 1]);
    FUZZ_CHECK(iac == CodecTelnet::IAC && verbo >= CodecTelnet::WILL, "malformed answer");
  }
  FUZZ_CHECK(a.dados.size() <= n, "more device bytes than received");

  std::string escapado;
  CodecTelnet::Escapa(reinterpret_cast<const unsigned char*>(a.dados.data()),
                      static_cast<int>(a.dados.size()), &escapado);
  CodecTelnet volta;
  const Leitura c = Le(volta, reinterpret_cast<const uint8_t*>(escapado.data()), escapado.size(),
                       escapado.size() / 2);
  FUZZ_CHECK(c.dados == a.dados, "escaped device bytes do not come back");
  FUZZ_CHECK(c.resposta.empty(), "escaped device bytes were taken as a command");
  return 0;
}
