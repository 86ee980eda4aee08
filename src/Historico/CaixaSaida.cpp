/*
 * Keeps the send queue as two tables of ids in the station's file, one for waiting actions and one
 * for refused ones, and moves ids between them. The actions themselves stay in "acoes": listings
 * select them by the ids queued, and only Esquece deletes them. Operations that take several steps
 * run in a transaction, confirmed only after every step succeeded. Guarda opens none and relies on
 * its caller's.
 */
#include "CaixaSaida.h"

#include <cstdlib>
#include <map>

#include "ConexaoBanco.h"
#include "TabelaAcoes.h"
#include "TransacaoBanco.h"

namespace {

long long Numero(const std::vector<ConexaoBanco::Linha>& linhas) {
  // No row, or NULL in the first column, reads as 0.
  return linhas.empty() || !linhas[0][0] ? 0 : std::strtoll(linhas[0][0]->c_str(), nullptr, 10);
}

// Runs `passos` for each of `ids` (each step's $1 the id; "todas" runs
// `todas` once instead) in one transaction, counting the rows the steps
// returned.
bool ParaCada(ConexaoBanco& local, const std::vector<std::string>& ids,
              const std::vector<std::string>& passos, const std::vector<std::string>& todas,
              long long* feitas) {
  *feitas = 0;
  TransacaoBanco transacao(local);
  if (!transacao.Comecou()) return false;
  for (const std::string& id : ids) {
    // The texts in `todas` have no $1, so this case binds no values.
    const bool todasElas = id == CaixaSaida::TODAS;
    const std::vector<std::string>& sqls = todasElas ? todas : passos;
    for (size_t i = 0; i < sqls.size(); ++i) {
      std::vector<ConexaoBanco::Linha> linhas;
      if (!local.Executa(sqls[i], todasElas ? std::vector<ConexaoBanco::Valor>()
                                            : std::vector<ConexaoBanco::Valor>{id},
                         &linhas)) {
        // Leaves before Confirma, so the steps already run for earlier ids are not confirmed
        // either.
        return false;
      }
      *feitas += static_cast<long long>(linhas.size());
    }
  }
  return transacao.Confirma();
}

}  // namespace

bool CaixaSaida::Prepara(ConexaoBanco& local) {
  // The overload without parameters is needed here: it accepts several statements in one text, the
  // other only one.
  return local.Executa(
      "CREATE TABLE IF NOT EXISTS a_enviar (id TEXT PRIMARY KEY);"
      "CREATE TABLE IF NOT EXISTS recusadas (id TEXT PRIMARY KEY, motivo TEXT NOT NULL,"
      " quando TEXT NOT NULL)");
}

bool CaixaSaida::Guarda(ConexaoBanco& local, const std::string& id) {
  return local.Executa("INSERT INTO a_enviar (id) VALUES ($1) ON CONFLICT (id) DO NOTHING", {id},
                       nullptr);
}

bool CaixaSaida::Pendentes(ConexaoBanco& local, size_t n, std::vector<AcaoHistorico>* acoes) {
  return TabelaAcoes::Seleciona(local,
                                "WHERE id IN (SELECT id FROM a_enviar) ORDER BY " +
                                    TabelaAcoes::Ordem(false) + " LIMIT " + std::to_string(n),
                                {}, acoes);
}

bool CaixaSaida::Retira(ConexaoBanco& local, const std::vector<AcaoHistorico>& acoes) {
  TransacaoBanco transacao(local);
  if (!transacao.Comecou()) return false;
  for (const AcaoHistorico& acao : acoes) {
    // An id no longer in the queue deletes no row, which still counts as success.
    if (!local.Executa("DELETE FROM a_enviar WHERE id = $1", {acao.id}, nullptr)) return false;
  }
  return transacao.Confirma();
}

bool CaixaSaida::Recusa(ConexaoBanco& local, const std::string& id, const std::string& motivo,
                        const std::string& quando) {
  TransacaoBanco transacao(local);
  // The chain stops at the first failure, before Confirma. Refusing the same id twice keeps one
  // row, with the latest reason and time.
  return transacao.Comecou() &&
         local.Executa("DELETE FROM a_enviar WHERE id = $1", {id}, nullptr) &&
         local.Executa("INSERT INTO recusadas (id, motivo, quando) VALUES ($1, $2, $3) "
                       "ON CONFLICT (id) DO UPDATE SET motivo = $2, quando = $3",
                       {id, motivo, quando}, nullptr) &&
         transacao.Confirma();
}

bool CaixaSaida::Lista(ConexaoBanco& local, std::vector<Item>* itens) {
  std::vector<ConexaoBanco::Linha> motivos;
  std::vector<AcaoHistorico> acoes;
  if (!local.Executa("SELECT id, motivo, quando FROM recusadas", {}, &motivos) ||
      !TabelaAcoes::Seleciona(local,
                              "WHERE id IN (SELECT id FROM a_enviar UNION SELECT id FROM "
                              "recusadas) ORDER BY " + TabelaAcoes::Ordem(false),
                              {}, &acoes)) {
    return false;
  }
  std::map<std::string, const ConexaoBanco::Linha*> porId;
  // The map points into `motivos`, which must not change while the map is in use.
  for (const ConexaoBanco::Linha& m : motivos) porId[m[0].value_or("")] = &m;
  for (AcaoHistorico& acao : acoes) {
    Item item;
    const auto achado = porId.find(acao.id);
    if (achado != porId.end()) {
      item.motivo = (*achado->second)[1].value_or("");
      item.quando = (*achado->second)[2].value_or("");
    }
    // Moved only after the lookup above, which needs acao.id.
    item.acao = std::move(acao);
    itens->push_back(std::move(item));
  }
  return true;
}

bool CaixaSaida::Reenvia(ConexaoBanco& local, const std::vector<std::string>& ids,
                         long long* feitas) {
  // For a single id only the DELETE returns rows, so moving one set-aside action counts 1, and
  // EXISTS keeps out an id with no action. For "todas" the INSERT must come first, since the
  // DELETE empties its source. Its "WHERE true" is for SQLite, which would otherwise read ON as
  // the start of a join condition.
  return ParaCada(local, ids,
                  {"DELETE FROM recusadas WHERE id = $1 RETURNING id",
                   "INSERT INTO a_enviar (id) SELECT $1 WHERE EXISTS (SELECT 1 FROM acoes WHERE "
                   "id = $1) ON CONFLICT (id) DO NOTHING"},
                  {"INSERT INTO a_enviar (id) SELECT id FROM recusadas WHERE true ON CONFLICT (id) "
                   "DO NOTHING RETURNING id",
                   "DELETE FROM recusadas"},
                  feitas);
}

bool CaixaSaida::Descarta(ConexaoBanco& local, const std::vector<std::string>& ids,
                          long long* feitas) {
  // RETURNING makes each deleted row count, so an id in neither table adds 0 without failing.
  // "todas" leaves the waiting actions queued.
  return ParaCada(local, ids,
                  {"DELETE FROM a_enviar WHERE id = $1 RETURNING id",
                   "DELETE FROM recusadas WHERE id = $1 RETURNING id"},
                  {"DELETE FROM recusadas RETURNING id"}, feitas);
}

bool CaixaSaida::Esquece(ConexaoBanco& local, const std::string& antesDe, long long* apagadas) {
  std::vector<ConexaoBanco::Linha> linhas;
  // The limit is strict: an action that started exactly at `antesDe` stays.
  if (!local.Executa("DELETE FROM acoes WHERE inicio < $1 AND id NOT IN (SELECT id FROM a_enviar "
                     "UNION SELECT id FROM recusadas) RETURNING id",
                     {antesDe}, &linhas)) {
    return false;
  }
  *apagadas = static_cast<long long>(linhas.size());
  return true;
}

bool CaixaSaida::Conta(ConexaoBanco& local, long long* n) {
  std::vector<ConexaoBanco::Linha> linhas;
  // 3 waiting and 2 set aside give 5; an id present in both tables would count twice.
  if (!local.Executa("SELECT (SELECT count(*) FROM a_enviar) + (SELECT count(*) FROM recusadas)",
                     {}, &linhas)) {
    return false;
  }
  *n = Numero(linhas);
  return true;
}
