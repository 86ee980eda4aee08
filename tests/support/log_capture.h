// Reads back what the code under test logged: a Log on a file of the test's
// working folder (no text control), installed as LogMaster for the capture's
// life.
#ifndef ZQX_TESTS_LOG_CAPTURE_H
#define ZQX_TESTS_LOG_CAPTURE_H

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "log.h"

namespace zqxtest {

class LogCapture {
 public:
  // Starts `arquivo` afresh and points LogMaster at a Log on it; the previous
  // LogMaster comes back when the capture ends.
  explicit LogCapture(const char* arquivo) : arquivo_(arquivo), anterior_(LogMaster) {
    std::remove(arquivo);
    log_ = new Log(arquivo, nullptr);
    LogMaster = log_;
  }

  ~LogCapture() {
    LogMaster = anterior_;
    delete log_;
  }

  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Every message logged so far, one per line, without its time stamp. Starts a
  // new (empty) log line first, which writes the last message out to the file.
  std::vector<std::string> Linhas() const {
    *log_ << '\r';
    std::vector<std::string> linhas;
    std::ifstream in(arquivo_);
    std::string linha;
    while (std::getline(in, linha)) {
      const size_t marca = linha.find(" - ");
      if (marca == std::string::npos) continue;
      const std::string texto = linha.substr(marca + 3);
      if (!texto.empty()) linhas.push_back(texto);
    }
    return linhas;
  }

  // Number of messages that contain `trecho`.
  int Conta(const std::string& trecho) const {
    int n = 0;
    for (const std::string& l : Linhas()) {
      if (l.find(trecho) != std::string::npos) ++n;
    }
    return n;
  }

 private:
  const std::string arquivo_;
  Log* const anterior_;
  Log* log_;
};

}  // namespace zqxtest

#endif
