// What both implementations of Serial share, and the choice between the
// local line and a port on the network: nothing here calls the system itself
// (the port list comes from PortasDaMaquina, the network from PortaRede).
#include "Serial.h"

#include <wx/listimpl.cpp>

#include "PortaRede.h"
#include "PortasDaMaquina.h"
#include "Log.h"

// wxWidgets needs listimpl.cpp included before this macro, which then generates the out-of-line
// code of the list declared in the header.
WX_DEFINE_LIST(ListaSeriais);

ListaSeriais* Serial::DetectaSeriais() {
  ListaSeriais* lista = new ListaSeriais;
  for (const PortaSerial& porta : PortasDaMaquina().Lista()) {
    lista->Append(new wxString(wxString::FromUTF8(porta.nome.c_str())));
  }
  return lista;
}

int Serial::Conecta(const char* p, int veloc) {
  // Runs before `porta` is overwritten, so the closing log line still names the old port.
  Desconecta();
  porta = p;
  erroLeituraLogado = false;
  motivoFalha = MOTIVO_NENHUM;
  Loga("[Serial::Conecta]Conectando Serial ", porta.c_str());
  if (PortaRede::Reconhece(porta)) return ConectaRede(veloc);
  // A null `rede` is what sends the public calls to the local line, so the object of an earlier
  // network port must go before the open.
  rede.reset();
  std::string motivo;
  // A failed Abre has already put its reason in `motivoFalha`; only the log line is left to write
  // here.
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

// Reuses the PortaRede of an earlier network port, which Conecta has just closed. On failure the
// object stays, so later calls still go to it and not to the local line.
int Serial::ConectaRede(int veloc) {
  if (!rede) rede.reset(new PortaRede(log));
  std::string linha;
  if (rede->Conecta(porta, veloc, &motivoFalha, &linha) == 0) return 0;
  Loga("[Serial::Conecta]Falha ao abrir porta", porta.c_str());
  Loga("[Serial::Conecta]", linha.c_str());
  return -1;
}

int Serial::Reconecta(int novaveloc) {
  // Only a working connection can change rate in place; a lost one, a closed one or a local port
  // takes the full close and reopen below.
  if (rede && rede->Aberta() && !rede->Perdida()) {
    // The connection stays: the server changes the line's rate in place,
    // behind the bytes already written.
    Registra(LogMaster, "[Serial::Reconecta]Reconectando ", porta.c_str(), " Veloc ", novaveloc);
    if (rede->Velocidade(novaveloc) == 0) return 0;
    Loga("[Serial::Conecta]Falha ao setar estado da porta ", porta.c_str());
    motivoFalha = MOTIVO_CONFIGURACAO;
    return -3;
  }
  const std::string copia = porta;
  // Closing here puts the closing line ahead of the "Reconectando" one; the Desconecta inside
  // Conecta then finds the port already closed.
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

int Serial::Desconecta() {
  if (!rede) return FechaLinha();
  // `rede` outlives the close, so a second Desconecta ends here without logging.
  if (!rede->Aberta()) return 0;
  Loga("[Serial::Desconecta]Desconectando ", porta.c_str());
  rede->Fecha();
  return 0;
}

bool Serial::EstaConectado() const { return rede ? rede->Aberta() : LinhaAberta(); }

// A lost connection still counts as open until Desconecta, hence both tests.
bool Serial::Removida() const { return rede ? rede->Aberta() && rede->Perdida() : LinhaRemovida(); }

bool Serial::Existe(const std::string& p) {
  PortaRede::Endereco endereco;
  // `endereco` is discarded: only whether the name parses matters.
  return PortaRede::Reconhece(p) ? PortaRede::Interpreta(p, &endereco) : ExisteLinha(p);
}

bool Serial::VelocidadeFixa(const std::string& p) {
  return PortaRede::Reconhece(p) && !PortaRede::MudaVelocidade(p);
}

Serial::MotivoFalha Serial::Motivo() const {
  // A loss after Conecta returned 0 leaves `motivoFalha` at MOTIVO_NENHUM, so the connection's own
  // reason takes precedence.
  return rede && rede->Perdida() ? rede->Motivo() : motivoFalha;
}

int Serial::SetBaudrate(int baudrate) {
  return rede ? rede->Velocidade(baudrate) : VelocidadeLinha(baudrate);
}

int Serial::Write(const unsigned char* dados, int tam) {
  Loga("[Serial::Write]Enviando ", tam, " bytes ", porta.c_str());
  if (!rede) return EscreveLinha(dados, tam);
  bool pendente = false;
  // The sign is tested first, so Escreve never receives a negative count.
  if (tam < 0 || rede->Escreve(dados, tam, &pendente) < 0) return FalhaEscrita();
  Loga("[Serial::Write]", tam,
       pendente ? " bytes na fila da porta " : " bytes enviados (direto) na porta ", porta.c_str());
  return tam;
}

int Serial::GetChar() {
  if (!rede) return LeLinha();
  const int c = rede->LeByte();
  // -1 means nothing waiting and must be told apart before the other negatives, which count as
  // read errors: 65 is logged as " 65" and returned, -2 goes to ErroLeitura.
  if (c == -1) return -1;
  if (c < 0) return ErroLeitura();
  erroLeituraLogado = false;
  Registra(log, ' ', c);
  return c;
}
