// The device status record decoded into the values and texts the window
// shows, from the working copy of the reply.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BufferResposta.h"
#include "ProtocoloUPS.h"
#include "RegistroStatus.h"
#include "RespostaUPS.h"

namespace {

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

// A status record as the device sends it: FF 22 53, model, hardware,
// firmware, flags, 00, four thresholds, four zeros, 16 serial bytes (the text,
// NUL-padded), checksum, FE.
std::vector<unsigned char> Registro(int modelo, int hw, int fw, int flags,
                                    const std::string& serie = "ZQX0000000000001",
                                    std::vector<int> limiares = {100, 135, 190, 245}) {
  std::vector<unsigned char> r = {0xFF, 0x22, 0x53};
  for (int v : {modelo, hw, fw, flags, 0}) r.push_back(static_cast<unsigned char>(v));
  for (int v : limiares) r.push_back(static_cast<unsigned char>(v));
  r.insert(r.end(), 4, 0);
  for (size_t i = 0; i < 16; ++i) r.push_back(i < serie.size() ? serie[i] : 0);
  unsigned char soma = 0;
  for (size_t i = 1; i < r.size(); ++i) soma += r[i];
  r.push_back(soma);
  r.push_back(0xFE);
  return r;
}

RegistroStatus Decodifica(const std::vector<unsigned char>& bytes) {
  return RegistroStatus(BufferResposta(bytes.data(), static_cast<int>(bytes.size())));
}

TEST(RegistroStatus, ValoresDoRegistro) {
  const RegistroStatus r = Decodifica(Registro(5, 2, 15, 0x04, "ABC", {90, 140, 200, 250}));
  EXPECT_EQ(r.Modelo(), 5);
  EXPECT_EQ(r.VersaoHardware(), 2);
  EXPECT_EQ(r.VersaoFirmware(), 15);
  EXPECT_EQ(r.Flags(), 0x04);
  EXPECT_EQ(r.Limiar(0), 90);
  EXPECT_EQ(r.Limiar(1), 140);
  EXPECT_EQ(r.Limiar(2), 200);
  EXPECT_EQ(r.Limiar(3), 250);
  EXPECT_EQ(r.Limiar(4), 0);
  EXPECT_EQ(r.Limiar(-1), 0);
  EXPECT_STREQ(r.NumeroSerie(), "ABC");
  EXPECT_EQ(Utf8(r.TextoVersao()), "VERSÃO: 2.15");
  EXPECT_EQ(Utf8(r.TextoSerial()), "SERIAL: ABC");
  EXPECT_FALSE(r.BootloaderHabilitado());
  EXPECT_TRUE(Decodifica(Registro(5, 2, 15, 0x10)).BootloaderHabilitado());
}

// Positions 12 to 15 are the room for more thresholds: indices 4 to 7 read
// them, and no index reaches the serial number after them.
TEST(RegistroStatus, LimiaresAlemDosQuatro) {
  std::vector<unsigned char> bytes = Registro(5, 2, 15, 0, "ABC", {90, 140, 200, 250});
  for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<unsigned char>(61 + i);
  const RegistroStatus r = Decodifica(bytes);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.Limiar(4 + i), 61 + i) << "index " << 4 + i;
  EXPECT_EQ(r.Limiar(3), 250);
  EXPECT_EQ(r.Limiar(8), 0) << "position 16 is the serial number's";
}

// Bit 0x10 of the flags alone says the bootloader is enabled, whatever the
// other bits; a missing reply reads as no flags.
TEST(RegistroStatus, BitDoBootloader) {
  const struct {
    int flags;
    bool habilitado;
  } casos[] = {{0x10, true}, {0xFF, true}, {0xEF, false}, {0x00, false}};
  for (const auto& c : casos) {
    EXPECT_EQ(Decodifica(Registro(5, 2, 15, c.flags)).BootloaderHabilitado(), c.habilitado)
        << "flags " << c.flags;
  }
  EXPECT_FALSE(RegistroStatus(BufferResposta(nullptr)).BootloaderHabilitado());
}

TEST(RegistroStatus, TextosDasFlags) {
  const struct {
    int flags;
    const char* oem;
    const char* rede;
    const char* software;
    const char* reset;
  } casos[] = {
      {0x00, "DESATIVADO", "REDE 1", "DESATIVAD0", "DESATIVADO"},
      {0x05, "ATIVADO", "REDE 1", "ATIVADO", "DESATIVADO"},
      {0x0A, "DESATIVADO", "REDE 2", "DESATIVAD0", "ATIVADO"},
      {0x0F, "ATIVADO", "REDE 2", "ATIVADO", "ATIVADO"},
      {0xF0, "DESATIVADO", "REDE 1", "DESATIVAD0", "DESATIVADO"},
  };
  for (const auto& c : casos) {
    const RegistroStatus r = Decodifica(Registro(5, 2, 15, c.flags));
    EXPECT_EQ(Utf8(r.TextoModoOEM()), c.oem) << "flags " << c.flags;
    EXPECT_EQ(Utf8(r.TextoRedePreferencial()), c.rede) << "flags " << c.flags;
    EXPECT_EQ(Utf8(r.TextoModoSoftware()), c.software) << "flags " << c.flags;
    EXPECT_EQ(Utf8(r.TextoReset()), c.reset) << "flags " << c.flags;
  }
}

TEST(RegistroStatus, NumeroDeSerieCortadoEm16) {
  // 16 characters fill positions 16 to 31 with no NUL: shown whole.
  EXPECT_EQ(Utf8(Decodifica(Registro(5, 2, 15, 0, "1234567890ABCDEF")).TextoSerial()),
            "SERIAL: 1234567890ABCDEF");
  // A longer record whose position 32 is not a NUL: the 17th character never shows.
  std::vector<unsigned char> longo = Registro(5, 2, 15, 0, "1234567890ABCDEF");
  longo.insert(longo.begin() + 32, {'X', 'Y'});
  longo[1] = static_cast<unsigned char>(longo.size());
  EXPECT_STREQ(Decodifica(longo).NumeroSerie(), "1234567890ABCDEF");
  // A byte above 127 reads as its Latin-1 character, not as nothing.
  EXPECT_EQ(Utf8(Decodifica(Registro(5, 2, 15, 0, "N\xBA 7")).TextoSerial()), "SERIAL: Nº 7");
}

TEST(RegistroStatus, RegistroCurtoLeZeros) {
  // Ten bytes: model to the second threshold; the rest reads as 0.
  const std::vector<unsigned char> curto = {0xFF, 0x0A, 0x53, 7, 1, 3, 0x02, 0, 95, 130};
  const RegistroStatus r = Decodifica(curto);
  EXPECT_EQ(r.Modelo(), 7);
  EXPECT_EQ(r.Limiar(1), 130);
  EXPECT_EQ(r.Limiar(2), 0);
  EXPECT_EQ(r.Limiar(3), 0);
  EXPECT_STREQ(r.NumeroSerie(), "");
  EXPECT_EQ(Utf8(r.TextoRedePreferencial()), "REDE 2");

  const RegistroStatus vazio{BufferResposta(nullptr)};
  EXPECT_EQ(vazio.Modelo(), 0);
  EXPECT_EQ(Utf8(vazio.TextoVersao()), "VERSÃO: 0.0");
}

TEST(RegistroStatus, CopiaDaResposta) {
  const std::vector<unsigned char> bytes = Registro(3, 0, 9, 0x02, "SN-42");
  RespostaUPS resposta(EST_ZQXRESP_OK, bytes.data(), static_cast<int>(bytes.size()));
  const BufferResposta buffer(&resposta);
  EXPECT_EQ(buffer.Tamanho(), 34);
  EXPECT_EQ(buffer[33], 0xFE);
  EXPECT_EQ(buffer[34], 0);
  EXPECT_EQ(buffer[-1], 0);
  EXPECT_EQ(buffer[BufferResposta::TAMANHO], 0);
  const RegistroStatus r(buffer);
  EXPECT_EQ(r.Modelo(), 3);
  EXPECT_STREQ(r.NumeroSerie(), "SN-42");
}

TEST(RegistroStatus, RespostaMaiorQueOBufferNaoTransborda) {
  std::vector<unsigned char> grande(300, 'A');
  RespostaUPS resposta(EST_SECDATA_OK, grande.data(), static_cast<int>(grande.size()));
  const BufferResposta buffer(&resposta);
  EXPECT_EQ(buffer.Tamanho(), BufferResposta::TAMANHO - 1);
  EXPECT_EQ(buffer.Texto(0), std::string(BufferResposta::TAMANHO - 1, 'A'));
  EXPECT_EQ(buffer.Texto(200), "");
}

// The model text, from a table written into the test's working folder.
class TextoModelo : public ::testing::Test {
 protected:
  void SetUp() override { std::remove(kArquivo); }
  void TearDown() override { std::remove(kArquivo); }

  static void EscreveTabela() {
    FILE* f = std::fopen(kArquivo, "w");
    ASSERT_NE(f, nullptr);
    std::fputs(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<modelos>\n"
        " <modelo id=\"7\" nome=\"QCA Onça 1200\"><potencia valor=\"1200\"/></modelo>\n"
        "</modelos>\n",
        f);
    std::fclose(f);
  }
  // Read anew from the working folder for every record, as the window does.
  static wxString Texto(int modelo, int hw) {
    return Decodifica(Registro(modelo, hw, 1, 0)).TextoModelo();
  }

  static constexpr const char* kArquivo = RegistroStatus::ARQUIVO_MODELOS;
};

TEST_F(TextoModelo, Hardware0MostraONomeDaTabela) {
  EscreveTabela();
  EXPECT_EQ(Utf8(Texto(7, 0)), "QCA Onça 1200");
  EXPECT_EQ(Utf8(Texto(8, 0)), "") << "an unlisted model shows nothing";
}

TEST_F(TextoModelo, OutroHardwareMostraOTextoFixo) {
  EscreveTabela();
  EXPECT_EQ(Utf8(Texto(7, 1)), "QUADRO DE COMUTAÇÃO AUTOMÁTICA");
  EXPECT_EQ(Utf8(Texto(99, 255)), "QUADRO DE COMUTAÇÃO AUTOMÁTICA");
}

TEST_F(TextoModelo, SemTabelaFicaVazio) {
  EXPECT_EQ(Utf8(Texto(7, 0)), "");
}

}  // namespace
