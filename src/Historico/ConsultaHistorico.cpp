#include "ConsultaHistorico.h"

#include <wx/filefn.h>

#include "CaixaSaida.h"
#include "ConexaoSQLite.h"
#include "EsquemaHistorico.h"
#include "ServidorHistorico.h"
#include "TabelaAcoes.h"
#include "TrocasSerie.h"

namespace {

// The actions of the database on `conexao`; one without the history's tables
// holds none. `*linhas` counts the rows given. A device asked by its serial
// number is followed through its changes of number (TrocasSerie), except on
// a damaged file read without its indexes (`naOrdem` false), where only the
// number asked is looked for; `*aviso` says when the following stopped short.
bool Le(ConexaoBanco& conexao, const FiltroHistorico& pedido, const ConexaoBanco::Cada& cada,
        long long* linhas, std::string* aviso, std::string* erro, bool naOrdem = true) {
  int versao = 0;
  if (EsquemaHistorico::Versao(conexao, &versao, erro) != EsquemaHistorico::ESQUEMA_OK)
    return false;
  if (versao == 0) return true;
  FiltroHistorico filtro = pedido;
  bool truncado = false;
  if (naOrdem && !TrocasSerie::Segue(conexao, &filtro, &truncado)) {
    *erro = conexao.Erro();
    return false;
  }
  if (truncado) {
    *aviso = "o aparelho " + filtro.serie + " foi seguido só por " +
             std::to_string(TrocasSerie::LIMITE_TRECHOS) + " trocas de número de série";
  }
  const bool ok = TabelaAcoes::Percorre(
      conexao, filtro,
      [&](const ConexaoBanco::Linha& linha) {
        ++*linhas;
        return cada(linha);
      },
      naOrdem);
  if (!ok) *erro = conexao.Erro();
  return ok;
}

// How many of the station's actions wait in its file for the server (or
// were refused by it); 0 when the file or its queue is missing.
long long NaFila(const std::string& arquivo) {
  if (!wxFileExists(wxString::FromUTF8(arquivo.c_str()))) return 0;
  std::string erro;
  std::unique_ptr<ConexaoSQLite> local = ConexaoSQLite::Abre(arquivo, ConexaoSQLite::LEITURA, &erro);
  bool tem = false;
  long long n = 0;
  if (!local || !local->TemTabela("recusadas", &tem) || !tem || !CaixaSaida::Conta(*local, &n))
    return 0;
  return n;
}

}  // namespace

int ConsultaHistorico::Percorre(const Historico::Destino& destino, const FiltroHistorico& filtro,
                                const ConexaoBanco::Cada& cada, std::string* aviso,
                                std::string* erro) {
  if (!destino.servidor.empty()) {
    std::unique_ptr<ConexaoBanco> servidor = ServidorHistorico::Abre(
        destino.servidor, ServidorHistorico::Nome("zqx", Historico::Estacao()),
        ConexaoBanco::Relogio::now() + std::chrono::seconds(ServidorHistorico::ESPERA_S), erro);
    long long linhas = 0;
    if (servidor && Le(*servidor, filtro, cada, &linhas, aviso, erro)) {
      const long long fila = NaFila(destino.arquivo);
      if (fila > 0) {
        if (!aviso->empty()) *aviso += "; ";
        *aviso += std::to_string(fila) + " ações desta estação ainda não estão no servidor nem "
                  "nesta lista (veja \"zqx historico fila\")";
      }
      return CONSULTA_OK;
    }
    // Rows already given cannot be taken back: the station's own would
    // follow them twice.
    if (linhas > 0) return CONSULTA_FALHOU;
    *aviso = "o servidor do histórico não respondeu (" + *erro +
             "): estas são só as ações desta estação, de " + destino.arquivo;
  }
  if (!wxFileExists(wxString::FromUTF8(destino.arquivo.c_str()))) return CONSULTA_OK;
  std::unique_ptr<ConexaoSQLite> local =
      ConexaoSQLite::Abre(destino.arquivo, ConexaoSQLite::LEITURA, erro);
  long long linhas = 0;
  if (!local) return CONSULTA_FALHOU;
  if (Le(*local, filtro, cada, &linhas, aviso, erro)) return CONSULTA_OK;
  if (!local->Danificado() || linhas > 0) return CONSULTA_FALHOU;
  // A damaged file: its table alone, row by row, as far as it reads.
  const std::string motivo = *erro;
  const bool inteiro = Le(*local, filtro, cada, &linhas, aviso, erro, false);
  if (!inteiro && linhas == 0) return CONSULTA_FALHOU;
  *aviso = "o histórico " + destino.arquivo + " está danificado (" + motivo + "): " +
           (inteiro ? "" : "só ") + "estas " + std::to_string(linhas) +
           " ações puderam ser lidas, na ordem em que foram gravadas";
  return CONSULTA_OK;
}

int ConsultaHistorico::Lista(const Historico::Destino& destino, const FiltroHistorico& filtro,
                             std::vector<AcaoHistorico>* acoes, std::string* aviso,
                             std::string* erro) {
  std::vector<AcaoHistorico> lidas;
  const int r = Percorre(
      destino, filtro,
      [&lidas](const ConexaoBanco::Linha& linha) {
        lidas.push_back(TabelaAcoes::Le(linha));
        return true;
      },
      aviso, erro);
  if (r == CONSULTA_OK) {
    acoes->insert(acoes->end(), std::make_move_iterator(lidas.begin()),
                  std::make_move_iterator(lidas.end()));
  }
  return r;
}
