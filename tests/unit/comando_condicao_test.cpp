// CondicaoUPS: the tests a reply must pass, alone and chained.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProtocoloUPS.h"
#include "CondicaoUPS.h"
#include "RespostaUPS.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A ZQX "S" reply whose first payload byte (index 3) is 0x83; 9 bytes long.
const Bytes kZqx = {0xFF, 0x09, 0x53, 0x83, 0x00, 0x00, 0x00, 0xDF, 0xFE};

// The length travels separately because replies may hold zero bytes, as kZqx does, or be empty.
std::unique_ptr<RespostaUPS> Resposta(int tipo, const Bytes& b) {
  return std::make_unique<RespostaUPS>(tipo, b.data(), static_cast<int>(b.size()));
}

// One byte per char with no terminator: "^D002OK" becomes a reply of 7 bytes.
std::unique_ptr<RespostaUPS> RespostaSec(const std::string& texto) {
  return Resposta(EST_SECDATA_OK, Bytes(texto.begin(), texto.end()));
}

// The condition and the reply have separate types, so that a right byte in a reply of the wrong
// type can be tried.
struct CasoZqx {
  const char* nome;
  int posicao;
  unsigned char valor;
  tagEstadoProtocoloUPS tipoCondicao;
  int tipoResposta;
  bool vale;
};

TEST(CondicaoZqx, HoldsOnlyForTheRightByteOfAResponseReply) {
  // Valid positions in kZqx are 0 to 8. Position 9 expects 0x00, which a read from cleared memory
  // could match, and position -1 expects 0xFE, the last byte, which counting from the end would
  // match. A data-record condition fails even on a data record whose byte is right.
  const CasoZqx casos[] = {
      {"first payload byte", 3, 0x83, EST_ZQXRESP_OK, EST_ZQXRESP_OK, true},
      {"first payload byte differs", 3, 0x84, EST_ZQXRESP_OK, EST_ZQXRESP_OK, false},
      {"start byte", 0, 0xFF, EST_ZQXRESP_OK, EST_ZQXRESP_OK, true},
      {"last byte", 8, 0xFE, EST_ZQXRESP_OK, EST_ZQXRESP_OK, true},
      {"just past the reply", 9, 0x00, EST_ZQXRESP_OK, EST_ZQXRESP_OK, false},
      {"far past the reply", 1000, 0x00, EST_ZQXRESP_OK, EST_ZQXRESP_OK, false},
      {"negative position", -1, 0xFE, EST_ZQXRESP_OK, EST_ZQXRESP_OK, false},
      {"data-record condition on a data record", 3, 0x83, EST_ZQXDATA_OK, EST_ZQXDATA_OK, false},
      {"data-record condition on a response", 3, 0x83, EST_ZQXDATA_OK, EST_ZQXRESP_OK, false},
      {"response condition on a data record", 3, 0x83, EST_ZQXRESP_OK, EST_ZQXDATA_OK, false},
      {"any other type", 3, 0x83, EST_XON_OK, EST_XON_OK, false},
  };
  for (const CasoZqx& c : casos) {
    CondicaoUPS condicao(c.posicao, c.valor, "", c.tipoCondicao);
    // The temporary reply lives until the end of the full expression, so the raw pointer stays
    // valid during the call.
    EXPECT_EQ(condicao.TestaCondicao(Resposta(c.tipoResposta, kZqx).get()), c.vale) << c.nome;
  }
}

TEST(CondicaoZqx, PositionPastAShortOrEmptyReplyNeverHolds) {
  // The cast picks the constructor that takes a byte; a plain 0 could also be taken as a null text
  // pointer.
  CondicaoUPS condicao(1, static_cast<unsigned char>(0), "", EST_ZQXRESP_OK);
  EXPECT_FALSE(condicao.TestaCondicao(Resposta(EST_ZQXRESP_OK, {0xFF}).get()));
  EXPECT_FALSE(condicao.TestaCondicao(Resposta(EST_ZQXRESP_OK, {}).get()));
  EXPECT_FALSE(condicao.TestaCondicao(nullptr));
}

// The wrong values are a tail of the reply, a change of case, an added blank, a prefix and the
// empty text, so no partial match may count.
TEST(CondicaoSec, HoldsOnlyForTheWholeReplyText) {
  const struct {
    const char* valor;
    bool vale;
  } casos[] = {
      {"^D002OK", true},   {"OK", false},     {"^D002Ok", false},
      {"^D002OK ", false}, {"^D002O", false}, {"", false},
  };
  const auto resposta = RespostaSec("^D002OK");
  for (const auto& c : casos) {
    CondicaoUPS condicao(0, wxString(c.valor), "", EST_SECDATA_OK);
    EXPECT_EQ(condicao.TestaCondicao(resposta.get()), c.vale) << "\"" << c.valor << "\"";
  }
  CondicaoUPS sec(0, wxString("^D002OK"), "", EST_SECDATA_OK);
  // These bytes spell exactly the expected text; only the reply's type makes the condition fail.
  EXPECT_FALSE(
      sec.TestaCondicao(Resposta(EST_ZQXRESP_OK, {'^', 'D', '0', '0', '2', 'O', 'K'}).get()));
  EXPECT_EQ(sec.PegaValorZQX(), 0);
}

// The reply's six bytes must count as six characters, with E9 read as Latin-1 é.
TEST(CondicaoSec, BytesAboveAsciiCompareAsOneCharacterEach) {
  const auto resposta = Resposta(EST_SECDATA_OK, {'^', 'D', '0', '0', '1', 0xE9});
  CondicaoUPS latin(0, wxString::FromUTF8("^D001\xC3\xA9"), "", EST_SECDATA_OK);  // é
  EXPECT_TRUE(latin.TestaCondicao(resposta.get()));
  // The same two bytes taken as Latin-1 are two characters, making seven against the reply's six.
  CondicaoUPS utf8(0, wxString("^D001\xC3\xA9", wxConvISO8859_1), "", EST_SECDATA_OK);
  EXPECT_FALSE(utf8.TestaCondicao(resposta.get()));
}

TEST(CondicaoCadeia, EveryConditionMustHold) {
  const auto resposta = Resposta(EST_ZQXRESP_OK, kZqx);
  CondicaoUPS cadeia(1, static_cast<unsigned char>(0x09), "comprimento", EST_ZQXRESP_OK);
  // Items are handed over with new and not deleted here.
  cadeia.AddItem(new CondicaoUPS(2, static_cast<unsigned char>(0x53), "tipo", EST_ZQXRESP_OK));
  EXPECT_TRUE(cadeia.TestaCondicao(resposta.get()));
  // Byte 3 is 0x83, so this third link breaks a chain that held until now.
  cadeia.AddItem(new CondicaoUPS(3, static_cast<unsigned char>(0x00), "dado", EST_ZQXRESP_OK));
  EXPECT_FALSE(cadeia.TestaCondicao(resposta.get()));
  // Fatal checks, because the next line goes through both links. The third one being "dado" shows
  // that items are kept in the order they were added.
  ASSERT_NE(cadeia.PegaProxima(), nullptr);
  ASSERT_NE(cadeia.PegaProxima()->PegaProxima(), nullptr);
  EXPECT_EQ(cadeia.PegaProxima()->PegaProxima()->PegaComentario(), "dado");

  // The first condition that fails decides, whatever follows.
  CondicaoUPS falha(3, static_cast<unsigned char>(0x00), "", EST_ZQXRESP_OK);
  // This condition would hold by itself, so a chain returning only its last result would wrongly
  // pass.
  falha.AddItem(new CondicaoUPS(3, static_cast<unsigned char>(0x83), "", EST_ZQXRESP_OK));
  EXPECT_FALSE(falha.TestaCondicao(resposta.get()));
}

}  // namespace
