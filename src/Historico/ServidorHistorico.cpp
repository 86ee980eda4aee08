/*
 * Passes connections on to ConexaoPostgres when ZQX_HISTORICO_POSTGRES is defined, and otherwise
 * refuses them with a sentence, so callers compile the same either way.
 */
#include "ServidorHistorico.h"

#ifdef ZQX_HISTORICO_POSTGRES
#include "ConexaoPostgres.h"
#endif

// Settled when the program is built: true does not mean that a server answers.
bool ServidorHistorico::Disponivel() {
#ifdef ZQX_HISTORICO_POSTGRES
  return true;
#else
  return false;
#endif
}

std::unique_ptr<ConexaoBanco> ServidorHistorico::Abre(const std::string& endereco,
                                                      const std::string& nome,
                                                      ConexaoBanco::Relogio::time_point prazo,
                                                      std::string* erro) {
#ifdef ZQX_HISTORICO_POSTGRES
  return ConexaoPostgres::Abre(endereco, nome, prazo, erro);
#else
  (void)endereco;
  (void)nome;
  (void)prazo;
  *erro = "este programa foi feito sem PostgreSQL";
  return nullptr;
#endif
}

std::string ServidorHistorico::Nome(const std::string& programa, const std::string& estacao) {
  return programa + "@" + estacao;
}
