// What both implementations of Serial share: nothing here calls the system
// itself (the port list comes from PortasDaMaquina).
#include "Serial.h"

#include <wx/listimpl.cpp>

#include "PortasDaMaquina.h"
#include "Log.h"

WX_DEFINE_LIST(ListaSeriais);

ListaSeriais* Serial::DetectaSeriais() {
  ListaSeriais* lista = new ListaSeriais;
  for (const PortaSerial& porta : PortasDaMaquina().Lista()) {
    lista->Append(new wxString(wxString::FromUTF8(porta.nome.c_str())));
  }
  return lista;
}

int Serial::Conecta(const char* p, int veloc) {
  Desconecta();
  porta = p;
  erroLeituraLogado = false;
  motivoFalha = MOTIVO_NENHUM;
  Loga("[Serial::Conecta]Conectando Serial ", porta.c_str());
  std::string motivo;
  if (!Abre(&motivo)) {
    Loga("[Serial::Conecta]Falha ao abrir porta", porta.c_str());
    if (!motivo.empty()) Loga("[Serial::Conecta]", motivo.c_str());
    return -1;
  }
  // Whatever fails from here on, the port exists and is ours.
  motivoFalha = MOTIVO_CONFIGURACAO;
  if (!AjustaLinha(veloc)) {
    Loga("[Serial::Conecta]Falha ao setar estado da porta ", porta.c_str());
    return -3;
  }
#ifdef _WIN32
  if (!CriaEventos()) {
    Loga("[Serial::Conecta]Falha ao criar evento para porta  ", porta.c_str());
    return -4;
  }
#endif
  if (!AjustaTimeouts()) {
    Loga("[Serial::Conecta]Falha ao setar timeout da porta ", porta.c_str());
    return -5;
  }
  if (!PreparaFilas()) return -6;
  motivoFalha = MOTIVO_NENHUM;
  return 0;
}

int Serial::Reconecta(int novaveloc) {
  const std::string copia = porta;
  Desconecta();
  Registra(LogMaster, "[Serial::Reconecta]Reconectando ", copia.c_str(), " Veloc ", novaveloc);
  return Conecta(copia.c_str(), novaveloc);
}

int Serial::FalhaEscrita() {
  Loga("[Serial::Write]Erro ao escrever na porta ", porta.c_str());
  return -1;
}

int Serial::ErroLeitura() {
  if (!erroLeituraLogado) {
    Loga("[Serial::GetChar]Erro ao ler da porta ", porta.c_str());
    erroLeituraLogado = true;
  }
  return -2;
}
