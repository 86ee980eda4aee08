// Counts log messages, for tests that check how often something was logged
// (frames sent, reconnections).
#ifndef ZQX_TESTS_LOG_CONTA_H
#define ZQX_TESTS_LOG_CONTA_H

#include <string>

#include "log_capture.h"

namespace zqxtest {

// Number of messages logged so far that contain `trecho`.
inline int ContaLinhas(LogCapturado& log, const std::string& trecho) {
  int n = 0;
  for (const std::string& linha : log.Linhas()) {
    if (linha.find(trecho) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace zqxtest

#endif
