// The command lines of the benchmark and soak programs that take only numbers:
// "--name N" pairs, each N a whole number above 0.
#ifndef ZQX_BENCH_APOIO_OPCOES_H
#define ZQX_BENCH_APOIO_OPCOES_H

#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>

namespace zqxbench {

// One "--name N" option and the variable (not owned; it must outlive the
// option) that receives N.
class OpcaoNumerica {
 public:
  template <typename Numero>
  OpcaoNumerica(const char* nome, Numero* destino)
      : nome(nome), guarda([destino](long valor) { *destino = static_cast<Numero>(valor); }) {}

  const char* const nome;
  const std::function<void(long)> guarda;
};

// Reads argv (argv[0] skipped) as pairs of a name among `opcoes` and its
// value, storing each value as it comes. False on an unknown name, a name
// without a value, or a value that is not a number above 0 (the variables
// read before it keep their new values).
inline bool LeOpcoesNumericas(int argc, char** argv, std::initializer_list<OpcaoNumerica> opcoes) {
  if (argc % 2 == 0) return false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const long valor = std::strtol(argv[i + 1], nullptr, 10);
    const OpcaoNumerica* achada = nullptr;
    for (const OpcaoNumerica& o : opcoes) {
      if (std::strcmp(argv[i], o.nome) == 0) achada = &o;
    }
    if (achada == nullptr || valor <= 0) return false;
    achada->guarda(valor);
  }
  return true;
}

}  // namespace zqxbench

#endif
