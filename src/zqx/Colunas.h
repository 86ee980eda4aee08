// How wide a text is on a terminal, for the columns zqx lines up.
#ifndef ZQX_CLI_COLUNAS_H
#define ZQX_CLI_COLUNAS_H

#include <string>

// Characters of UTF-8 `texto`: its bytes less the continuation bytes, so an
// accented letter counts one.
size_t Colunas(const std::string& texto);

#endif
