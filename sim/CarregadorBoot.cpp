/*
 * Builds the bootloader's header and feeds received characters through the record reader into the
 * flash, after Inicia has cleared both for a new transfer.
 */
#include "CarregadorBoot.h"

#include <algorithm>
#include <cstring>

namespace zqxsim {

std::vector<uint8_t> CarregadorBoot::Cabecalho(uint8_t modelo, uint8_t hardware,
                                               uint8_t firmware) {
  static const char kFaixa[] = "ZQX BOOTLOADER - QUADRO DE COMUTACAO AUTOMATICA";
  std::vector<uint8_t> cabecalho(kTamanhoCabecalho, ' ');
  // Blanks fill the header first, so the banner can be shorter than its space.
  std::copy(kFaixa, kFaixa + std::strlen(kFaixa), cabecalho.begin());
  cabecalho[kPosicaoModelo] = modelo;
  cabecalho[kPosicaoHardware] = hardware;
  cabecalho[kPosicaoHardware + 1] = firmware;
  return cabecalho;
}

void CarregadorBoot::Inicia() {
  flash.Apaga();
  leitor.Reinicia();
}

CarregadorBoot::Resultado CarregadorBoot::Recebe(uint8_t c, RegistroS& registro) {
  if (!leitor.Recebe(c, registro)) return Resultado::NADA;
  if (!registro.valido) return Resultado::RECUSADO;
  // The write happens inside this test and only for data records; other valid records leave the
  // flash alone.
  if (registro.EhDados() && !flash.Escreve(registro.endereco, registro.dados))
    return Resultado::RECUSADO;
  return registro.EhFim() ? Resultado::FIM : Resultado::ACEITO;
}

}  // namespace zqxsim
