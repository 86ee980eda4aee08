// The plant's server as this build reaches it: through libpq when the build
// has PostgreSQL (always on Linux; on Windows when libpq was built for it),
// and not at all otherwise. The only place that knows which.
#ifndef ZQX_HISTORICO_SERVIDORHISTORICO_H
#define ZQX_HISTORICO_SERVIDORHISTORICO_H

#include <memory>
#include <string>

#include "ConexaoBanco.h"

class ServidorHistorico {
 public:
  // Whether this build can write to a server.
  static bool Disponivel();
  // Connects to the server `endereco` (a libpq URI), as ConexaoPostgres::Abre.
  // Returns the connection (owned by the caller), or null with `*erro`
  // (never null): the server's reason, or, without PostgreSQL, that this
  // build has none.
  static std::unique_ptr<ConexaoBanco> Abre(const std::string& endereco, std::string* erro);
};

#endif
