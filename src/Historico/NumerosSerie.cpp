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

// How many times Reserva takes the next counter again after another station
// took it first.
constexpr int kTentativas = 50;

std::string Agora() { return DataUtc::Iso(std::chrono::system_clock::now()); }

// Opens `destino` and makes the table when missing; null with `*motivo`.
std::unique_ptr<ConexaoBanco> AbreBanco(const Historico::Destino& destino, std::string* motivo) {
  std::string erro;
  std::unique_ptr<ConexaoBanco> conexao;
  if (!destino.servidor.empty()) {
    conexao = ServidorHistorico::Abre(destino.servidor, &erro);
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
                           const std::string& p, int n, const std::string& e)
    : destino(d), receita(r), prefixo(p), digitos(n), estacao(e) {}

NumerosSerie::~NumerosSerie() = default;

bool NumerosSerie::Conecta(std::string* motivo) {
  if (conexao && conexao->Viva()) return true;
  conexao = AbreBanco(destino, motivo);
  return conexao != nullptr;
}

std::string NumerosSerie::Reserva(const std::string& porta, std::string* motivo) {
  if (!Conecta(motivo)) return std::string();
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
  if (!Conecta(motivo)) return false;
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
