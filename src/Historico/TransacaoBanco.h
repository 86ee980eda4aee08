// One write transaction: begun on construction, undone on destruction unless
// confirmed, so that every early return of a failed write leaves the database
// as it was.
#ifndef ZQX_HISTORICO_TRANSACAOBANCO_H
#define ZQX_HISTORICO_TRANSACAOBANCO_H

class ConexaoBanco;

class TransacaoBanco {
 public:
  // Begins a write transaction on `conexao` (ComecaEscrita), which must
  // outlive this object.
  explicit TransacaoBanco(ConexaoBanco& conexao);
  // Rolls the transaction back when it began and was not confirmed.
  ~TransacaoBanco();

  TransacaoBanco(const TransacaoBanco&) = delete;
  TransacaoBanco& operator=(const TransacaoBanco&) = delete;

  // False when the transaction could not begin (the connection's Erro() says
  // why); nothing is to be written then.
  bool Comecou() const { return comecou; }
  // Commits. Returns true, or false with the connection's Erro(): the
  // transaction is then rolled back by the destructor.
  bool Confirma();

 private:
  ConexaoBanco& conexao;
  const bool comecou;
  bool confirmada = false;
};

#endif
