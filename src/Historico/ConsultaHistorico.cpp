#include "ConsultaHistorico.h"

#include <wx/filefn.h>

#include "ConexaoSQLite.h"
#include "EsquemaHistorico.h"
#include "ServidorHistorico.h"
#include "TabelaAcoes.h"

namespace {

// The actions of the database on `conexao`; one without the history's tables
// holds none.
bool Le(ConexaoBanco& conexao, const FiltroHistorico& filtro, std::vector<AcaoHistorico>* acoes,
        std::string* erro) {
  int versao = 0;
  if (EsquemaHistorico::Versao(conexao, &versao, erro) != EsquemaHistorico::ESQUEMA_OK)
    return false;
  if (versao == 0) return true;
  if (TabelaAcoes::Lista(conexao, filtro, acoes)) return true;
  *erro = conexao.Erro();
  return false;
}

}  // namespace

int ConsultaHistorico::Lista(const Historico::Destino& destino, const FiltroHistorico& filtro,
                             std::vector<AcaoHistorico>* acoes, std::string* aviso,
                             std::string* erro) {
  if (!destino.servidor.empty()) {
    std::unique_ptr<ConexaoBanco> servidor = ServidorHistorico::Abre(
        destino.servidor, ServidorHistorico::Nome("zqx", Historico::Estacao()),
        ConexaoBanco::Relogio::now() + std::chrono::seconds(ServidorHistorico::ESPERA_S), erro);
    if (servidor && Le(*servidor, filtro, acoes, erro)) return CONSULTA_OK;
    *aviso = "o servidor do histórico não respondeu (" + *erro +
             "): estas são só as ações desta estação, de " + destino.arquivo;
  }
  if (!wxFileExists(wxString::FromUTF8(destino.arquivo.c_str()))) return CONSULTA_OK;
  std::unique_ptr<ConexaoSQLite> local =
      ConexaoSQLite::Abre(destino.arquivo, ConexaoSQLite::LEITURA, erro);
  return local && Le(*local, filtro, acoes, erro) ? CONSULTA_OK : CONSULTA_FALHOU;
}
