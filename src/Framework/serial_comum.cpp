// What both implementations of Serial share: nothing here touches the system.
#include "log.h"
#include "serial.h"

int Serial::Reconecta(int novaveloc) {
  // A copy, because Conecta stores the name it is given in porta and would otherwise read from the
  // string it overwrites.
  const std::string copia = porta;
  Desconecta();
  Registra(LogMaster, "[Serial::Reconecta]Reconectando ", copia.c_str(), " Veloc ", novaveloc);
  return Conecta(copia.c_str(), novaveloc);
}

int Serial::FalhaEscrita() {
  Loga("[Serial::Write]Erro ao escrever na porta ", porta.c_str());
  return -1;
}

// Returns -2 whether or not it logs, so silence never hides the failure.
int Serial::ErroLeitura() {
  if (!erroLeituraLogado) {
    Loga("[Serial::GetChar]Erro ao ler da porta ", porta.c_str());
    erroLeituraLogado = true;
  }
  return -2;
}
