// What both implementations of SoqueteTcp share: the order of an opening
// and the end of a connection; the system's calls are in SoqueteTcp.cpp and
// SoqueteTcp_win.cpp.
#include "SoqueteTcp.h"

SoqueteTcp::Estado SoqueteTcp::Abre(const std::string& host, const std::string& porta) {
  Fecha();
  erro.clear();
  Estado falha = FALHOU;
  if (!Resolve(host, porta, &falha)) return Termina(falha, erro);
  if (!ConectaProximo()) return estado;
  return Conexao();
}

SoqueteTcp::Estado SoqueteTcp::Termina(Estado final, const std::string& motivo) {
  Fecha();
  estado = final;
  erro = motivo;
  return estado;
}
