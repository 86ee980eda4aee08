#include "ComandoPortas.h"

#include <memory>

#include "CodigoSaida.h"
#include "PortasSeriais.h"
#include "serial.h"

int ComandoPortas::Executa(std::ostream& saida) {
  std::unique_ptr<ListaSeriais> lista(Serial::DetectaSeriais());
  std::vector<std::string> portas;
  for (wxString* porta : *lista) {
    portas.emplace_back(porta->utf8_str());
    delete porta;
  }
  saida << PortasSeriais::Texto(portas, PortasSeriais::NomesEstaveis(PortasSeriais::PASTA_POR_ID));
  return SAIDA_OK;
}
