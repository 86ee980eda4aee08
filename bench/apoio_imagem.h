// The firmware image the firmware benchmarks send: pseudo-random data in S3
// records of 32 bytes from address 0, between an S0 and an S7 record; and the
// package made of it, for model 5, hardware 2, firmware 15 (the simulator's
// device is model 5, hardware 2, firmware 14).
#ifndef ZQX_BENCH_APOIO_IMAGEM_H
#define ZQX_BENCH_APOIO_IMAGEM_H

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
constexpr int kFirmwareNovo = 15;

// The data of an image of `bytes` bytes (the same for every call).
inline std::vector<uint8_t> DadosImagem(size_t bytes) {
  std::mt19937 gerador(7);
  std::vector<uint8_t> dados(bytes);
  for (uint8_t& b : dados) b = static_cast<uint8_t>(gerador());
  return dados;
}

// The S-record lines of that image: S0, the S3 records, S7.
inline std::vector<std::string> Imagem(size_t bytes) {
  const std::vector<uint8_t> dados = DadosImagem(bytes);
  std::vector<std::string> linhas = {zqxtest::SRecord('0', 2, 0, {'b', 'e', 'n', 'c', 'h'})};
  for (size_t i = 0; i < bytes; i += kBytesPorRegistro) {
    const size_t fim = std::min(bytes, i + kBytesPorRegistro);
    linhas.push_back(zqxtest::SRecord('3', 4, static_cast<uint32_t>(i),
                                      {dados.begin() + i, dados.begin() + fim}));
  }
  linhas.push_back(zqxtest::SRecord('7', 4, 0, {}));
  return linhas;
}

// Writes `linhas` as the image `imagem` and builds the package `pacote` from
// it. False, with the reason in `*erro`, when it cannot.
inline bool CriaPacote(const std::vector<std::string>& linhas, const std::string& imagem,
                       const std::string& pacote, wxString* erro) {
  {
    std::ofstream arquivo(imagem, std::ios::binary);
    for (const std::string& l : linhas) arquivo << l << "\n";
  }
  Bootloader b;
  if (!b.Criar(wxString::FromUTF8(imagem), 5, 2, kFirmwareNovo, erro)) return false;
  if (b.Save(wxString::FromUTF8(pacote))) return true;
  *erro = wxString::FromUTF8(pacote) + wxT(" could not be written");
  return false;
}

}  // namespace zqxbench

#endif
