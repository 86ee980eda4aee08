#include "NumerosSerie.h"

#include <chrono>

#include "ConexaoSQLite.h"
#include "DataUtc.h"
#include "ServidorHistorico.h"
#include "TransacaoBanco.h"

namespace {

// One row per number ever reserved; `contador` counts within a prefix and
// length, and the number's text is unique across them all.
const char* const kTabela =
    "CREATE TABLE IF NOT EXISTS numeros_serie ("
    " numero TEXT PRIMARY KEY,"
    " prefixo TEXT NOT NULL,"
    " digitos INTEGER NOT NULL,"
    " contador INTEGER NOT NULL,"
    " estado TEXT NOT NULL,"
    " estacao TEXT NOT NULL,"
    " porta TEXT NOT NULL,"
    " receita TEXT NOT NULL,"
    " motivo TEXT,"
    " momento TEXT NOT NULL)";

// The station's reserve, in its own file.
const char* const kTabelaLocal =
    "CREATE TABLE IF NOT EXISTS numeros_estacao ("
    " numero TEXT PRIMARY KEY,"
    " estacao TEXT NOT NULL,"
    " prefixo TEXT NOT NULL,"
    " digitos INTEGER NOT NULL,"
    " estado TEXT NOT NULL,"
    " porta TEXT NOT NULL,"
    " motivo TEXT,"
    " momento TEXT NOT NULL)";
// The reserve's states besides DADO and ANULADO, kept until the server has them.
const char* const kLivre = "livre";
const char* const kEmUso = "em uso";

// How many times Reserva takes the next counter again after another station
// took it first.
constexpr int kTentativas = 50;

std::string Agora() { return DataUtc::Iso(std::chrono::system_clock::now()); }

// Opens `destino` and makes the table when missing; null with `*motivo`.
std::unique_ptr<ConexaoBanco> AbreBanco(const Historico::Destino& destino, std::string* motivo) {
  std::string erro;
  std::unique_ptr<ConexaoBanco> conexao;
  if (!destino.servidor.empty()) {
    conexao = ServidorHistorico::Abre(
        destino.servidor, ServidorHistorico::Nome("zqx", Historico::Estacao()),
        ConexaoBanco::Relogio::now() + std::chrono::seconds(ServidorHistorico::ESPERA_S), &erro);
  } else {
    conexao = ConexaoSQLite::Abre(destino.arquivo, ConexaoSQLite::ESCRITA, &erro);
  }
  if (!conexao) {
    *motivo = "o banco dos números de série não respondeu: " + erro;
    return nullptr;
  }
  bool tem = false;
  if (!conexao->TemTabela("numeros_serie", &tem)) {
    *motivo = "o banco dos números de série não pôde ser lido: " + conexao->Erro();
    return nullptr;
  }
  if (tem) return conexao;
  // Two programs that find the table missing at once: the schema lock lets
  // one make it, and the other's IF NOT EXISTS then finds it.
  TransacaoBanco transacao(*conexao);
  if (!transacao.Comecou() || !conexao->TravaEsquema() || !conexao->Executa(kTabela) ||
      !transacao.Confirma()) {
    *motivo = "a tabela dos números de série não pôde ser criada: " + conexao->Erro();
    return nullptr;
  }
  return conexao;
}

}  // namespace

NumerosSerie::NumerosSerie(const Historico::Destino& d, const std::string& r,
                           const std::string& p, int n, int reservados, const std::string& e)
    : destino(d), receita(r), prefixo(p), digitos(n), reserva(reservados), estacao(e) {}

NumerosSerie::~NumerosSerie() = default;

bool NumerosSerie::Conecta(std::string* motivo) {
  if (conexao && conexao->Viva()) return true;
  conexao = AbreBanco(destino, motivo);
  if (conexao == nullptr) return false;
  if (ComReserva()) Sincroniza();
  return true;
}

ConexaoBanco* NumerosSerie::Local(std::string* motivo) {
  if (local) return local.get();
  std::string erro;
  std::unique_ptr<ConexaoSQLite> arquivo =
      ConexaoSQLite::Abre(destino.arquivo, ConexaoSQLite::ESCRITA, &erro);
  if (!arquivo || !arquivo->Executa(kTabelaLocal)) {
    *motivo = "a reserva de números da estação não pôde ser aberta: " +
              (arquivo ? arquivo->Erro() : erro);
    return nullptr;
  }
  local = std::move(arquivo);
  return local.get();
}

void NumerosSerie::Sincroniza() {
  std::string motivo;
  ConexaoBanco* arquivo = Local(&motivo);
  if (arquivo == nullptr) return;
  std::vector<ConexaoBanco::Linha> linhas;
  if (!arquivo->Executa("SELECT numero, estado, motivo FROM numeros_estacao "
                        "WHERE prefixo = $1 AND digitos = $2 AND estacao = $3 ORDER BY numero",
                        {prefixo, std::to_string(digitos), estacao}, &linhas)) {
    return;
  }
  bool faltou = false;
  for (const ConexaoBanco::Linha& l : linhas) {
    const std::string estado = l[1].value_or("");
    if (estado == kLivre || emUso.count(*l[0]) > 0) continue;
    faltou = true;
    // Left in use by a run that ended mid-unit: perhaps half written.
    const bool interrompido = estado == kEmUso;
    const std::string razao =
        interrompido ? "a estação parou no meio da unidade" : l[2].value_or("");
    if (MarcaNoBanco(*l[0], interrompido ? ANULADO : estado.c_str(), razao, &motivo)) {
      arquivo->Executa("DELETE FROM numeros_estacao WHERE numero = $1", {*l[0]}, nullptr);
    }
  }
  for (const ConexaoBanco::Linha& l : linhas) {
    if (l[1].value_or("") != kLivre) continue;
    // A reserve is only what this server holds reserved to this station: a
    // file that followed the station from another plant's database, or a
    // database put back from a copy, must not lend it numbers.
    std::vector<ConexaoBanco::Linha> noServidor;
    if (!conexao->Executa("SELECT estado FROM numeros_serie WHERE numero = $1 AND estacao = $2",
                          {*l[0], estacao}, &noServidor)) {
      return;
    }
    if (noServidor.empty() || noServidor[0][0].value_or("") != RESERVADO) {
      arquivo->Executa("DELETE FROM numeros_estacao WHERE numero = $1", {*l[0]}, nullptr);
      continue;
    }
    if (!faltou) continue;
    if (MarcaNoBanco(*l[0], ANULADO, "reserva devolvida sem uso depois da falta do servidor",
                     &motivo)) {
      arquivo->Executa("DELETE FROM numeros_estacao WHERE numero = $1", {*l[0]}, nullptr);
    }
  }
  std::vector<ConexaoBanco::Linha> livres;
  if (!arquivo->Executa("SELECT count(*) FROM numeros_estacao WHERE estado = $1 AND "
                        "prefixo = $2 AND digitos = $3 AND estacao = $4",
                        {std::string(kLivre), prefixo, std::to_string(digitos), estacao}, &livres) ||
      livres.empty()) {
    return;
  }
  for (long long n = std::stoll(livres[0][0].value_or("0")); n < reserva; ++n) {
    const std::string numero = ReservaNoBanco("reserva", &motivo);
    if (numero.empty() ||
        !arquivo->Executa("INSERT INTO numeros_estacao (numero, estacao, prefixo, digitos, estado, "
                          "porta, momento) VALUES ($1, $2, $3, $4, $5, '', $6)",
                          {numero, estacao, prefixo, std::to_string(digitos),
                           std::string(kLivre), Agora()},
                          nullptr)) {
      return;
    }
  }
}

std::string NumerosSerie::Reserva(const std::string& porta, std::string* motivo) {
  std::string semBanco;
  if (Conecta(&semBanco)) {
    const std::string numero = ReservaNoBanco(porta, motivo);
    if (!numero.empty() || !ComReserva()) return numero;
    semBanco = *motivo;
  } else if (!ComReserva()) {
    *motivo = semBanco;
    return std::string();
  }
  ConexaoBanco* arquivo = Local(motivo);
  if (arquivo == nullptr) return std::string();
  // Marked in use in the file before the unit gets it: a station killed
  // from here on voids it once the server is back.
  TransacaoBanco transacao(*arquivo);
  std::vector<ConexaoBanco::Linha> linhas;
  if (!transacao.Comecou() ||
      !arquivo->Executa("SELECT numero FROM numeros_estacao WHERE estado = $1 AND prefixo = $2 "
                        "AND digitos = $3 AND estacao = $4 ORDER BY numero LIMIT 1",
                        {std::string(kLivre), prefixo, std::to_string(digitos), estacao},
                        &linhas)) {
    *motivo = semBanco + "; a reserva de números da estação não pôde ser lida: " + arquivo->Erro();
    return std::string();
  }
  if (linhas.empty()) {
    *motivo = semBanco + "; a estação não tem mais números reservados";
    return std::string();
  }
  const std::string numero = *linhas[0][0];
  if (!arquivo->Executa("UPDATE numeros_estacao SET estado = $1, porta = $2, momento = $3 "
                        "WHERE numero = $4",
                        {std::string(kEmUso), porta, Agora(), numero}, nullptr) ||
      !transacao.Confirma()) {
    *motivo = semBanco + "; a reserva de números da estação não pôde ser gravada: " +
              arquivo->Erro();
    return std::string();
  }
  emUso.insert(numero);
  return numero;
}

std::string NumerosSerie::ReservaNoBanco(const std::string& porta, std::string* motivo) {
  long long maior = 0;
  for (int i = 0; i < digitos && i < 18; ++i) maior = maior * 10 + 9;
  for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
    TransacaoBanco transacao(*conexao);
    std::vector<ConexaoBanco::Linha> linhas;
    if (!transacao.Comecou() ||
        !conexao->Executa("SELECT COALESCE(MAX(contador), 0) FROM numeros_serie "
                          "WHERE prefixo = $1 AND digitos = $2",
                          {prefixo, std::to_string(digitos)}, &linhas) ||
        linhas.empty() || !linhas[0][0]) {
      *motivo = "o banco dos números de série não pôde ser lido: " + conexao->Erro();
      return std::string();
    }
    const long long contador = std::stoll(*linhas[0][0]) + 1;
    if (contador > maior) {
      *motivo = "a sequência " + prefixo + " de " + std::to_string(digitos) +
                " dígitos acabou: nenhum número livre";
      return std::string();
    }
    const std::string texto = std::to_string(contador);
    const std::string numero = prefixo + std::string(digitos - texto.size(), '0') + texto;
    std::vector<ConexaoBanco::Linha> inseridas;
    // Another station that took the same counter first makes this insert do
    // nothing; the next try reads the counter again.
    if (!conexao->Executa("INSERT INTO numeros_serie (numero, prefixo, digitos, contador, "
                          "estado, estacao, porta, receita, momento) "
                          "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) "
                          "ON CONFLICT DO NOTHING RETURNING numero",
                          {numero, prefixo, std::to_string(digitos), std::to_string(contador),
                           std::string(RESERVADO), estacao, porta, receita, Agora()},
                          &inseridas)) {
      *motivo = "o número de série não pôde ser reservado: " + conexao->Erro();
      return std::string();
    }
    if (inseridas.empty()) continue;
    if (!transacao.Confirma()) {
      *motivo = "o número de série não pôde ser reservado: " + conexao->Erro();
      return std::string();
    }
    return numero;
  }
  *motivo = "o número de série não pôde ser reservado: outras estações tomaram os seguintes";
  return std::string();
}

bool NumerosSerie::Marca(const std::string& numero, const char* estado, const std::string& razao,
                         std::string* motivo) {
  emUso.erase(numero);
  ConexaoBanco* arquivo = ComReserva() ? Local(motivo) : nullptr;
  const ConexaoBanco::Valor texto =
      razao.empty() ? ConexaoBanco::Valor() : ConexaoBanco::Valor(razao);
  // A number of the station's reserve is written there first, and to the
  // server when it answers again.
  std::vector<ConexaoBanco::Linha> daReserva;
  if (arquivo != nullptr &&
      arquivo->Executa("UPDATE numeros_estacao SET estado = $1, motivo = $2, momento = $3 "
                       "WHERE numero = $4 AND estado = $5 RETURNING numero",
                       {std::string(estado), texto, Agora(), numero, std::string(kEmUso)},
                       &daReserva) &&
      !daReserva.empty()) {
    std::string semBanco;
    if (Conecta(&semBanco) && MarcaNoBanco(numero, estado, razao, &semBanco)) {
      arquivo->Executa("DELETE FROM numeros_estacao WHERE numero = $1", {numero}, nullptr);
    }
    return true;
  }
  if (Conecta(motivo) && MarcaNoBanco(numero, estado, razao, motivo)) return true;
  // The server went away during the unit: kept until it answers.
  return arquivo != nullptr &&
         arquivo->Executa("INSERT INTO numeros_estacao (numero, estacao, prefixo, digitos, estado, "
                          "porta, motivo, momento) VALUES ($1, $2, $3, $4, $5, '', $6, $7) "
                          "ON CONFLICT DO NOTHING",
                          {numero, estacao, prefixo, std::to_string(digitos),
                           std::string(estado), texto, Agora()},
                          nullptr);
}

bool NumerosSerie::MarcaNoBanco(const std::string& numero, const char* estado,
                                const std::string& razao, std::string* motivo) {
  // Only a number this station reserved, and only once.
  if (!conexao->Executa("UPDATE numeros_serie SET estado = $1, motivo = $2, momento = $3 "
                        "WHERE numero = $4 AND estacao = $5 AND estado = $6",
                        {std::string(estado),
                         razao.empty() ? ConexaoBanco::Valor() : ConexaoBanco::Valor(razao),
                         Agora(), numero, estacao, std::string(RESERVADO)},
                        nullptr)) {
    *motivo = "o número de série " + numero + " não pôde ser marcado " + estado + ": " +
              conexao->Erro();
    return false;
  }
  return true;
}

bool NumerosSerie::Confirma(const std::string& numero, std::string* motivo) {
  return Marca(numero, DADO, std::string(), motivo);
}

bool NumerosSerie::Anula(const std::string& numero, const std::string& razao,
                         std::string* motivo) {
  return Marca(numero, ANULADO, razao, motivo);
}

bool NumerosSerie::Lista(const Historico::Destino& destino, const std::string& receita,
                         std::vector<Registro>* numeros, std::string* motivo) {
  std::unique_ptr<ConexaoBanco> conexao = AbreBanco(destino, motivo);
  if (!conexao) return false;
  std::vector<ConexaoBanco::Linha> linhas;
  if (!conexao->Executa("SELECT estacao, estado, numero, porta, receita, motivo, momento "
                        "FROM numeros_serie WHERE $1 = '' OR receita = $1 "
                        "ORDER BY estacao, numero",
                        {receita}, &linhas)) {
    *motivo = "o banco dos números de série não pôde ser lido: " + conexao->Erro();
    return false;
  }
  for (const ConexaoBanco::Linha& l : linhas) {
    Registro r;
    std::string* campos[] = {&r.estacao, &r.estado, &r.numero, &r.porta,
                             &r.receita, &r.motivo, &r.momento};
    for (size_t i = 0; i < l.size() && i < 7; ++i) *campos[i] = l[i].value_or("");
    numeros->push_back(r);
  }
  return true;
}
