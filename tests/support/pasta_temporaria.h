// A folder of a test's own under the system's temporary folder (or another
// given), so the fixtures it writes meet no other test's and no file of the
// working folder.
#ifndef ZQX_TESTS_PASTA_TEMPORARIA_H
#define ZQX_TESTS_PASTA_TEMPORARIA_H

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace zqxtest {

class PastaTemporaria {
 public:
  // Creates a new, empty folder; an empty Pasta() when none could be made.
  PastaTemporaria() : PastaTemporaria(DoSistema()) {}
  // The same under `base`: a test whose fixture's path length matters gives a
  // base of a fixed length (such as "/tmp"), whatever the environment says.
  explicit PastaTemporaria(const std::filesystem::path& base) {
    if (base.empty()) return;
    std::error_code erro;
    std::random_device aleatorio;
    for (int tentativa = 0; tentativa < 100 && !erro && pasta_.empty(); ++tentativa) {
      // Six digits: the folder's name has the same length every time.
      const std::filesystem::path candidata =
          base / ("zqx-" + std::to_string(aleatorio() % 900000 + 100000));
      if (std::filesystem::create_directory(candidata, erro)) pasta_ = candidata;
    }
  }
  // Removes the folder and everything in it.
  ~PastaTemporaria() {
    std::error_code erro;
    if (!pasta_.empty()) std::filesystem::remove_all(pasta_, erro);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  const std::filesystem::path& Pasta() const { return pasta_; }
  // The path of the file `nome` in the folder, UTF-8.
  std::string Caminho(const std::string& nome) const { return (pasta_ / nome).u8string(); }

 private:
  // The system's temporary folder; empty when there is none.
  static std::filesystem::path DoSistema() {
    std::error_code erro;
    const std::filesystem::path pasta = std::filesystem::temp_directory_path(erro);
    return erro ? std::filesystem::path() : pasta;
  }

  std::filesystem::path pasta_;
};

}  // namespace zqxtest

#endif  // ZQX_TESTS_PASTA_TEMPORARIA_H
