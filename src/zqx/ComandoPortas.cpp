/*
 * Lists the machine's ports once and writes them to `saida` in the format `json` picks.
 */
#include "ComandoPortas.h"

#include "CodigoSaida.h"
#include "PortasDaMaquina.h"
#include "PortasSeriais.h"

int ComandoPortas::Executa(bool json, std::ostream& saida) {
  const std::vector<PortaSerial> portas = PortasDaMaquina().Lista();
  saida << (json ? PortasSeriais::Json(portas) : PortasSeriais::Texto(portas));
  return SAIDA_OK;
}
