// Motorola S-record lines written from bytes, for tests and benchmarks that
// feed a bootloader or a package builder their own images.
#ifndef ZQX_TESTS_SRECORD_TEXTO_H
#define ZQX_TESTS_SRECORD_TEXTO_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace zqxtest {

// One S-record line, no line end: "S", `tipo` ('0' to '9'), the count, the
// address in `tamEndereco` bytes, `dados`, and the checksum (ones' complement
// of the low byte of the sum of count, address and data), in upper-case hex.
inline std::string SRecord(char tipo, int tamEndereco, uint32_t endereco,
                           const std::vector<uint8_t>& dados) {
  std::vector<uint8_t> corpo;
  for (int i = tamEndereco - 1; i >= 0; --i) corpo.push_back(static_cast<uint8_t>(endereco >> (8 * i)));
  corpo.insert(corpo.end(), dados.begin(), dados.end());
  unsigned soma = static_cast<unsigned>(corpo.size() + 1);
  for (uint8_t b : corpo) soma += b;
  corpo.push_back(static_cast<uint8_t>(~soma));
  char texto[8];
  std::snprintf(texto, sizeof texto, "S%c%02X", tipo, static_cast<unsigned>(corpo.size()));
  std::string linha = texto;
  for (uint8_t b : corpo) {
    std::snprintf(texto, sizeof texto, "%02X", b);
    linha += texto;
  }
  return linha;
}

// The image srec_cat (package srecord) makes of `binario`: S3 data records of
// `bytesPorLinha` bytes from address 0, then the S7 end record. Writes the
// binary as `nome` + ".bin" and the image as `nome` + ".srec" in the working
// folder and returns the image's lines; none when srec_cat failed.
inline std::vector<std::string> SRecCat(const std::vector<uint8_t>& binario, int bytesPorLinha,
                                        const std::string& nome) {
  std::ofstream(nome + ".bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(binario.data()), static_cast<std::streamsize>(binario.size()));
  const std::string comando = "srec_cat " + nome + ".bin -binary -o " + nome +
                              ".srec -motorola -address-length=4 -execution-start-address=0 "
                              "-output_block_size=" + std::to_string(bytesPorLinha);
  std::vector<std::string> linhas;
  if (std::system(comando.c_str()) != 0) return linhas;
  std::ifstream imagem(nome + ".srec");
  for (std::string l; std::getline(imagem, l);) linhas.push_back(l);
  return linhas;
}

}  // namespace zqxtest

#endif  // ZQX_TESTS_SRECORD_TEXTO_H
