// ComandoUPS driven step by step over a real Serial on a pseudo-terminal, with
// the test playing the device on the master end.
#include <gtest/gtest.h>

#include <vector>

#include "ProtocoloUPS.h"
#include "ComandoUPS.h"
#include "CondicaoUPS.h"
#include "log_conta.h"
#include "pty_peer.h"
#include "RespostaUPS.h"
#include "Serial.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A setting frame as the window sends it (under-voltage 120 V at 100).
const Bytes kFrame = {0xFF, 0x09, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC2, 0xFE};
// Replies of the shortest length the receiver accepts: a response ("S") and a
// data record ("D").
const Bytes kRespostaS = {0xFF, 0x0A, 0x53, 0x01, 0x02, 0x03, 0x04, 0x05, 0x6C, 0xFE};
const Bytes kRespostaD = {0xFF, 0x0A, 0x44, 0x01, 0x02, 0x03, 0x04, 0x05, 0x5D, 0xFE};

Bytes Repete(const Bytes& b, int vezes) {
  Bytes r;
  for (int i = 0; i < vezes; ++i) r.insert(r.end(), b.begin(), b.end());
  return r;
}

Bytes BytesDe(const RespostaUPS* r) {
  Bytes b(r->PegaTamanho());
  if (!b.empty()) r->PegaPacote(b.data());
  return b;
}

class ComandoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer.Aberto());
    ASSERT_EQ(serial.Conecta(peer.Porta().c_str(), 2400), 0);
  }

  // One step with what the port holds (one byte at most, or -1), as the
  // executor hands it.
  int Passo(ComandoUPS& c) { return c.Exec(&serial, serial.GetChar()); }

  // Quiet steps until the chain stops waiting; returns how many it took (or
  // `limite` + 1 if it never stopped).
  int QuietosAteFim(ComandoUPS& c, int limite = 100000) {
    for (int n = 1; n <= limite; ++n) {
      if (c.Exec(&serial, -1) != CMDUPS_EXEC) return n;
    }
    return limite + 1;
  }

  // The device sends `bytes`; the command gets each in a step of its own.
  // Returns the state after the last one.
  int Entrega(ComandoUPS& c, const Bytes& bytes) {
    EXPECT_TRUE(peer.Envia(bytes));
    int estado = -1;
    for (unsigned char b : bytes) {
      const int ch = serial.GetChar();
      EXPECT_EQ(ch, b);
      estado = c.Exec(&serial, ch);
    }
    return estado;
  }

  int Envios() { return zqxtest::ContaLinhas(log, "[Serial::Write]Enviando "); }

  zqxtest::PtyPeer peer;
  zqxtest::LogCapturado log{"comando_log.txt"};
  Serial serial{LogMaster};
};

TEST_F(ComandoTest, SilentDeviceGetsFourSendsAndFailsAfter800QuietSteps) {
  ComandoUPS c(kFrame.data(), 9, EST_ZQXRESP_OK, 200, 3, "ajuste");
  EXPECT_EQ(c.Estado(), CMDUPS_IDLE);
  EXPECT_EQ(Passo(c), CMDUPS_EXEC);
  EXPECT_EQ(QuietosAteFim(c), 800);
  EXPECT_EQ(c.Estado(), CMDUPS_FALHOU);
  EXPECT_EQ(Envios(), 4);
  EXPECT_EQ(peer.Recebe(36), Repete(kFrame, 4));
  // A finished command stays finished and sends nothing more.
  EXPECT_EQ(c.Exec(&serial, -1), CMDUPS_FALHOU);
  EXPECT_EQ(Entrega(c, kRespostaS), CMDUPS_FALHOU);
  EXPECT_EQ(Envios(), 4);
  EXPECT_EQ(c.PegaPosicaoFalha(0), 0);
}

TEST_F(ComandoTest, MalformedFrameWithNoRetryLeftFailsAtOnce) {
  ComandoUPS c(kFrame.data(), 9, EST_ZQXRESP_OK, 200, 0, "ajuste");
  Passo(c);
  // A length byte of 5 is below what the receiver accepts.
  EXPECT_EQ(Entrega(c, {0xFF, 0x05}), CMDUPS_FALHOU);
  EXPECT_EQ(Envios(), 1);
  EXPECT_EQ(c.PegaResposta(0), nullptr);
}

TEST_F(ComandoTest, DataFrameWhereResponseExpectedIsResentAndDiscarded) {
  ComandoUPS c(kFrame.data(), 9, EST_ZQXRESP_OK, 200, 3, "ajuste");
  Passo(c);
  EXPECT_EQ(Entrega(c, kRespostaD), CMDUPS_EXEC);
  EXPECT_EQ(Envios(), 2);
  EXPECT_EQ(peer.Recebe(18), Repete(kFrame, 2));
  EXPECT_EQ(c.PegaResposta(0), nullptr);
  // Had the "D" reply stayed queued, it would come out first here.
  EXPECT_EQ(Entrega(c, kRespostaS), CMDUPS_PASSOU);
  ASSERT_NE(c.PegaResposta(0), nullptr);
  EXPECT_EQ(c.PegaResposta(0)->PegaTipoResposta(), EST_ZQXRESP_OK);
  EXPECT_EQ(BytesDe(c.PegaResposta(0)), kRespostaS);
  EXPECT_EQ(Envios(), 2);
}

TEST_F(ComandoTest, ReplyFailingItsConditionCostsAResend) {
  ComandoUPS c(kFrame.data(), 9, EST_ZQXRESP_OK, 200, 1, "ajuste");
  c.AddCondicao(new CondicaoUPS(3, static_cast<unsigned char>(0x07), "", EST_ZQXRESP_OK));
  Passo(c);
  EXPECT_EQ(Entrega(c, kRespostaS), CMDUPS_EXEC);  // first payload byte is 1
  EXPECT_EQ(Envios(), 2);
  EXPECT_EQ(Entrega(c, kRespostaS), CMDUPS_FALHOU);  // no resend left
  EXPECT_EQ(Envios(), 2);
}

// A reply whose conditions all hold passes the command at its last byte, with
// no resend; one failing condition of the chain is enough for a resend.
TEST_F(ComandoTest, ReplyMeetingEveryConditionPasses) {
  const struct {
    const char* nome;
    unsigned char segunda;  // the condition on the second payload byte (2)
    int estado;
    int envios;
  } casos[] = {{"both hold", 0x02, CMDUPS_PASSOU, 1}, {"the second fails", 0x09, CMDUPS_EXEC, 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const int antes = Envios();
    ComandoUPS cmd(kFrame.data(), 9, EST_ZQXRESP_OK, 200, 3, "ajuste");
    cmd.AddCondicao(new CondicaoUPS(3, static_cast<unsigned char>(0x01), "", EST_ZQXRESP_OK));
    cmd.AddCondicao(new CondicaoUPS(4, c.segunda, "", EST_ZQXRESP_OK));
    Passo(cmd);
    EXPECT_EQ(Entrega(cmd, kRespostaS), c.estado);
    EXPECT_EQ(Envios() - antes, c.envios);
    EXPECT_EQ(peer.Recebe(9 * c.envios), Repete(kFrame, c.envios));
  }
}

// A complete reply during the pause after a setting is a wrong reply: it costs
// one resend of the pause byte, and with none left the pause, and its group,
// fails.
TEST_F(ComandoTest, CompleteReplyDuringPureWaitCostsAResend) {
  const unsigned char pausa = 0x5E;
  ComandoUPS c(&pausa, 1, EST_TIMEOUT, 20, 1, "pausa");
  Passo(c);
  EXPECT_EQ(Entrega(c, kRespostaS), CMDUPS_EXEC);
  EXPECT_EQ(Envios(), 2);
  EXPECT_EQ(peer.Recebe(2), (Bytes{0x5E, 0x5E}));
  EXPECT_EQ(Entrega(c, kRespostaS), CMDUPS_FALHOU);
  EXPECT_EQ(Envios(), 2);
}

TEST_F(ComandoTest, PureWaitPassesOnItsTwentiethQuietStep) {
  const unsigned char pausa = 0x5E;
  ComandoUPS c(&pausa, 1, EST_TIMEOUT, 20, 0, "pausa");
  EXPECT_EQ(Passo(c), CMDUPS_EXEC);
  EXPECT_EQ(QuietosAteFim(c), 20);
  EXPECT_EQ(c.Estado(), CMDUPS_PASSOU);
  EXPECT_EQ(c.Exec(&serial, -1), CMDUPS_PASSOU);
  EXPECT_EQ(Envios(), 1);
  EXPECT_EQ(peer.Recebe(1), Bytes{0x5E});
}

TEST_F(ComandoTest, BytesDuringPureWaitRestartItsCount) {
  const unsigned char pausa = 0x5E;
  ComandoUPS c(&pausa, 1, EST_TIMEOUT, 20, 0, "pausa");
  Passo(c);
  for (int i = 0; i < 19; ++i) ASSERT_EQ(c.Exec(&serial, -1), CMDUPS_EXEC);
  EXPECT_EQ(Entrega(c, {0x41}), CMDUPS_EXEC);  // not a reply: ignored, but not quiet
  EXPECT_EQ(QuietosAteFim(c), 20);
  EXPECT_EQ(c.Estado(), CMDUPS_PASSOU);
}

Bytes SeventyBytes() {
  // Every value the receiver would treat specially is in there: raw reception
  // takes them as they come.
  Bytes b;
  for (int i = 0; i < 70; ++i) b.push_back(static_cast<unsigned char>(i * 37 + 0x11));
  b[5] = 0xFF;
  b[6] = 0x13;
  b[7] = 0x5E;
  b[8] = 0x00;
  return b;
}

TEST_F(ComandoTest, RawReceptionPassesOnTheSeventiethByte) {
  const unsigned char cabecalho = 0x55;
  ComandoUPS c(&cabecalho, 1, EST_RAWDATA_OK, 50, 70, "cabeçalho");
  EXPECT_EQ(Passo(c), CMDUPS_EXEC);
  const Bytes dados = SeventyBytes();
  EXPECT_EQ(Entrega(c, Bytes(dados.begin(), dados.end() - 1)), CMDUPS_EXEC);
  EXPECT_EQ(Entrega(c, Bytes{dados.back()}), CMDUPS_PASSOU);
  const RespostaUPS* r = c.PegaResposta(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->PegaTipoResposta(), EST_RAWDATA_OK);
  EXPECT_EQ(BytesDe(r), dados);
  EXPECT_EQ(Envios(), 1);
}

TEST_F(ComandoTest, RawReceptionFailsTimeoutQuietStepsAfterTheLastByte) {
  const unsigned char cabecalho = 0x55;
  ComandoUPS c(&cabecalho, 1, EST_RAWDATA_OK, 50, 70, "cabeçalho");
  Passo(c);
  for (int i = 0; i < 49; ++i) ASSERT_EQ(c.Exec(&serial, -1), CMDUPS_EXEC);
  const Bytes dados = SeventyBytes();
  EXPECT_EQ(Entrega(c, Bytes(dados.begin(), dados.begin() + 30)), CMDUPS_EXEC);
  EXPECT_EQ(QuietosAteFim(c), 50);
  EXPECT_EQ(c.Estado(), CMDUPS_FALHOU);
  EXPECT_EQ(c.PegaResposta(0), nullptr);
  EXPECT_EQ(Envios(), 1);  // raw reception never resends
}

TEST_F(ComandoTest, RawReceptionOfLessThanOneByteFailsInTheStepThatSends) {
  const unsigned char cabecalho = 0x55;
  for (int retries : {0, -1, -70}) {
    ComandoUPS c(&cabecalho, 1, EST_RAWDATA_OK, 50, retries, "cabeçalho");
    EXPECT_EQ(Passo(c), CMDUPS_FALHOU) << "Retries " << retries;
    EXPECT_EQ(Entrega(c, {0x01}), CMDUPS_FALHOU) << "Retries " << retries;
    EXPECT_EQ(c.PegaResposta(0), nullptr) << "Retries " << retries;
  }
  EXPECT_EQ(peer.Recebe(3), Bytes(3, 0x55));
}

TEST_F(ComandoTest, RawBufferIsFreedWhenACommandEndsMidReception) {
  // LeakSanitizer checks these at exit: failed by Falha, and deleted while
  // still collecting.
  const unsigned char cabecalho = 0x55;
  ComandoUPS falhado(&cabecalho, 1, EST_RAWDATA_OK, 50, 70, "");
  Passo(falhado);
  Entrega(falhado, {1, 2, 3});
  falhado.Falha();
  EXPECT_EQ(falhado.Estado(), CMDUPS_FALHOU);
  EXPECT_EQ(Entrega(falhado, {4}), CMDUPS_FALHOU);

  ComandoUPS* apagado = new ComandoUPS(&cabecalho, 1, EST_RAWDATA_OK, 50, 70, "");
  Passo(*apagado);
  EXPECT_EQ(Entrega(*apagado, {1, 2, 3}), CMDUPS_EXEC);
  delete apagado;
}

TEST_F(ComandoTest, ReconnectPassesAtItsFirstStepAndLeavesTheLineAt19200) {
  ComandoUPS c(nullptr, -1, 0, 19200, 0, "19200");
  EXPECT_EQ(c.Exec(&serial, 0x11), CMDUPS_PASSOU);  // the byte is not looked at
  EXPECT_TRUE(serial.EstaConectado());
  EXPECT_EQ(peer.Velocidade(), static_cast<speed_t>(B19200));
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[Serial::Reconecta]Reconectando "), 1);
  EXPECT_EQ(Envios(), 0);
}

TEST_F(ComandoTest, ReconnectOfAPortNeverOpenedFails) {
  Serial fechada(LogMaster);
  ComandoUPS c(nullptr, -1, 0, 19200, 0, "19200");
  EXPECT_EQ(c.Exec(&fechada, -1), CMDUPS_FALHOU);
  EXPECT_EQ(c.PegaPosicaoFalha(0), 0);
}

TEST_F(ComandoTest, OtherNegativeSizeFailsAtItsFirstStepSendingNothing) {
  ComandoUPS c(nullptr, -2, EST_ZQXRESP_OK, 200, 3, "");
  EXPECT_EQ(Passo(c), CMDUPS_FALHOU);
  EXPECT_EQ(Envios(), 0);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[Serial::Reconecta]"), 0);
}

TEST_F(ComandoTest, XonWaitWithEmptyFrameSendsNothingAndPassesOnTheFirstXon) {
  ComandoUPS c(nullptr, 0, EST_XON_OK, 200, 3, "XON");
  EXPECT_EQ(Passo(c), CMDUPS_EXEC);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[Serial::Write]Enviando 0 bytes"), 1);
  EXPECT_EQ(Entrega(c, {0x11}), CMDUPS_PASSOU);
  ASSERT_NE(c.PegaResposta(0), nullptr);
  EXPECT_EQ(c.PegaResposta(0)->PegaTipoResposta(), EST_XON_OK);
  EXPECT_TRUE(peer.Recebe(0, 200).empty());
}

// The byte of a command's first step is a reply only to a command that sends
// nothing (the XON that came with the XOFF ending the command before it); a
// command that sends a frame read it before its frame went out. A wrong byte
// is a wrong reply like in any later step.
TEST_F(ComandoTest, FirstStepByteIsAReplyOnlyWhenNothingIsSent) {
  const unsigned char linha[] = {'S', '9', '0', '3'};
  const struct {
    const char* caso;
    const unsigned char* pacote;
    int tamanho;
    int resposta;
    int retries;
    unsigned char byte;  // what the first step brings
    int estado;          // after it
    int tipo;            // of the reply kept, or 0 for none
  } casos[] = {
      {"XON wait, XON", nullptr, 0, EST_XON_OK, 0, 0x11, CMDUPS_PASSOU, EST_XON_OK},
      {"XON wait, XOFF", nullptr, 0, EST_XON_OK, 0, 0x13, CMDUPS_FALHOU, 0},
      {"raw reception of one byte", nullptr, 0, EST_RAWDATA_OK, 1, 0x13, CMDUPS_PASSOU,
       EST_RAWDATA_OK},
      {"a line, XOFF", linha, 4, EST_XOFF_OK, 0, 0x13, CMDUPS_EXEC, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ComandoUPS cmd(c.pacote, c.tamanho, c.resposta, 200, c.retries, c.caso);
    EXPECT_EQ(cmd.Exec(&serial, c.byte), c.estado);
    const RespostaUPS* r = cmd.PegaResposta(0);
    EXPECT_EQ(r == nullptr ? 0 : r->PegaTipoResposta(), c.tipo);
    if (r != nullptr) {
      EXPECT_EQ(BytesDe(r), Bytes{c.byte});
    }
  }
  EXPECT_EQ(peer.Recebe(4), Bytes(linha, linha + 4));
  EXPECT_EQ(Envios(), 4) << "the ones that send nothing still log their empty write";
}

// A first step with no byte is not a quiet one: the XON wait times out after
// as many quiet steps as ever.
TEST_F(ComandoTest, QuietFirstStepOfAnXonWaitIsNotCounted) {
  ComandoUPS c(nullptr, 0, EST_XON_OK, 200, 0, "XON");
  EXPECT_EQ(c.Exec(&serial, -1), CMDUPS_EXEC);
  EXPECT_EQ(QuietosAteFim(c), 200);
  EXPECT_EQ(c.Estado(), CMDUPS_FALHOU);
}

// Three setting commands; the first passes on its reply, the second gets none.
struct Cadeia {
  ComandoUPS* cabeca;
  Cadeia() : cabeca(new ComandoUPS(kFrame.data(), 9, EST_ZQXRESP_OK, 5, 0, "primeiro")) {
    cabeca->AddItem(new ComandoUPS(kFrame.data(), 9, EST_ZQXRESP_OK, 5, 0, "segundo"));
    cabeca->AddItem(new ComandoUPS(kFrame.data(), 9, EST_ZQXRESP_OK, 5, 0, "terceiro"));
  }
  ~Cadeia() { delete cabeca; }
};

TEST_F(ComandoTest, ChainFailingInTheMiddle) {
  Cadeia cadeia;
  ComandoUPS& c = *cadeia.cabeca;
  EXPECT_EQ(c.Estado(), CMDUPS_IDLE);
  EXPECT_EQ(c.EtapaAtual(0), 1);
  EXPECT_EQ(c.PegaPosicaoFalha(0), -1);

  Passo(c);
  EXPECT_EQ(Entrega(c, kRespostaS), CMDUPS_PASSOU);  // the first command's state
  EXPECT_EQ(c.Estado(), CMDUPS_IDLE);                // the chain goes on
  EXPECT_EQ(c.EtapaAtual(0), 2);
  EXPECT_EQ(c.TituloEtapa(), "segundo");

  EXPECT_EQ(Passo(c), CMDUPS_EXEC);
  EXPECT_EQ(QuietosAteFim(c), 5);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Passo(c), CMDUPS_FALHOU);

  EXPECT_EQ(c.Estado(), CMDUPS_FALHOU);
  EXPECT_EQ(c.EtapaAtual(0), 2);
  EXPECT_EQ(c.EtapaAtual(10), 12);
  EXPECT_EQ(c.TotalEtapas(0), 3);
  EXPECT_EQ(c.PegaPosicaoFalha(0), 1);
  EXPECT_EQ(c.TituloEtapa(), "segundo");
  EXPECT_EQ(Envios(), 2);  // the third command never sends
  ASSERT_NE(c.PegaResposta(0), nullptr);
  EXPECT_EQ(BytesDe(c.PegaResposta(0)), kRespostaS);
  EXPECT_EQ(c.PegaResposta(1), nullptr);
  EXPECT_EQ(c.PegaResposta(3), nullptr);
  EXPECT_EQ(c.PegaResposta(-1), nullptr);
}

TEST_F(ComandoTest, ChainPassingThroughStaysOnItsLastCommand) {
  Cadeia cadeia;
  ComandoUPS& c = *cadeia.cabeca;
  for (int i = 0; i < 3; ++i) {
    Passo(c);
    EXPECT_EQ(Entrega(c, kRespostaS), CMDUPS_PASSOU) << "command " << i;
  }
  EXPECT_EQ(c.Estado(), CMDUPS_PASSOU);
  EXPECT_EQ(c.EtapaAtual(0), 3);
  EXPECT_EQ(c.TituloEtapa(), "terceiro");
  EXPECT_EQ(c.PegaPosicaoFalha(0), -1);
  EXPECT_NE(c.PegaResposta(2), nullptr);
  c.Falha();  // nothing left to fail
  EXPECT_EQ(c.Estado(), CMDUPS_PASSOU);
  EXPECT_EQ(Passo(c), CMDUPS_PASSOU);
  EXPECT_EQ(Envios(), 3);
}

TEST_F(ComandoTest, FalhaFailsTheWaitingCommandOnly) {
  Cadeia cadeia;
  ComandoUPS& c = *cadeia.cabeca;
  Passo(c);
  Entrega(c, kRespostaS);
  Passo(c);  // the second one waits
  c.Falha();
  EXPECT_EQ(c.Estado(), CMDUPS_FALHOU);
  EXPECT_EQ(c.PegaPosicaoFalha(0), 1);
  c.Falha();  // a failed chain stays as it is
  EXPECT_EQ(c.PegaPosicaoFalha(0), 1);
  EXPECT_EQ(Passo(c), CMDUPS_FALHOU);
  EXPECT_EQ(Envios(), 2);

  ComandoUPS parado(kFrame.data(), 9, EST_ZQXRESP_OK, 5, 0, "");
  parado.Falha();  // not started yet
  EXPECT_EQ(parado.Estado(), CMDUPS_FALHOU);
  EXPECT_EQ(Passo(parado), CMDUPS_FALHOU);
  EXPECT_EQ(Envios(), 2);
}

}  // namespace
