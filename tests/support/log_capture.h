// A Log on a fresh file of the test's working folder, read back as lines.
#ifndef ZQX_TESTS_LOG_CAPTURE_H
#define ZQX_TESTS_LOG_CAPTURE_H

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "file_util.h"
#include "Log.h"

namespace zqxtest {

class LogCapturado {
 public:
  // Starts an empty file `nome`. With `global`, LogMaster points to this Log
  // while it lives.
  explicit LogCapturado(const std::string& nome, bool global = true)
      : nome_(nome), global_(global) {
    std::remove(nome.c_str());
    log_.reset(new Log(nome.c_str(), nullptr));
    if (global_) LogMaster = log_.get();
  }
  ~LogCapturado() {
    if (global_) LogMaster = nullptr;
  }

  Log* log() { return log_.get(); }

  // Every line written so far, each without its elapsed-time stamp. Starts a new
  // line first, so the line being written is complete in the file; the empty
  // lines this leaves are not returned.
  std::vector<std::string> Linhas() {
    *log_ << '\r';
    return LinhasDoLog(LeArquivo(nome_));
  }

  // The lines of the log text `texto`, each without its elapsed-time stamp;
  // empty lines are left out.
  static std::vector<std::string> LinhasDoLog(const std::string& texto) {
    std::vector<std::string> linhas;
    static const std::regex carimbo(R"(^\d+\.\d{3} - )");
    size_t inicio = texto.find('\n');
    while (inicio != std::string::npos) {
      const size_t fim = texto.find('\n', inicio + 1);
      const std::string linha = texto.substr(inicio + 1, fim == std::string::npos ? fim : fim - inicio - 1);
      const std::string mensagem = std::regex_replace(linha, carimbo, "");
      if (!mensagem.empty()) linhas.push_back(mensagem);
      inicio = fim;
    }
    return linhas;
  }

 private:
  const std::string nome_;
  const bool global_;
  std::unique_ptr<Log> log_;
};

}  // namespace zqxtest

#endif
