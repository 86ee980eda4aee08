// Firmware packages for the simulated device (model 5, hardware 2): an
// image of random bytes in S-records, built into a package as the builder
// builds it, for the tests that flash it and compare the device's flash.
#ifndef ZQX_TESTS_PACOTE_SIMULADO_H
#define ZQX_TESTS_PACOTE_SIMULADO_H

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Bootloader.h"
#include "srecord_texto.h"

namespace zqxtest {

// `quantos` bytes drawn from the seed `semente`: the same bytes every run.
inline std::vector<uint8_t> BytesAleatorios(size_t quantos, unsigned semente) {
  std::mt19937 gerador(semente);
  std::vector<uint8_t> bytes(quantos);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(gerador());
  return bytes;
}

// Writes `dados` to the image file `imagem` (an S0, S3 records of 32 bytes
// from address 0, the S7) and builds from it the package file `pacote` for
// model 5, hardware 2 and the firmware version `firmware`. False when either
// file could not be written.
inline bool CriaPacoteSimulado(const std::vector<uint8_t>& dados, const std::string& imagem,
                               const std::string& pacote, int firmware) {
  constexpr size_t kBytesPorLinha = 32;
  std::ofstream saida(imagem, std::ios::binary);
  saida << SRecord('0', 2, 0, {'z', 'q', 'x'}) << "\n";
  for (size_t i = 0; i < dados.size(); i += kBytesPorLinha) {
    const size_t fim = std::min(dados.size(), i + kBytesPorLinha);
    saida << SRecord('3', 4, static_cast<uint32_t>(i), {dados.begin() + i, dados.begin() + fim})
          << "\n";
  }
  saida << SRecord('7', 4, 0, {}) << "\n";
  saida.close();
  if (!saida) return false;
  Bootloader criado;
  return criado.Criar(wxString::FromUTF8(imagem), 5, 2, firmware) &&
         criado.Save(wxString::FromUTF8(pacote));
}

}  // namespace zqxtest

#endif
