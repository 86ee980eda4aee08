// The summary of a firmware package: its root's numbers and what its lines
// hold as S-records, the end record the update stops at, and the lines that
// are no valid record.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Bootloader.h"
#include "ResumoPacote.h"
#include "srecord_texto.h"

namespace {

using zqxtest::SRecord;

// A package of `linhas` (each ended by a line feed, so Criar adds one last
// empty line) for model 5, hardware 2, firmware 15.
void Pacote(const std::vector<std::string>& linhas, Bootloader* pacote) {
  {
    std::ofstream imagem("resumo.s19", std::ios::binary);
    for (const std::string& l : linhas) imagem << l << "\n";
  }
  ASSERT_TRUE(pacote->Criar("resumo.s19", 5, 2, 15));
}

const std::string S0 = SRecord('0', 2, 0, {'z', 'q', 'x'});
const std::string S7 = SRecord('7', 4, 0x1000, {});

TEST(ResumoPacote, TiposFaixaEFim) {
  Bootloader pacote;
  Pacote({S0, SRecord('3', 4, 0x1000, std::vector<uint8_t>(32, 0xAA)),
          SRecord('3', 4, 0x1020, std::vector<uint8_t>(16, 0x55)), SRecord('1', 2, 0x0800, {1, 2}),
          SRecord('5', 2, 3, {}), S7},
         &pacote);
  const ResumoPacote r(pacote);
  EXPECT_EQ(r.Modelo(), 5);
  EXPECT_EQ(r.Hardware(), 2);
  EXPECT_EQ(r.Firmware(), 15);
  EXPECT_EQ(r.Linhas(), 7);
  EXPECT_EQ(r.Registros('0'), 1);
  EXPECT_EQ(r.Registros('3'), 2);
  EXPECT_EQ(r.Registros('1'), 1);
  EXPECT_EQ(r.Registros('5'), 1);
  EXPECT_EQ(r.Registros('7'), 1);
  EXPECT_EQ(r.Registros('9'), 0);
  ASSERT_TRUE(r.TemDados());
  EXPECT_EQ(r.Menor(), 0x0800u);
  EXPECT_EQ(r.Maior(), 0x102Fu);
  EXPECT_EQ(r.LinhaFim(), 6);
  EXPECT_EQ(r.DadosDepoisDoFim(), 0);
  EXPECT_EQ(r.Invalidas(), 0);
  EXPECT_EQ(r.Texto(),
            "MODELO: 5\nHARDWARE: 2\nFIRMWARE: 15\nLINHAS: 7\n"
            "S-RECORDS: S0 1, S1 1, S3 2, S5 1, S7 1\n"
            "ENDEREÇOS: 0x00000800 a 0x0000102F\n"
            "TERMINA COM S7: sim (linha 6)\n");
  EXPECT_EQ(pacote.getLine(), S0) << "the read cursor is back at the first line";
}

TEST(ResumoPacote, LinhasInvalidasEODepoisDoFim) {
  const std::string bom = SRecord('1', 2, 0x10, {7});
  std::string checksumErrado = bom;
  checksumErrado.back() = checksumErrado.back() == '0' ? '1' : '0';
  Bootloader pacote;
  // After the end record only records that carry no data: the builder
  // refuses an image with data there.
  Pacote({S0, checksumErrado, "S1030010", "S4030000FC", "XYZ", bom.substr(0, bom.size() - 1), "",
          bom, S7, "lixo", SRecord('9', 2, 0, {})},
         &pacote);
  const ResumoPacote r(pacote);
  EXPECT_EQ(r.Linhas(), 12);
  EXPECT_EQ(r.Invalidas(), 5) << "the line after S7 is never sent and not looked at";
  EXPECT_EQ(r.PrimeiraInvalida(), 2);
  EXPECT_EQ(r.Registros('1'), 1);
  EXPECT_EQ(r.Registros('9'), 0) << "past the end record";
  EXPECT_EQ(r.LinhaFim(), 9);
  EXPECT_EQ(r.DadosDepoisDoFim(), 0);
  const std::string texto = r.Texto();
  EXPECT_NE(texto.find("LINHAS INVÁLIDAS: 5 (a primeira é a linha 2)\n"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("DADOS DEPOIS DO S7"), std::string::npos) << texto;
}

// A package written by hand: its "Linhas" says 2, it holds four lines, and a
// data record follows the end record.
TEST(ResumoPacote, PacoteFeitoAMao) {
  std::ofstream("mao.zqx") << "<?xml version=\"1.0\"?>\n<BootloaderZQX Modelo=\"5\" Hardware=\"2\" "
                              "Firmware=\"15\" Linhas=\"2\">"
                           << "<LinhaFirmware Conteudo=\"" << S0 << "\"/><LinhaFirmware Conteudo=\""
                           << S7 << "\"/><LinhaFirmware Conteudo=\"\"/><LinhaFirmware Conteudo=\""
                           << SRecord('2', 3, 0x100, {1}) << "\"/></BootloaderZQX>\n";
  Bootloader pacote;
  ASSERT_TRUE(pacote.Load("mao.zqx"));
  const ResumoPacote r(pacote);
  EXPECT_EQ(r.Linhas(), 4);
  EXPECT_EQ(r.LinhasDeclaradas(), 2);
  EXPECT_EQ(r.LinhaFim(), 2);
  EXPECT_EQ(r.DadosDepoisDoFim(), 4);
  const std::string texto = r.Texto();
  EXPECT_NE(texto.find("LINHAS: 4 (o pacote diz 2)\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find("DADOS DEPOIS DO S7: linha 4: o pacote não pode ser gravado\n"),
            std::string::npos)
      << texto;
}

TEST(ResumoPacote, SemS7NemDados) {
  Bootloader pacote;
  Pacote({S0, SRecord('9', 2, 0, {})}, &pacote);
  const ResumoPacote r(pacote);
  EXPECT_EQ(r.LinhaFim(), 0);
  EXPECT_FALSE(r.TemDados());
  const std::string texto = r.Texto();
  EXPECT_NE(texto.find("ENDEREÇOS: nenhum dado\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find("TERMINA COM S7: não: o pacote não pode ser gravado\n"), std::string::npos)
      << texto;
}

}  // namespace
