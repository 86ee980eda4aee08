#include "UpsMaster.h"

#include "ComandoUPS.h"
#include "Log.h"
#include "Serial.h"

namespace {

bool Terminou(int estado) { return estado == CMDUPS_PASSOU || estado == CMDUPS_FALHOU; }

}  // namespace

Serial* UpsMaster::CriaSerial(const wxString& porta) {
  // The executor's own line comes before the port's creation line.
  RegistraLinha("[UpsMaster::UpsMaster]Criado UPS Master para a porta ", porta);
  return new Serial(LogMaster);
}

UpsMaster::UpsMaster(const wxString& p, int veloc)
    : ListaGrupoComando(new GrupoComandoUPSList()),
      porta(p),
      serial(CriaSerial(p)),
      EstadoUpsMaster(UPSMASTER_DESCONECTADO),
      Velocidade(veloc) {
  ListaGrupoComando->DeleteContents(false);
}

UpsMaster::~UpsMaster() {
  RegistraLinha("[UpsMaster::~UpsMaster]Destruindo UpsMaster da porta ", porta);
  Disconnect();
  delete serial;
  delete ListaGrupoComando;
}

int UpsMaster::Connect() {
  if (serial->Conecta(porta.utf8_str(), Velocidade) != 0) {
    EstadoUpsMaster = UPSMASTER_DESCONECTADO;
    RegistraLinha("[UpsMaster::UpsMaster]Falha ao abrir porta ", porta);
  } else {
    EstadoUpsMaster = UPSMASTER_IDLE;
    RegistraLinha("[UpsMaster::UpsMaster]Porta ", porta, " conectada");
  }
  return EstadoUpsMaster;
}

int UpsMaster::Disconnect() {
  if (EstadoUpsMaster == UPSMASTER_DESCONECTADO) return UPSMASTER_DESCONECTADO;
  serial->Desconecta();
  ListaGrupoComando->Clear();
  EstadoUpsMaster = UPSMASTER_DESCONECTADO;
  RegistraLinha("[UpsMaster::UpsMaster]Porta ", porta, " desconectada");
  return UPSMASTER_DESCONECTADO;
}

bool UpsMaster::Connected() const { return EstadoUpsMaster != UPSMASTER_DESCONECTADO; }

int UpsMaster::Add(GrupoComandoUPS* grupo) {
  ListaGrupoComando->Append(grupo);
  RegistraLinha("[UpsMaster::Add]Adicionado comando ", porta);
  return 0;
}

int UpsMaster::Retira(GrupoComandoUPS* grupo) {
  if (!ListaGrupoComando->DeleteObject(grupo)) return -1;
  // Never EXECUTANDO with an empty queue: the running group may be the one
  // just taken out.
  if (ListaGrupoComando->IsEmpty() && EstadoUpsMaster == UPSMASTER_EXECUTANDO) {
    EstadoUpsMaster = UPSMASTER_IDLE;
  }
  return 0;
}

bool UpsMaster::Contem(const GrupoComandoUPS* grupo) const {
  return ListaGrupoComando->Find(grupo) != nullptr;
}

int UpsMaster::Exec() {
  switch (EstadoUpsMaster) {
    case UPSMASTER_IDLE:
      return PassoParado();
    case UPSMASTER_EXECUTANDO:
      return PassoExecutando();
    case UPSMASTER_DESCONECTADO:
      break;
  }
  FalhaFila();
  return UPSMASTER_DESCONECTADO;
}

int UpsMaster::PassoParado() {
  if (ListaGrupoComando->IsEmpty()) {
    // Nobody waits for these bytes; reading them keeps the input from piling up
    // (each still shows in the log).
    serial->GetChar();
    return UPSMASTER_IDLE;
  }
  // This step only enters execution: the group's first frame goes out on the
  // next step.
  EstadoUpsMaster = UPSMASTER_EXECUTANDO;
  RegistraLinha("[UpsMaster::Exec]Entrando em execução ", porta);
  return UPSMASTER_EXECUTANDO;
}

int UpsMaster::PassoExecutando() {
  GrupoComandoUPSList::compatibility_iterator primeiro = ListaGrupoComando->GetFirst();
  GrupoComandoUPS* grupo = primeiro->GetData();
  // A group with no commands has nothing to run and could never finish: it
  // leaves the queue at once and leaves the waiting bytes to the next group.
  if (grupo->PegaRaiz() == nullptr || Terminou(Passo(grupo))) {
    // The line below says only that the queue ran out; a failure says its own.
    if (grupo->Estado() == CMDUPS_FALHOU) {
      RegistraLinha("[UpsMaster::Exec]Grupo falhou no comando ", grupo->PegaPosicaoFalha() + 1,
                    " de ", grupo->TotalEtapas(0), ": ", grupo->MotivoFalha(), " ", porta);
    }
    ListaGrupoComando->DeleteNode(primeiro);
  }
  if (!ListaGrupoComando->IsEmpty()) return UPSMASTER_EXECUTANDO;
  RegistraLinha("[UpsMaster::Exec]Todos comandos Executados ", porta);
  EstadoUpsMaster = UPSMASTER_IDLE;
  return UPSMASTER_IDLE;
}

int UpsMaster::Passo(GrupoComandoUPS* grupo) {
  // Every byte already received, then the value that ended the loop: -1 is the
  // step's one quiet call (the time-outs count these), -2 a read error, and a
  // zero byte also ends the step.
  int c;
  int estado;
  do {
    c = serial->GetChar();
    grupo->Exec(serial, c);
    estado = grupo->Estado();
  } while (c > 0);
  return estado;
}

void UpsMaster::FalhaFila() {
  while (!ListaGrupoComando->IsEmpty()) {
    GrupoComandoUPSList::compatibility_iterator primeiro = ListaGrupoComando->GetFirst();
    primeiro->GetData()->Falha();
    ListaGrupoComando->DeleteNode(primeiro);
  }
}

wxString UpsMaster::TituloEtapa() const {
  return ListaGrupoComando->IsEmpty() ? wxString("IDLE")
                                      : ListaGrupoComando->GetFirst()->GetData()->TituloEtapa();
}

int UpsMaster::EtapaAtual() const {
  return ListaGrupoComando->IsEmpty() ? 0
                                      : ListaGrupoComando->GetFirst()->GetData()->EtapaAtual(0);
}

int UpsMaster::TotalEtapas() const {
  return ListaGrupoComando->IsEmpty() ? 0
                                      : ListaGrupoComando->GetFirst()->GetData()->TotalEtapas(0);
}
