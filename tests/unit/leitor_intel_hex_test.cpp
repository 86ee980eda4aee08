// The Intel HEX reader: where each record type puts the data, the start
// addresses, and every fault at the line that shows it, with the words the
// technician reads.
#include "LeitorIntelHex.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MapaMemoria.h"
#include "srecord_texto.h"

namespace {

using zqxtest::IntelHex;
using L = LeitorIntelHex;
using Regioes = std::map<uint32_t, std::vector<uint8_t>>;

// Nearly every case below ends with this record, since a file without it is refused whatever else
// it holds.
const std::string kFim = IntelHex(0x01, 0, {});

std::vector<wxString> Linhas(const std::vector<std::string>& linhas) {
  std::vector<wxString> r;
  for (const std::string& l : linhas) r.push_back(wxString::FromUTF8(l.c_str()));
  return r;
}

// The cast to unsigned char matters because tolower is undefined for negative values other than
// EOF. The leading colon passes through unchanged.
std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A type 02 value is shifted left by 4 bits and a type 04 value by 16 before the offset is added.
// So 02 with 0x1234 and offset 0xFFFE puts two bytes at 0x2233E and 0x2233F, the last two of that
// segment. In the replacement case 0x0002 as a linear base gives 0x20010, then 0x0001 as a segment
// gives 0x10 + 0x10 = 0x20.
TEST(LeitorIntelHex, CadaTipoDeRegistroPoeOsDadosNoSeuLugar) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    // Adjacent bytes merge into one region even when they come from different records: two bytes
    // at 0x100 and one at 0x102 are expected as a single region of three. Being a map, the regions
    // compare in address order, whatever the order of the records.
    Regioes regioes;
    // Kept apart from inicio because 0 is also a possible start address; without a start record
    // inicio is expected to be 0.
    bool temInicio;
    uint32_t inicio;
  } casos[] = {
      {"no base record: the offset is the address",
       {IntelHex(0x00, 0x0100, {1, 2}), IntelHex(0x00, 0x0102, {3}), kFim},
       {{0x100, {1, 2, 3}}}, false, 0},
      {"extended linear address (04) and start linear address (05)",
       {IntelHex(0x04, 0, {0x08, 0x00}), IntelHex(0x00, 0x0010, {1, 2}),
        IntelHex(0x05, 0, {0x08, 0x00, 0x01, 0x23}), kFim},
       {{0x08000010, {1, 2}}}, true, 0x08000123},
      {"extended segment address (02) and start segment address (03)",
       {IntelHex(0x02, 0, {0x12, 0x34}), IntelHex(0x00, 0xFFFE, {1, 2}),
        IntelHex(0x03, 0, {0x12, 0x34, 0x56, 0x78}), kFim},
       {{0x12340 + 0xFFFE, {1, 2}}}, true, 0x12340 + 0x5678},
      {"each base record replaces the last, of either kind",
       {IntelHex(0x02, 0, {0x10, 0x00}), IntelHex(0x04, 0, {0x00, 0x02}), IntelHex(0x00, 0x10, {7}),
        IntelHex(0x02, 0, {0x00, 0x01}), IntelHex(0x00, 0x10, {8}), kFim},
       {{0x20, {8}}, {0x20010, {7}}}, false, 0},
      {"a linear base lets data run into the next 64 KiB",
       {IntelHex(0x04, 0, {0x00, 0x01}), IntelHex(0x00, 0xFFFF, {1, 2}), kFim},
       {{0x1FFFF, {1, 2}}}, false, 0},
      {"records out of order, a gap, lower case, empty lines after the end",
       {Minusculas(IntelHex(0x00, 0x0200, {0xAB})), IntelHex(0x00, 0x0000, {0xCD}), kFim, "", ""},
       {{0x0, {0xCD}}, {0x200, {0xAB}}}, false, 0},
      {"the last start address counts",
       {IntelHex(0x00, 0, {1}), IntelHex(0x05, 0, {0, 0, 0, 1}), IntelHex(0x05, 0, {0, 0, 0, 2}), kFim},
       {{0x0, {1}}}, true, 2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // A new map for each case, so bytes from an earlier one can neither conflict with this one nor
    // show up in its regions.
    MapaMemoria mapa;
    const L::Leitura leitura = L::Le(Linhas(c.linhas), &mapa);
    EXPECT_EQ(leitura.resultado, L::IHEX_OK) << L::Mensagem(leitura);
    EXPECT_EQ(leitura.linha, 0);
    EXPECT_EQ(mapa.Regioes(), c.regioes);
    EXPECT_EQ(leitura.temInicio, c.temInicio);
    EXPECT_EQ(leitura.inicio, c.inicio);
  }
}

TEST(LeitorIntelHex, APrimeiraFaltaNomeiaALinha) {
  const std::string dados = IntelHex(0x00, 0x0000, {1, 2, 3});
  std::string checksumErrado = dados;
  // The changed digit is still a hex digit and always differs from the right one, so only the
  // checksum can fail: the sum 03+01+02+03 is 09, its checksum F7, and the line ends in F0
  // instead. The two cases with a wrong length carry a checksum that fits their bytes, F6 and F8,
  // so there the length alone is at fault.
  checksumErrado.back() = checksumErrado.back() == '0' ? '1' : '0';
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    // Lines count from 1; 0 marks a fault of the whole file, such as a missing end record or no
    // data.
    int resultado, linha;
  } casos[] = {
      {"an empty line inside", {dados, "", kFim}, L::IHEX_VAZIA, 2},
      {"an S-record", {"S1050000AABB95", kFim}, L::IHEX_SEM_INICIO, 1},
      {"a blank before the record", {" " + dados, kFim}, L::IHEX_SEM_INICIO, 1},
      {"not a hex digit", {dados, ":0G000000", kFim}, L::IHEX_NAO_HEX, 2},
      {"a CR inside the line", {dados.substr(0, 5) + "\r" + dados.substr(5), kFim}, L::IHEX_NAO_HEX, 1},
      {"half a byte", {dados.substr(0, dados.size() - 1), kFim}, L::IHEX_IMPAR, 1},
      {"a lone colon", {":", kFim}, L::IHEX_TAMANHO, 1},
      {"length says 4, 3 bytes follow", {":04000000010203F6", kFim}, L::IHEX_TAMANHO, 1},
      {"length says 2, 3 bytes follow", {":02000000010203F8", kFim}, L::IHEX_TAMANHO, 1},
      {"bad checksum", {dados, checksumErrado, kFim}, L::IHEX_CHECKSUM, 2},
      {"type 06", {IntelHex(0x06, 0, {}), kFim}, L::IHEX_TIPO, 1},
      {"an end record with data", {dados, IntelHex(0x01, 0, {0}), kFim}, L::IHEX_TAMANHO_TIPO, 2},
      {"a segment record of 3 bytes", {IntelHex(0x02, 0, {0, 0, 0}), kFim}, L::IHEX_TAMANHO_TIPO, 1},
      {"a linear record of 1 byte", {IntelHex(0x04, 0, {0}), kFim}, L::IHEX_TAMANHO_TIPO, 1},
      {"a start record of 2 bytes", {IntelHex(0x05, 0, {0, 0}), kFim}, L::IHEX_TAMANHO_TIPO, 1},
      {"data after the end", {dados, kFim, "", dados}, L::IHEX_DEPOIS_DO_FIM, 4},
      {"even a bad line after the end", {dados, kFim, "lixo"}, L::IHEX_DEPOIS_DO_FIM, 3},
      {"past the end of a 64 KiB segment",
       {IntelHex(0x02, 0, {0x10, 0x00}), IntelHex(0x00, 0xFFFF, {1, 2}), kFim}, L::IHEX_SEGMENTO, 2},
      {"past address 0xFFFFFFFF",
       {IntelHex(0x04, 0, {0xFF, 0xFF}), IntelHex(0x00, 0xFFFF, {1, 2}), kFim}, L::IHEX_ALEM_DO_FIM, 2},
      {"another value for a written address",
       {dados, IntelHex(0x00, 0x0002, {3, 4}), IntelHex(0x00, 0x0001, {9}), kFim}, L::IHEX_CONFLITO, 3},
      {"no end record: a cut file", {dados}, L::IHEX_SEM_FIM, 0},
      {"an end record and nothing to flash", {IntelHex(0x05, 0, {0, 0, 0, 0}), kFim},
       L::IHEX_SEM_DADOS, 0},
      {"a final line end is no empty line", {dados, ""}, L::IHEX_SEM_FIM, 0},
      {"an empty file", {""}, L::IHEX_SEM_FIM, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    MapaMemoria mapa;
    const L::Leitura leitura = L::Le(Linhas(c.linhas), &mapa);
    EXPECT_EQ(leitura.resultado, c.resultado);
    EXPECT_EQ(leitura.linha, c.linha);
    // The reader must give back the faulty line exactly as it came, with its blanks or stray CR,
    // and no text when the fault belongs to the whole file.
    EXPECT_EQ(leitura.texto.utf8_string(), c.linha == 0 ? "" : c.linhas[c.linha - 1]);
  }
}

// The results are filled in by hand, so the wording is checked without running the reader.
TEST(LeitorIntelHex, MensagemComoAsDeUmaImagemSRecord) {
  L::Leitura leitura;
  leitura.resultado = L::IHEX_CHECKSUM;
  leitura.linha = 7;
  leitura.texto = ":0300000001020300";
  EXPECT_EQ(L::Mensagem(leitura).utf8_string(),
            "Linha 7 da imagem não é um registro Intel HEX: a soma de verificação não confere.\n"
            ":0300000001020300");
  // Only the code changes; line and text stay from above, which shows that the reason is chosen by
  // the code alone.
  leitura.resultado = L::IHEX_DEPOIS_DO_FIM;
  EXPECT_EQ(L::Mensagem(leitura).utf8_string(),
            "Linha 7 da imagem não é um registro Intel HEX: vem depois do registro de fim de "
            "arquivo (tipo 01).\n:0300000001020300");

  // A fault of the whole file is told in one sentence, with no line number and no quoted line.
  L::Leitura semFim;
  semFim.resultado = L::IHEX_SEM_FIM;
  EXPECT_EQ(L::Mensagem(semFim).utf8_string(),
            "A imagem não tem o registro de fim de arquivo (tipo 01).");
  // The fault codes run downwards, hence the decrement. A new code is covered only if it lies
  // between these two, and an unused number in that range fails unless it has words too.
  for (int r = L::IHEX_VAZIA; r >= L::IHEX_SEM_DADOS; --r) {
    EXPECT_FALSE(L::Motivo(r).empty()) << "fault " << r << " has no words";
  }
}

}  // namespace
