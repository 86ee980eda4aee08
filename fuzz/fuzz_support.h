// What the fuzz targets share: the toolkit started once with its log silenced
// (a malformed document must not become a dialog or a line per input), scratch
// files for the readers that take a file name, and the check that turns a
// broken invariant into a crash libFuzzer keeps as an artifact.
#ifndef ZQX_FUZZ_FUZZ_SUPPORT_H
#define ZQX_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/string.h>

namespace zqxfuzz {

// Scratch files of this process, created at start-up in $TMPDIR (or /tmp) and
// removed at a normal exit.
enum Rascunho { ENTRADA = 0, COPIA = 1 };

// The name of scratch file `r`.
wxString NomeRascunho(Rascunho r);
// Replaces scratch file `r` with the `tamanho` bytes of `dados`; returns its
// name. A failed write aborts the run: every later result would be noise.
wxString EscreveRascunho(Rascunho r, const uint8_t* dados, size_t tamanho);

// Prints where and why an invariant broke, then aborts.
[[noreturn]] void Falha(const char* arquivo, int linha, const char* condicao,
                        const std::string& detalhe);

}  // namespace zqxfuzz

// Checks an invariant of the code under test; `detalhe` (a std::string
// expression, evaluated only on failure) says which case broke it.
#define FUZZ_CHECK(condicao, detalhe)                                        \
  do {                                                                       \
    if (!(condicao)) zqxfuzz::Falha(__FILE__, __LINE__, #condicao, detalhe); \
  } while (0)

#endif
