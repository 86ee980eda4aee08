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
  // The longest a program waits for the server for one action, in seconds:
  // to connect and to send it, or to read a listing's first rows.
  static constexpr int ESPERA_S = 3;

  // Whether this build can write to a server.
  static bool Disponivel();
  // Connects to the server `endereco` (a libpq URI) as `nome` (the station
  // and the program), as ConexaoPostgres::Abre, waiting until `prazo` at
  // most. Returns the connection (owned by the caller), or null with `*erro`
  // (never null): the server's reason, or, without PostgreSQL, that this
  // build has none.
  static std::unique_ptr<ConexaoBanco> Abre(const std::string& endereco, const std::string& nome,
                                            ConexaoBanco::Relogio::time_point prazo,
                                            std::string* erro);
  // The server's application_name for `programa` on `estacao`:
  // "zqx-monitor@linha-3".
  static std::string Nome(const std::string& programa, const std::string& estacao);
};

#endif
