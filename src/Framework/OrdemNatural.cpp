/*
 * Walks both names in step, comparing single bytes until both sides stand on a digit, then whole
 * digit runs.
 */
#include "OrdemNatural.h"

#include <cctype>

namespace {

bool EhDigito(char c) { return isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool OrdemNatural(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (!EhDigito(a[i]) || !EhDigito(b[j])) {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
      continue;
    }
    while (i < a.size() - 1 && a[i] == '0' && EhDigito(a[i + 1])) ++i;
    while (j < b.size() - 1 && b[j] == '0' && EhDigito(b[j + 1])) ++j;
    size_t fimA = i, fimB = j;
    while (fimA < a.size() && EhDigito(a[fimA])) ++fimA;
    while (fimB < b.size() && EhDigito(b[fimB])) ++fimB;
    const std::string numA = a.substr(i, fimA - i), numB = b.substr(j, fimB - j);
    // With leading zeros skipped, the longer run is the larger number and equal lengths compare
    // correctly as text, so no conversion can overflow: "9" precedes "10".
    if (numA.size() != numB.size()) return numA.size() < numB.size();
    if (numA != numB) return numA < numB;
    i = fimA;
    j = fimB;
  }
  return a.size() - i < b.size() - j;
}
