// The frame receiver fed byte by byte, the frame builders and the reply chain.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ProtocoloUPS.h"
#include "log_capture.h"
#include "RespostaUPS.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies by the string's size, so a NUL appended to it reaches the frame, and a char such as
// '\xFF' becomes the byte 0xFF whatever the sign of char.
Bytes Texto(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Takes its first frame by value, so the shared constants can be extended without being changed.
Bytes Junta(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The second byte is the length of the whole frame, 10 here, and the one before the end byte is
// the low byte of the sum from the length on: 0x0A + 0x53 + 1 + 2 + 3 + 4 + 5 = 108 = 0x6C.
const Bytes kRespostaS = {0xFF, 0x0A, 0x53, 1, 2, 3, 4, 5, 0x6C, 0xFE};
const Bytes kRespostaD = {0xFF, 0x0A, 0x44, 1, 2, 3, 4, 5, 0x5D, 0xFE};
// Start, end and flow-control bytes inside the payload are data.
const Bytes kPayloadComMarcas = {0xFF, 0x0A, 0x53, 0xFF, 0xFE, 0x11, 0x13, 0x5E, 0xDC, 0xFE};

// A reply the receiver must have queued. Its type is the same EST_ code that RecebeByte returns
// for the byte that completes the frame.
struct Resposta {
  int tipo;
  Bytes dados;
};

// One run of a fresh receiver over `entrada`. `estadoFinal` is the state after the last byte only;
// replies completed earlier show up in `respostas`, in order of arrival, and `log` holds the exact
// lines expected, none when empty.
struct Caso {
  const char* nome;
  Bytes entrada;
  int estadoFinal;
  std::vector<Resposta> respostas;
  std::vector<std::string> log;
};

std::string Padded(char c, size_t n) { return std::string(n, c); }

// Each name becomes both the test's name and part of its log file's name, so it must be unique and
// made of letters, digits and underscores.
std::vector<Caso> Casos() {
  // 123 is the largest count accepted, 124 being refused below; with the five header bytes the
  // reply is 128 bytes long.
  const Bytes secMaior = Texto("^D123" + Padded('x', 123));
  return {
      {"zqx_resposta", kRespostaS, EST_ZQXRESP_OK, {{EST_ZQXRESP_OK, kRespostaS}}, {}},
      {"zqx_dados", kRespostaD, EST_ZQXDATA_OK, {{EST_ZQXDATA_OK, kRespostaD}}, {}},
      {"zqx_marcas_no_payload", kPayloadComMarcas, EST_ZQXRESP_OK,
       {{EST_ZQXRESP_OK, kPayloadComMarcas}}, {}},
      {"lixo_antes_do_quadro", Junta({0x00, 0x41, 0xFE}, kRespostaS), EST_ZQXRESP_OK,
       {{EST_ZQXRESP_OK, kRespostaS}}, {}},
      {"zqx_tamanho_9", {0xFF, 0x09}, EST_ZQX_FALHA, {},
       {"[ProtocoloUPS::RecebeByte]Falha Tamanho de Pacote 9"}},
      {"zqx_tamanho_61", {0xFF, 0x3D}, EST_ZQX_FALHA, {},
       {"[ProtocoloUPS::RecebeByte]Falha Tamanho de Pacote 61"}},
      {"zqx_tipo", {0xFF, 0x0A, 0x41}, EST_ZQX_FALHA, {},
       {"[ProtocoloUPS::RecebeByte]Falha Tipo do pacote 65"}},
      {"zqx_checksum", {0xFF, 0x0A, 0x53, 1, 2, 3, 4, 5, 0x6D}, EST_ZQX_FALHA, {},
       {"[ProtocoloUPS::RecebeByte]Falha Checksum 108!=109"}},
      {"zqx_final", {0xFF, 0x0A, 0x53, 1, 2, 3, 4, 5, 0x6C, 0xFD}, EST_ZQX_FALHA, {},
       {"[ProtocoloUPS::RecebeByte]Falha Final de Pacote 253!=0xFE"}},
      // After a failure the next byte is looked at from the start.
      {"falha_e_xon", {0xFF, 0x09, 0x11}, EST_XON_OK, {{EST_XON_OK, {0x11}}},
       {"[ProtocoloUPS::RecebeByte]Falha Tamanho de Pacote 9"}},
      {"falha_e_quadro", Junta({0xFF, 0x0A, 0x41}, kRespostaS), EST_ZQXRESP_OK,
       {{EST_ZQXRESP_OK, kRespostaS}}, {"[ProtocoloUPS::RecebeByte]Falha Tipo do pacote 65"}},
      {"xon_apos_quadro", Junta(kRespostaS, {0x11}), EST_XON_OK,
       {{EST_ZQXRESP_OK, kRespostaS}, {EST_XON_OK, {0x11}}}, {}},
      {"xoff_e_xon", {0x13, 0x11}, EST_XON_OK, {{EST_XOFF_OK, {0x13}}, {EST_XON_OK, {0x11}}}, {}},
      {"sec_ack", Texto("^1"), EST_SECACK_OK, {{EST_SECACK_OK, Texto("^1")}}, {}},
      {"sec_nack", Texto("^0"), EST_SECNACK_OK, {{EST_SECNACK_OK, Texto("^0")}}, {}},
      {"sec_dados", Texto("^D003abc"), EST_SECDATA_OK, {{EST_SECDATA_OK, Texto("^D003abc")}}, {}},
      {"sec_dados_com_inicio_zqx_dentro", Texto("^D002\xFF^"), EST_SECDATA_OK,
       {{EST_SECDATA_OK, Texto("^D002\xFF^")}}, {}},
      // The device's count 0 still takes the next byte into the reply.
      {"sec_d000_incompleto", Texto("^D000"), EST_RECSEC, {}, {}},
      {"sec_d000", Texto("^D000x"), EST_SECDATA_OK, {{EST_SECDATA_OK, Texto("^D000x")}}, {}},
      {"sec_maior_que_cabe", secMaior, EST_SECDATA_OK, {{EST_SECDATA_OK, secMaior}}, {}},
      {"sec_tipo", Texto("^X"), EST_SEC_FALHA, {}, {"[ProtocoloUPS::RecebeByte]Falha SEC 88"}},
      {"sec_tamanho_124", Texto("^D124"), EST_SEC_FALHA, {},
       {"[ProtocoloUPS::RecebeByte]Falha SEC Tamanho 124"}},
      // 999 would wrap to 231 in 8 bits: still refused, never written past the buffer.
      {"sec_tamanho_999_e_ack", Junta(Texto("^D999"), Junta(Bytes(200, 'x'), Texto("^1"))),
       EST_SECACK_OK, {{EST_SECACK_OK, Texto("^1")}},
       {"[ProtocoloUPS::RecebeByte]Falha SEC Tamanho 999"}},
      {"sec_tamanho_300", Texto("^D300"), EST_SEC_FALHA, {},
       {"[ProtocoloUPS::RecebeByte]Falha SEC Tamanho 300"}},
  };
}

class ReceptorTest : public ::testing::TestWithParam<Caso> {};

// Checks the state, the queue and the log of the same run, so a refused frame must give its
// failure state, log its reason and queue nothing.
TEST_P(ReceptorTest, EstadoRespostasELog) {
  const Caso& caso = GetParam();
  zqxtest::LogCapturado captura(std::string("protocolo_") + caso.nome + ".txt");
  ProtocoloUPS receptor;
  int estado = EST_IDLE;
  // Each byte overwrites the state, so for "^1" the EST_RECSEC of the first byte is lost and only
  // EST_SECACK_OK is compared.
  for (unsigned char b : caso.entrada) estado = receptor.RecebeByte(b);
  EXPECT_EQ(estado, caso.estadoFinal);

  for (const Resposta& esperada : caso.respostas) {
    // The caller owns what PegaResposta hands over, hence the delete at the end of each turn.
    RespostaUPS* r = receptor.PegaResposta();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->PegaTipoResposta(), esperada.tipo);
    // Fatal, and placed before the copy: PegaPacote is given no room size, so a reply of the wrong
    // length must not get as far as the buffer.
    ASSERT_EQ(r->PegaTamanho(), static_cast<int>(esperada.dados.size()));
    Bytes dados(ProtocoloUPS::TAMANHO_BUFFER, 0);
    EXPECT_EQ(r->PegaPacote(dados.data()), r->PegaTamanho());
    dados.resize(r->PegaTamanho());
    EXPECT_EQ(dados, esperada.dados);
    delete r;
  }
  // A null here proves that nothing beyond the expected replies was queued, for instance by the
  // stray bytes before a frame.
  EXPECT_EQ(receptor.PegaResposta(), nullptr);
  EXPECT_EQ(captura.Linhas(), caso.log);
}

INSTANTIATE_TEST_SUITE_P(Quadros, ReceptorTest, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) { return info.param.nome; });

TEST(Receptor, EstadosByteAByte) {
  ProtocoloUPS receptor;
  // Stops one byte short of the end: even the correct checksum leaves the frame open, and only
  // 0xFE completes it.
  for (size_t i = 0; i + 1 < kRespostaS.size(); ++i) {
    EXPECT_EQ(receptor.RecebeByte(kRespostaS[i]), EST_RECZQX) << "byte " << i;
  }
  EXPECT_EQ(receptor.RecebeByte(kRespostaS.back()), EST_ZQXRESP_OK);
  // A byte that starts nothing brings the receiver back to idle.
  EXPECT_EQ(receptor.RecebeByte(0x00), EST_IDLE);

  const Bytes sec = Texto("^D001z");
  // The five header bytes keep the receiver waiting; the count of 001 makes the single "z" the
  // last byte.
  for (size_t i = 0; i + 1 < sec.size(); ++i) {
    EXPECT_EQ(receptor.RecebeByte(sec[i]), EST_RECSEC) << "byte " << i;
  }
  EXPECT_EQ(receptor.RecebeByte(sec.back()), EST_SECDATA_OK);
}

TEST(Receptor, FalhaSemLogMasterNaoLogaNada) {
  // A precondition: with a log still installed the test would pass without trying the path that
  // has nowhere to write.
  ASSERT_EQ(LogMaster, nullptr);
  ProtocoloUPS receptor;
  receptor.RecebeByte(0xFF);
  EXPECT_EQ(receptor.RecebeByte(0x05), EST_ZQX_FALHA);
}

TEST(Receptor, FilaSaiNaOrdemEResetEsvazia) {
  ProtocoloUPS receptor;
  // Queues three replies: an ack, a nack and the data frame. Only the first is taken, so Reset
  // finds two waiting.
  for (unsigned char b : Junta(Texto("^1^0"), kRespostaD)) receptor.RecebeByte(b);
  RespostaUPS* primeira = receptor.PegaResposta();
  ASSERT_NE(primeira, nullptr);
  EXPECT_EQ(primeira->PegaTipoResposta(), EST_SECACK_OK);
  delete primeira;

  // Opens a frame and leaves it unfinished, so that Reset has a reception state to clear as well
  // as a queue.
  receptor.RecebeByte(0xFF);
  EXPECT_EQ(receptor.Reset(), 0);
  EXPECT_EQ(receptor.PegaResposta(), nullptr);
  // Back at idle: a lone length byte starts nothing.
  EXPECT_EQ(receptor.RecebeByte(0x0A), EST_IDLE);
  // Replies still queued when the receiver dies are freed with it (leak check).
  receptor.RecebeByte(0x11);
}

// What one builder produced, kept beside what it should have, so that the test can compare all of
// them in one loop.
struct CasoConstrutor {
  const char* nome;
  Bytes quadro;  // what the builder wrote, NUL included for the SEC frames
  int retorno;
  Bytes esperado;
};

std::vector<CasoConstrutor> Construidos() {
  std::vector<CasoConstrutor> casos;
  auto constroi = [&casos](const char* nome, Bytes esperado, auto&& construtor) {
    // The filler is not zero, so a NUL or a zero byte the builder forgets to write shows as 0xAA
    // in the comparison.
    Bytes quadro(256, 0xAA);
    const int retorno = construtor(quadro.data());
    // Cut to the expected size, so bytes written beyond it are not compared; the returned length
    // is what tells of a frame too long.
    quadro.resize(esperado.size());
    casos.push_back({nome, quadro, retorno, esperado});
  };
  // The start byte counts in this sum: 0xFF + 0x05 + 0x10 = 0x114, whose low byte is 0x14. The
  // nine-byte frames below sum from the length byte on.
  constroi("zqx1", {0xFF, 0x05, 0x10, 0x14, 0xFE},
           [](unsigned char* p) { return ProtocoloUPS::PacoteComandoZQX1(p, 0x10); });
  constroi("zqx1_vira", {0xFF, 0x05, 0xFC, 0x00, 0xFE},
           [](unsigned char* p) { return ProtocoloUPS::PacoteComandoZQX1(p, 0xFC); });
  // 0x09 + 0x53 + 0x00 + 0x02 + 0x64 + 0x00 = 194 = 0xC2.
  constroi("zqx2_subtensao_120", {0xFF, 0x09, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC2, 0xFE},
           [](unsigned char* p) { return ProtocoloUPS::PacoteComandoZQX2(p, 0x00, 0x02, 100); });
  // Here the sum is 857, past one byte: 857 - 3 * 256 = 89 = 0x59.
  constroi("zqx2_vira", {0xFF, 0x09, 0x53, 0xFF, 0xFF, 0xFF, 0x00, 0x59, 0xFE},
           [](unsigned char* p) { return ProtocoloUPS::PacoteComandoZQX2(p, 0xFF, 0xFF, 0xFF); });
  constroi("get_sec", Texto(std::string("^P003ST3") + '\0'), [](unsigned char* p) {
    return ProtocoloUPS::PacoteGetSEC(p, reinterpret_cast<const unsigned char*>("ST3"));
  });
  const unsigned char* nome = reinterpret_cast<const unsigned char*>("AB1");
  const unsigned char* doze = reinterpret_cast<const unsigned char*>("12");
  const unsigned char* sete = reinterpret_cast<const unsigned char*>("7");
  // The digits count what follows the five-character header: "AB112,7" is 7.
  constroi("set_sec", Texto(std::string("^S007AB112,7") + '\0'), [&](unsigned char* p) {
    // The first parameter follows the name with no comma; a comma goes before the later ones.
    const unsigned char* parms[] = {doze, sete};
    return ProtocoloUPS::PacoteSetSEC(p, nome, 2, parms);
  });
  constroi("set_sec_sem_parametros", Texto(std::string("^S003AB1") + '\0'),
           [&](unsigned char* p) { return ProtocoloUPS::PacoteSetSEC(p, nome, 0, nullptr); });
  constroi("set_sec_primeiro_nulo", Texto(std::string("^S005AB1,7") + '\0'), [&](unsigned char* p) {
    // A null first parameter adds nothing, yet the second keeps its comma: ",7" after "AB1" makes
    // five characters.
    const unsigned char* parms[] = {nullptr, sete};
    return ProtocoloUPS::PacoteSetSEC(p, nome, 2, parms);
  });
  constroi("set_sec_meio_nulo", Texto(std::string("^S007AB112,7") + '\0'), [&](unsigned char* p) {
    // A null further on drops its comma too, so the frame is the same as with the two parameters
    // alone.
    const unsigned char* parms[] = {doze, nullptr, sete};
    return ProtocoloUPS::PacoteSetSEC(p, nome, 3, parms);
  });
  // 3 characters of name and 120 of parameter make 123, a count that fills all three digits.
  const std::string longo(120, '9');
  constroi("set_sec_tres_digitos", Texto("^S123AB1" + longo + '\0'), [&](unsigned char* p) {
    const unsigned char* parms[] = {reinterpret_cast<const unsigned char*>(longo.c_str())};
    return ProtocoloUPS::PacoteSetSEC(p, nome, 1, parms);
  });
  return casos;
}

TEST(Construtores, Quadros) {
  for (const CasoConstrutor& c : Construidos()) {
    EXPECT_EQ(c.quadro, c.esperado) << c.nome;
    // The returned length never counts the NUL the SEC builders add.
    const bool sec = c.esperado[0] == '^';
    // For "^S007AB112,7" the expected bytes are 13 with the NUL, and the builder must return 12.
    EXPECT_EQ(c.retorno, static_cast<int>(c.esperado.size()) - (sec ? 1 : 0)) << c.nome;
  }
}

TEST(Construtores, ChecksumDoQuadroDeExemplo) {
  const unsigned char quadro[] = {0xFF, 0x09, 0x53, 0x83, 0x00, 0x00, 0x00, 0xDF, 0xFE};
  // ChecksumZQX takes the length of the whole frame, yet leaves out the start byte, the checksum
  // itself and the end byte: 0x09 + 0x53 + 0x83 = 0xDF.
  EXPECT_EQ(ChecksumZQX(quadro, 9), 0xDF);
  EXPECT_EQ(ChecksumZQX(kRespostaS.data(), 10), 0x6C);
}

TEST(Resposta, CopiaOsDados) {
  unsigned char dados[] = {1, 2, 3};
  RespostaUPS r(EST_XON_OK, dados, 3);
  // Changed after the construction: a reply that only kept the pointer would give back 9.
  dados[0] = 9;
  unsigned char copia[3] = {};
  EXPECT_EQ(r.PegaPacote(copia), 3);
  EXPECT_EQ(copia[0], 1);
  EXPECT_EQ(r.PegaTipoResposta(), EST_XON_OK);
}

// A null pointer with a size and a pointer with size 0 both give an empty reply: size 0, -1 from
// PegaPacote and the destination left as it was.
TEST(Resposta, SemDados) {
  unsigned char dados[] = {1};
  unsigned char destino[1] = {7};
  RespostaUPS nula(EST_TIMEOUT, nullptr, 5);
  RespostaUPS vazia(EST_TIMEOUT, dados, 0);
  for (const RespostaUPS* r : {&nula, &vazia}) {
    EXPECT_EQ(r->PegaPacote(destino), -1);
    EXPECT_EQ(r->PegaTamanho(), 0);
    EXPECT_EQ(destino[0], 7);
  }
}

TEST(Resposta, CadeiaAddItemERemove) {
  RespostaUPS* cabeca = new RespostaUPS(1, nullptr, 0);
  cabeca->AddItem(new RespostaUPS(2, nullptr, 0));
  // Also added through the head, yet it must come out third: AddItem appends at the end of the
  // chain.
  cabeca->AddItem(new RespostaUPS(3, nullptr, 0));
  // Remove cuts the chain after the head and returns the rest still linked. Each link is detached
  // this way before the deletes, since deleting a head frees whatever still hangs from it.
  RespostaUPS* resto = cabeca->Remove();
  ASSERT_NE(resto, nullptr);
  EXPECT_EQ(resto->PegaTipoResposta(), 2);
  EXPECT_EQ(cabeca->Remove(), nullptr);
  RespostaUPS* terceira = resto->Remove();
  ASSERT_NE(terceira, nullptr);
  EXPECT_EQ(terceira->PegaTipoResposta(), 3);
  delete cabeca;
  delete resto;
  delete terceira;
}

TEST(Resposta, ApagarACabecaApagaUmaCadeiaLonga) {
  // Deep enough to overflow the stack if the chain were deleted recursively.
  const unsigned char byte = 0x11;
  RespostaUPS* cabeca = new RespostaUPS(EST_XON_OK, &byte, 1);
  RespostaUPS* ultima = cabeca;
  for (int i = 0; i < 300000; ++i) {
    RespostaUPS* nova = new RespostaUPS(EST_XON_OK, &byte, 1);
    // Added to the last link and not to the head, so that AddItem has no long chain to walk on
    // each of the 300000 turns.
    ultima->AddItem(nova);
    ultima = nova;
  }
  delete cabeca;  // the leak check fails the run if any link survives
}

}  // namespace
