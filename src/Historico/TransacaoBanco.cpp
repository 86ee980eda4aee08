#include "TransacaoBanco.h"

#include "ConexaoBanco.h"

TransacaoBanco::TransacaoBanco(ConexaoBanco& c) : conexao(c), comecou(c.ComecaEscrita()) {}

TransacaoBanco::~TransacaoBanco() {
  // A failed COMMIT may already have ended the transaction (a full disk); the
  // ROLLBACK then fails harmlessly.
  if (comecou && !confirmada) conexao.Executa("ROLLBACK");
}

bool TransacaoBanco::Confirma() {
  confirmada = comecou && conexao.Executa("COMMIT");
  return confirmada;
}
