/*
 * ZQX_HISTORICO_POSTGRES decides at compile time whether a server can be reached; both functions
 * test it, so Disponivel is true exactly when Abre tries to connect.
 */
#include "ServidorHistorico.h"

#ifdef ZQX_HISTORICO_POSTGRES
#include "ConexaoPostgres.h"
#endif

bool ServidorHistorico::Disponivel() {
#ifdef ZQX_HISTORICO_POSTGRES
  return true;
#else
  return false;
#endif
}

std::unique_ptr<ConexaoBanco> ServidorHistorico::Abre(const std::string& endereco,
                                                      std::string* erro) {
#ifdef ZQX_HISTORICO_POSTGRES
  return ConexaoPostgres::Abre(endereco, erro);
#else
  (void)endereco;
  *erro = "este programa foi feito sem PostgreSQL";
  return nullptr;
#endif
}
