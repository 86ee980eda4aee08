// The firmware image and package the benchmarks flash: pseudo-random data in
// S3 records of 32 bytes from address 0, between an S0 and an S7 record,
// built into a package as the package builder does.
#ifndef ZQX_BENCH_APOIO_FIRMWARE_H
#define ZQX_BENCH_APOIO_FIRMWARE_H

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Bootloader.h"
#include "srecord_texto.h"

namespace zqxbench {

constexpr int kBytesPorRegistro = 32;
// What the package says it is for: the simulator's model and hardware, one
// firmware version past its own.
constexpr int kModeloPacote = 5, kHardwarePacote = 2, kFirmwarePacote = 15;

// The image's lines for `bytes` data bytes: S0, S3 records, S7.
inline std::vector<std::string> Imagem(size_t bytes) {
  std::mt19937 gerador(7);
  std::vector<uint8_t> dados(bytes);
  for (uint8_t& b : dados) b = static_cast<uint8_t>(gerador());
  std::vector<std::string> linhas = {zqxtest::SRecord('0', 2, 0, {'b', 'e', 'n', 'c', 'h'})};
  for (size_t i = 0; i < bytes; i += kBytesPorRegistro) {
    const size_t fim = std::min(bytes, i + kBytesPorRegistro);
    linhas.push_back(zqxtest::SRecord('3', 4, static_cast<uint32_t>(i),
                                      {dados.begin() + i, dados.begin() + fim}));
  }
  linhas.push_back(zqxtest::SRecord('7', 4, 0, {}));
  return linhas;
}

// Writes `linhas` to the image file `srec` and builds the package `zqx` from
// it. False, with the reason in `*erro`, when the package could not be made.
inline bool CriaPacote(const std::vector<std::string>& linhas, const char* srec, const char* zqx,
                       wxString* erro) {
  {
    std::ofstream imagem(srec, std::ios::binary);
    for (const std::string& l : linhas) imagem << l << "\n";
  }
  Bootloader pacote;
  if (!pacote.Criar(srec, kModeloPacote, kHardwarePacote, kFirmwarePacote, erro)) return false;
  if (!pacote.Save(zqx)) {
    *erro = wxString::FromUTF8("could not write ") + zqx;
    return false;
  }
  return true;
}

}  // namespace zqxbench

#endif
