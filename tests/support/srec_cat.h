// srec_cat (Debian package srecord), the reference for what a firmware image
// should become: images made from a known binary for the tests that flash
// them, and the S-records the package builder's conversions must match.
#ifndef ZQX_TESTS_SREC_CAT_H
#define ZQX_TESTS_SREC_CAT_H

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace zqxtest {

// `caminho` quoted for the shell.
inline std::string Aspas(const std::string& caminho) {
  std::string quoted = "'";
  for (char c : caminho) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `srec_cat ARGUMENTOS -o SAIDA FORMATO_SAIDA` and returns the lines of
// `saida` (without their line ends); none when srec_cat failed.
inline std::vector<std::string> RodaSRecCat(const std::string& argumentos, const std::string& saida,
                                            const std::string& formatoSaida) {
  std::remove(saida.c_str());
  const std::string comando = "srec_cat " + argumentos + " -o " + Aspas(saida) + " " + formatoSaida;
  const int estado = std::system(comando.c_str());
  std::vector<std::string> linhas;
  if (estado == -1 || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return linhas;
  std::ifstream imagem(saida, std::ios::binary);
  for (std::string l; std::getline(imagem, l);) linhas.push_back(l);
  return linhas;
}

// The image srec_cat makes of `binario`: S3 data records of `bytesPorLinha`
// bytes from address 0 between its S0 header and S5 count records, then the
// S7 end record. Writes the binary as `nome` + ".bin" and the image as `nome`
// + ".srec" and returns the image's lines; none when srec_cat failed.
inline std::vector<std::string> SRecCat(const std::vector<uint8_t>& binario, int bytesPorLinha,
                                        const std::string& nome) {
  std::ofstream(nome + ".bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(binario.data()),
             static_cast<std::streamsize>(binario.size()));
  return RodaSRecCat(Aspas(nome + ".bin") + " -binary", nome + ".srec",
                     "-motorola -address-length=4 -execution-start-address=0 -output_block_size=" +
                         std::to_string(bytesPorLinha));
}

// What srec_cat writes for the input `entrada` (a quoted file and its
// format, such as "'img.hex' -intel") as GNU objcopy writes S-records with
// --srec-forceS3: S3 records of 16 data bytes with no header or count
// record, then the S7 record. `inicio`, when not empty, is the start address
// the S7 record carries (srec_cat writes no S7 record for an input that
// gives none). Written to `saida`; the lines, none when srec_cat failed.
inline std::vector<std::string> SRecCatComoObjcopy(const std::string& entrada, const std::string& saida,
                                                   const std::string& inicio = "") {
  std::string formato =
      "-motorola -address-length=4 -output_block_size=16 -disable=header -disable=data-count";
  if (!inicio.empty()) formato += " -execution-start-address=" + inicio;
  return RodaSRecCat(entrada, saida, formato);
}

}  // namespace zqxtest

#endif  // ZQX_TESTS_SREC_CAT_H
