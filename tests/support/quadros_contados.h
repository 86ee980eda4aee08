// Counts a frame in the bytes a test read off the line, for the tests that
// play the device one byte at a time and check how often something was sent
// (a query's resends, a request that must not come again).
#ifndef ZQX_TESTS_QUADROS_CONTADOS_H
#define ZQX_TESTS_QUADROS_CONTADOS_H

#include <algorithm>
#include <vector>

namespace zqxtest {

// Occurrences of `quadro` in `lidos`, overlapping ones included.
inline int ContaQuadros(const std::vector<unsigned char>& lidos,
                        const std::vector<unsigned char>& quadro) {
  int n = 0;
  for (auto it = lidos.begin();
       (it = std::search(it, lidos.end(), quadro.begin(), quadro.end())) != lidos.end(); ++it) {
    ++n;
  }
  return n;
}

}  // namespace zqxtest

#endif
