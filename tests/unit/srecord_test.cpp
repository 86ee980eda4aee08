// One S-record line read and checked: each fault of a single line, and the
// fields of a good one; and the S-records written for an image of another
// format. The proof of a whole package is ProvaPacote's (prova_pacote_test).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "MapaMemoria.h"
#include "SRecord.h"
#include "srecord_texto.h"

namespace {

using zqxtest::SRecord;
using S = ::SRecord;

std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  s[0] = 'S';
  return s;
}

TEST(SRecordLinha, CadaFaltaTemSeuResultado) {
  const std::string dados = SRecord('1', 2, 0x7AF0, {0x0A, 0x0B, 0xFF});
  const struct {
    std::string linha;
    int resultado;
  } casos[] = {
      {SRecord('0', 2, 0, {'H', 'D', 'R'}), S::SREC_OK},
      {dados, S::SREC_OK},
      {Minusculas(dados), S::SREC_OK},
      {SRecord('2', 3, 0x123456, {1, 2}), S::SREC_OK},
      {SRecord('3', 4, 0x12345678, {1}), S::SREC_OK},
      {SRecord('5', 2, 3, {}), S::SREC_OK},
      {SRecord('6', 3, 3, {}), S::SREC_OK},
      {SRecord('7', 4, 0, {}), S::SREC_OK},
      {SRecord('8', 3, 0, {}), S::SREC_OK},
      {SRecord('9', 2, 0, {}), S::SREC_OK},
      {"", S::SREC_VAZIA},
      {"s" + dados.substr(1), S::SREC_SEM_S},
      {" " + dados, S::SREC_SEM_S},
      {"<?xml version=\"1.0\"?>", S::SREC_SEM_S},
      {"S", S::SREC_TIPO},
      {"S4" + dados.substr(2), S::SREC_TIPO},
      {"SX" + dados.substr(2), S::SREC_TIPO},
      {dados.substr(0, 6) + "G" + dados.substr(7), S::SREC_NAO_HEX},
      {dados + " ", S::SREC_NAO_HEX},
      {dados + "\r", S::SREC_NAO_HEX},
      {dados.substr(0, dados.size() - 1), S::SREC_IMPAR},
      {"S10", S::SREC_IMPAR},
      {"S1", S::SREC_CONTAGEM},
      {"S1070000AABB95", S::SREC_CONTAGEM},  // count 7, five bytes follow it
      {"S10500AABB95", S::SREC_CONTAGEM},    // count 5, four bytes follow it
      {"S10200FD", S::SREC_CURTO},           // no room for a 2-byte address and the checksum
      {"S304000000FB", S::SREC_CURTO},       // S3 takes a 4-byte address
      {"S1050000AABB96", S::SREC_CHECKSUM},
      {"S1050000AABC95", S::SREC_CHECKSUM},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(S::VerificaLinha(wxString::FromUTF8(c.linha)), c.resultado) << '"' << c.linha << '"';
  }
  for (int r = S::SREC_VAZIA; r >= S::SREC_CHECKSUM; --r) {
    EXPECT_FALSE(S::Motivo(r).empty()) << "fault " << r << " has no words";
  }
}

// A good record read into its type, address (big-endian, the type's width)
// and the bytes between the address and the checksum.
TEST(SRecordLinha, LeTipoEnderecoEDados) {
  const struct {
    std::string linha;
    char tipo;
    uint32_t endereco;
    std::vector<uint8_t> dados;
  } casos[] = {
      {SRecord('0', 2, 0, {'H', 'D', 'R'}), '0', 0, {'H', 'D', 'R'}},
      {SRecord('1', 2, 0x7AF0, {0x0A, 0xFF}), '1', 0x7AF0, {0x0A, 0xFF}},
      {SRecord('2', 3, 0x123456, {1}), '2', 0x123456, {1}},
      {SRecord('3', 4, 0xFFFFFFF0, {1, 2, 3}), '3', 0xFFFFFFF0, {1, 2, 3}},
      {SRecord('5', 2, 0x0102, {}), '5', 0x0102, {}},
      {SRecord('9', 2, 0x8000, {}), '9', 0x8000, {}},
  };
  for (const auto& c : casos) {
    S::Campos campos;
    ASSERT_EQ(S::Le(wxString::FromUTF8(c.linha), &campos), S::SREC_OK) << c.linha;
    EXPECT_EQ(campos.tipo, c.tipo) << c.linha;
    EXPECT_EQ(campos.endereco, c.endereco) << c.linha;
    EXPECT_EQ(campos.dados, c.dados) << c.linha;
  }
  S::Campos intocado;
  EXPECT_EQ(S::Le("S1050000AABB96", &intocado), S::SREC_CHECKSUM);
  EXPECT_EQ(intocado.tipo, 0) << "a bad record fills nothing";
}

// Each run of bytes becomes S3 records of 16 data bytes from its first
// address, the last one shorter; the S7 record carries the start address.
TEST(SRecordEscrita, CadaRegiaoEmRegistrosS3DeDezesseisBytes) {
  std::vector<uint8_t> dezoito(18);
  for (size_t i = 0; i < dezoito.size(); ++i) dezoito[i] = static_cast<uint8_t>(0xA0 + i);
  MapaMemoria mapa;
  ASSERT_EQ(mapa.Escreve(0x08000001, dezoito.data(), dezoito.size()), MapaMemoria::Escrita::MAPA_OK);
  ASSERT_EQ(mapa.Escreve(0x100, dezoito.data(), 16), MapaMemoria::Escrita::MAPA_OK);
  const std::vector<std::string> esperadas = {
      SRecord('3', 4, 0x100, std::vector<uint8_t>(dezoito.begin(), dezoito.begin() + 16)),
      SRecord('3', 4, 0x08000001, std::vector<uint8_t>(dezoito.begin(), dezoito.begin() + 16)),
      SRecord('3', 4, 0x08000011, {dezoito[16], dezoito[17]}),
      SRecord('7', 4, 0x08000001, {}),
  };
  std::vector<std::string> linhas;
  for (const wxString& l : S::EscreveImagem(mapa, 0x08000001)) {
    EXPECT_EQ(S::VerificaLinha(l), S::SREC_OK) << l;
    linhas.push_back(l.utf8_string());
  }
  EXPECT_EQ(linhas, esperadas);
  EXPECT_EQ(S::EscreveImagem(MapaMemoria(), 0x1234).size(), 1u) << "only the end record";
  EXPECT_EQ(S::Registro('9', 0x1234, nullptr, 0).utf8_string(), SRecord('9', 2, 0x1234, {}));
  EXPECT_EQ(S::Registro('2', 0x123456, dezoito.data(), 3).utf8_string(),
            SRecord('2', 3, 0x123456, {0xA0, 0xA1, 0xA2}));
}

}  // namespace
