/*
 * Sends the status query, waits for its effect and lets Sessao::Conclusao turn a missing answer
 * into an exit code; only on success are the record and the identity before filled in.
 */
#include "Identificacao.h"

#include "AcaoHistorico.h"
#include "CodigoSaida.h"
#include "Sessao.h"

int Identificacao::Le(Sessao& sessao, std::ostream& erro, AcaoHistorico& acao,
                      std::optional<RegistroStatus>* registro) {
  sessao.Enlace().Consulta();
  const std::optional<Sessao::Efeito> consulta = sessao.Espera();
  const int codigo = sessao.Conclusao(consulta, "à consulta", erro);
  if (codigo != SAIDA_OK) return codigo;
  registro->emplace(*consulta->registro);
  acao.Antes(AcaoHistorico::Identidade::De(**registro));
  return SAIDA_OK;
}
