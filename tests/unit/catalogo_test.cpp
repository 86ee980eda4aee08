// The command catalogue, byte for byte: every frame the window can send.
#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CatalogoZQX.h"
#include "hex_bytes.h"

namespace {

using Bytes = std::vector<unsigned char>;
using zqxtest::Hex;
using Construtor = std::function<int(unsigned char*)>;

// Builds into a buffer larger than any frame, filled with a marker, so a
// builder that writes past its frame (or writes anything when it should not)
// shows in the bytes after the returned length.
const unsigned char MARCA = 0xCC;
// The longest frame in the table is the serial record, 22 bytes, so at least 18 marker bytes are
// left after any frame to show an overrun.
const size_t BUFFER = 40;

// Keeps the whole buffer beside the returned length, not just the frame, so a caller can also
// check the bytes that should not have been touched. A length of 0 means the builder refused its
// input.
struct Montado {
  int tamanho;
  Bytes buffer;
};

Montado Monta(const Construtor& construtor) {
  // The parentheses matter: they give 40 bytes of 0xCC, where Bytes{BUFFER, MARCA} would be a list
  // of two bytes.
  Montado m{0, Bytes(BUFFER, MARCA)};
  m.tamanho = construtor(m.buffer.data());
  return m;
}

// Checks length, then content, then what lies behind the frame. The ASSERT returns from this
// helper only, so a caller looping over cases still goes on to the next one.
void EsperaQuadro(const Construtor& construtor, const std::string& esperado, const std::string& caso) {
  const Bytes quadro = Hex(esperado);
  const Montado m = Monta(construtor);
  // Must come first and be fatal: the iterators below add this length to begin(), which would
  // leave the buffer if it were negative or above 40.
  ASSERT_EQ(m.tamanho, static_cast<int>(quadro.size())) << caso;
  EXPECT_EQ(Bytes(m.buffer.begin(), m.buffer.begin() + m.tamanho), quadro) << caso;
  // After a 9-byte frame, for example, the remaining 31 bytes must still be 0xCC.
  EXPECT_EQ(Bytes(m.buffer.begin() + m.tamanho, m.buffer.end()), Bytes(BUFFER - m.tamanho, MARCA))
      << caso << ": wrote past the frame";
}

// The lambda binds the builder together with its argument, so builders taking text, a number or
// nothing fit in one table.
struct CasoQuadro {
  const char* caso;
  Construtor construtor;
  const char* bytes;
};

using C = CatalogoZQX;

// In the framed rows the second byte is the total length, and the byte before FE is the low byte
// of the sum of everything between FF and itself. For the query, 09 + 53 + 83 = DF; for DESATIVAR,
// 09 + 53 + AA + 0B = 111, sent as 11. Calibration rows carry the low byte of the volts and then
// the tenths: 300.5 gives 2C 05, since 300 is 0x12C. A new row needs its sum worked out by hand,
// or it proves nothing about the builder.
const std::vector<CasoQuadro>& Quadros() {
  static const std::vector<CasoQuadro> casos = {
      {"consulta", [](unsigned char* p) { return C::PacoteConsulta(p); }, "FF 09 53 83 00 00 00 DF FE"},
      {"software ATIVAR", [](unsigned char* p) { return C::PacoteModoSoftware(p, "ATIVAR"); },
       "FF 09 53 00 00 55 0B BC FE"},
      {"software DESATIVAR (0x111 keeps 0x11)",
       [](unsigned char* p) { return C::PacoteModoSoftware(p, "DESATIVAR"); }, "FF 09 53 00 00 AA 0B 11 FE"},
      {"software nothing selected", [](unsigned char* p) { return C::PacoteModoSoftware(p, ""); },
       "FF 09 53 00 00 55 0B BC FE"},
      {"software compares case-sensitively",
       [](unsigned char* p) { return C::PacoteModoSoftware(p, "desativar"); }, "FF 09 53 00 00 55 0B BC FE"},
      {"OEM ATIVAR", [](unsigned char* p) { return C::PacoteModoOEM(p, "ATIVAR"); },
       "FF 09 53 00 00 55 01 B2 FE"},
      {"OEM DESATIVAR", [](unsigned char* p) { return C::PacoteModoOEM(p, "DESATIVAR"); },
       "FF 09 53 00 00 AA 01 07 FE"},
      {"rede REDE 2", [](unsigned char* p) { return C::PacoteRedePreferencial(p, "REDE 2"); },
       "FF 09 53 00 00 55 0A BB FE"},
      {"rede REDE 1", [](unsigned char* p) { return C::PacoteRedePreferencial(p, "REDE 1"); },
       "FF 09 53 00 00 AA 0A 10 FE"},
      {"rede DESATIVAR is not REDE 1", [](unsigned char* p) { return C::PacoteRedePreferencial(p, "DESATIVAR"); },
       "FF 09 53 00 00 55 0A BB FE"},
      {"reset", [](unsigned char* p) { return C::PacoteReset(p); }, "FF 09 53 00 00 00 0C 68 FE"},
      {"subtensao 120 = 100", [](unsigned char* p) { return C::PacoteSubtensao120(p, 100); },
       "FF 09 53 00 02 64 00 C2 FE"},
      {"sobretensao 120 = 300 sent as 44", [](unsigned char* p) { return C::PacoteSobretensao120(p, 300); },
       "FF 09 53 00 04 2C 00 8C FE"},
      {"subtensao 220 = 256 sent as 0", [](unsigned char* p) { return C::PacoteSubtensao220(p, 256); },
       "FF 09 53 00 08 00 00 64 FE"},
      {"sobretensao 220 = 255", [](unsigned char* p) { return C::PacoteSobretensao220(p, 255); },
       "FF 09 53 00 10 FF 00 6B FE"},
      {"any threshold's selector, its value's low byte",
       [](unsigned char* p) { return C::PacoteLimiar(p, 0x20, 356); }, "FF 09 53 00 20 64 00 E0 FE"},
      {"bootloader", [](unsigned char* p) { return C::PacoteSetaBootloader(p); }, "FF 09 53 00 00 55 04 B5 FE"},
      {"calibra 1 127.3", [](unsigned char* p) { return C::PacoteCalibraEntrada1(p, "127.3"); },
       "FF 0B 41 03 54 7F 03 00 00 25 FE"},
      {"grava 2 127.3", [](unsigned char* p) { return C::PacoteGravaEntrada2(p, "127.3"); },
       "FF 0B 43 03 47 7F 03 00 00 1A FE"},
      {"calibra 1 219.9 (tenths never rounded up)",
       [](unsigned char* p) { return C::PacoteCalibraEntrada1(p, "219.9"); }, "FF 0B 41 03 54 DB 09 00 00 87 FE"},
      {"grava 1 220", [](unsigned char* p) { return C::PacoteGravaEntrada1(p, "220"); },
       "FF 0B 41 03 47 DC 00 00 00 72 FE"},
      {"calibra 2 300.5 wraps the volts", [](unsigned char* p) { return C::PacoteCalibraEntrada2(p, "300.5"); },
       "FF 0B 43 03 54 2C 05 00 00 D6 FE"},
      {"calibra 1 127,3 reads as 127", [](unsigned char* p) { return C::PacoteCalibraEntrada1(p, "127,3"); },
       "FF 0B 41 03 54 7F 00 00 00 22 FE"},
      {"calibra 1 -5.5 wraps like a 16-bit integer",
       [](unsigned char* p) { return C::PacoteCalibraEntrada1(p, "-5.5"); }, "FF 0B 41 03 54 FB FB 00 00 99 FE"},
      {"calibra 1 reset frame", [](unsigned char* p) { return C::PacoteCalibraEntrada1(p, "0"); },
       "FF 0B 41 03 54 00 00 00 00 A3 FE"},
      {"calibra 2 reset frame", [](unsigned char* p) { return C::PacoteCalibraEntrada2(p, "0"); },
       "FF 0B 43 03 54 00 00 00 00 A5 FE"},
      {"calibra 1 empty text is the reset frame", [](unsigned char* p) { return C::PacoteCalibraEntrada1(p, ""); },
       "FF 0B 41 03 54 00 00 00 00 A3 FE"},
      {"calibra 2 non-number is the reset frame",
       [](unsigned char* p) { return C::PacoteCalibraEntrada2(p, "abc"); }, "FF 0B 43 03 54 00 00 00 00 A5 FE"},
      {"calibra 1 3300: volts and tenths still fit 16 bits",
       [](unsigned char* p) { return C::PacoteCalibraEntrada1(p, "3300"); }, "FF 0B 41 03 54 E4 00 00 00 87 FE"},
      {"serial 14 characters, zeros at 18 and 19",
       [](unsigned char* p) { return C::PacoteNumeroSerie(p, "ABCDEFGHIJKLMN"); },
       "FF 16 4E 03 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 00 00 50 FE"},
      {"serial 20 characters, letters and points dropped",
       [](unsigned char* p) { return C::PacoteNumeroSerie(p, "NS12.34.567890123456"); },
       "FF 16 4E 03 31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 A9 FE"},
      {"serial 16 characters, as the device shows it, at all sixteen offsets",
       [](unsigned char* p) { return C::PacoteNumeroSerie(p, "ZQX0000000000002"); },
       "FF 16 4E 03 5A 51 58 30 30 30 30 30 30 30 30 30 30 30 30 32 DC FE"},
      {"serial with a blank and the last printable character",
       [](unsigned char* p) { return C::PacoteNumeroSerie(p, "AB CD~FGHIJKLM"); },
       "FF 16 4E 03 41 42 20 43 44 7E 46 47 48 49 4A 4B 4C 4D 00 00 5B FE"},
      {"pausa", [](unsigned char* p) { return C::PacotePausa(p); }, "5E"},
  };
  return casos;
}

TEST(CatalogoZQX, EveryFrameByteForByte) {
  for (const CasoQuadro& c : Quadros()) EsperaQuadro(c.construtor, c.bytes, c.caso);
}

// The table above fixes these lengths at 9, 11, 22 and 1; this ties the constants to the same
// numbers. A 14-character serial still makes a full 22-byte frame, because the unused places are
// filled with zeros.
TEST(CatalogoZQX, FrameLengthsMatchTheirConstants) {
  unsigned char p[BUFFER];
  EXPECT_EQ(C::PacoteConsulta(p), C::TAM_AJUSTE);
  EXPECT_EQ(C::PacoteGravaEntrada1(p, "1"), C::TAM_CALIBRACAO);
  EXPECT_EQ(C::PacoteNumeroSerie(p, "ABCDEFGHIJKLMN"), C::TAM_NUMERO_SERIE);
  EXPECT_EQ(C::PacotePausa(p), C::TAM_PAUSA);
}

// The frame table accepts serials of 14, 16 and 20 characters. The first entries here sit next to
// those lengths, at 13, 15, 17, 19 and 21, plus the empty one.
TEST(CatalogoZQX, SerialEntryOfAnotherLengthFillsNothing) {
  // Some literals are split after a hex escape because a following B, C or digit would otherwise
  // be read as part of it. The last entry ends in 7F, one above the 7E that the table accepts.
  const char* const entradas[] = {"", "ABCDEFGHIJKLM", "ABCDEFGHIJKLMNO", "NS12.34.56789012345",
                                  "NS12.34.5678901234567", "ZQX00000000000021",
                                  // Lengths that would fit, with a character the
                                  // record cannot carry as one byte.
                                  "\xC3\x81" "BCDEFGHIJKLM",   // 13 characters, 14 bytes
                                  "\xC3\x87" "BCDEFGHIJKLMN",  // 14 characters
                                  "ZQX000000000000\xC2\xBA", "NS12.34.56789\xE2\x82\xAC" "23456",
                                  "ABC\tEFGHIJKLMN", "ABCDEFGHIJKLM\x7F"};
  for (const char* entrada : entradas) {
    // FromUTF8 makes C3 81 a single character whatever the locale, so the count of characters and
    // the count of bytes really differ.
    const Montado m = Monta([&](unsigned char* p) { return C::PacoteNumeroSerie(p, wxString::FromUTF8(entrada)); });
    EXPECT_EQ(m.tamanho, 0) << "\"" << entrada << "\"";
    // With length 0 there is no frame to set apart, so all 40 bytes are compared.
    EXPECT_EQ(m.buffer, Bytes(BUFFER, MARCA)) << "\"" << entrada << "\" touched the buffer";
  }
}

// A voltage whose volts or tenths do not fit the device's 16-bit integers,
// or a number beyond a double, makes no frame: no byte is written, whichever
// calibration frame is asked for.
TEST(CatalogoZQX, CalibrationThatDoesNotFitFillsNothing) {
  // The four builders share one signature, so each text is tried on each of them.
  const std::function<int(unsigned char*, const wxString&)> quadros[] = {
      C::PacoteCalibraEntrada1, C::PacoteGravaEntrada1, C::PacoteCalibraEntrada2,
      C::PacoteGravaEntrada2};
  // 1e308 and 2e307 are finite, but ten times either overflows a double. The limit in volts lies
  // well below 32767: 3400 is refused here while the frame table accepts 3300. The negative side
  // ends sooner, as -3276.8 is already refused.
  const char* const textos[] = {"1e308", "2e307", "-1e308", "1e999", "-1e999", "1e-999",
                                "40000", "3400", "-3276.8", "32768"};
  for (const auto& quadro : quadros) {
    for (const char* texto : textos) {
      const Montado m = Monta([&](unsigned char* p) { return quadro(p, texto); });
      EXPECT_EQ(m.tamanho, 0) << texto;
      EXPECT_EQ(m.buffer, Bytes(BUFFER, MARCA)) << texto << " touched the buffer";
    }
  }
}

// NAN as the expected value means the reading must be NaN. That is not the same as 0.0: text that
// is no number reads as 0 and sends the reset frame, while a number out of range must send none.
struct CasoTensao {
  const char* texto;
  double valor;
};

// Reading stops at the first character that does not continue a decimal number, so "220V" gives
// 220 and "0x10" gives 0, not 16. The words nan and inf, which strtod would take, count as no
// number.
const CasoTensao TENSOES[] = {
    {"127.3", 127.3},   {"127,3", 127.0}, {"  220", 220.0},   {"\t-5.5", -5.5},  {"+219.9", 219.9},
    {"220V", 220.0},    {".5", 0.5},      {"1e2", 100.0},     {"", 0.0},         {"abc", 0.0},
    {"V220", 0.0},      {"+-5", 0.0},     {"0x10", 0.0},      {"nan", 0.0},      {"inf", 0.0},
    {"-infinity", 0.0}, {"1e999", NAN}, {"-1e999", NAN}, {"1e-999", NAN},
};

// The argument only labels the messages; the locale must already be set by the caller.
void EsperaTensoes(const char* ambiente) {
  for (const CasoTensao& c : TENSOES) {
    const double v = C::LeTensao(c.texto);
    // NaN is unequal even to itself, so an equality check would fail on a correct reading.
    if (std::isnan(c.valor)) {
      EXPECT_TRUE(std::isnan(v)) << "\"" << c.texto << "\" under " << ambiente << " read " << v;
    } else {
      EXPECT_DOUBLE_EQ(v, c.valor) << "\"" << c.texto << "\" under " << ambiente;
    }
  }
}

// A C++ program starts in the C locale, and this test sets none itself, so it relies on other
// tests restoring whatever they change.
TEST(CatalogoZQX, LeTensaoReadsADecimalPointPrefix) { EsperaTensoes("the C locale"); }

// Under a locale whose decimal separator is a comma the reading must not change:
// the same text must send the same calibration frame on every PC.
class LocalePortugues : public ::testing::Test {
 protected:
  void SetUp() override {
    // A null second argument only asks for the current name. It is copied at once because the next
    // setlocale call may overwrite the returned text, and it must be stored before a skip, since
    // TearDown runs even then.
    anterior = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "pt_BR.UTF-8") == nullptr) GTEST_SKIP() << "pt_BR.UTF-8 locale not installed";
  }
  // The locale belongs to the whole process, so leaving it changed would affect the tests that
  // follow.
  void TearDown() override { std::setlocale(LC_ALL, anterior.c_str()); }

  std::string anterior;
};

TEST_F(LocalePortugues, LeTensaoStillReadsAPoint) {
  // Makes sure the comma is really in force; without it the checks below would pass and prove
  // nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EsperaTensoes("pt_BR.UTF-8");
  // A reader that followed the locale would stop at the point and take 127, giving 7F 00 and
  // checksum 22 instead of 7F 03 and 25.
  EsperaQuadro([](unsigned char* p) { return C::PacoteCalibraEntrada1(p, "127.3"); },
               "FF 0B 41 03 54 7F 03 00 00 25 FE", "calibra 1 127.3 under pt_BR.UTF-8");
}

}  // namespace
