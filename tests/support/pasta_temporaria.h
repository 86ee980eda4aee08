// A folder of the test's own under /tmp, with a path of the same length
// wherever the clone or the build lives, removed with everything in it when
// the test ends. For fixtures whose path length matters (long port names).
#ifndef ZQX_TESTS_PASTA_TEMPORARIA_H
#define ZQX_TESTS_PASTA_TEMPORARIA_H

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace zqxtest {

class PastaTemporaria {
 public:
  // Makes /tmp/zqx-XXXXXX (always 17 characters); Caminho() is empty when
  // it could not be made.
  PastaTemporaria() {
    char modelo[] = "/tmp/zqx-XXXXXX";
    if (mkdtemp(modelo) != nullptr) caminho_ = modelo;
  }
  ~PastaTemporaria() {
    std::error_code erro;
    if (!caminho_.empty()) std::filesystem::remove_all(caminho_, erro);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  const std::string& Caminho() const { return caminho_; }

 private:
  std::string caminho_;
};

}  // namespace zqxtest

#endif
