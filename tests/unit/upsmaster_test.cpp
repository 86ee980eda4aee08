// UpsMaster driven call by call over a pseudo-terminal, with the test playing
// the device on the master end.
#include "UpsMaster.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProtocoloUPS.h"
#include "ComandoUPS.h"
#include "CondicaoUPS.h"
#include "GrupoComandoUPS.h"
#include "log_conta.h"
#include "pty_peer.h"
#include "RespostaUPS.h"

namespace {

using Bytes = std::vector<unsigned char>;

const Bytes kFrame = {0xFF, 0x09, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC2, 0xFE};
// Ten bytes, which one step can read whole. Byte 3, counting from zero, is 1; the failed-condition
// case further down depends on that value.
const Bytes kRespostaS = {0xFF, 0x0A, 0x53, 0x01, 0x02, 0x03, 0x04, 0x05, 0x6C, 0xFE};

// A group of one setting command that expects an "S" reply.
std::unique_ptr<GrupoComandoUPS> Grupo(const char* nome, int timeout = 200, int retries = 3) {
  // The timeout counts quiet steps, not time, so 200 leaves a test far more calls than it makes.
  // The queue takes a plain pointer while the caller keeps ownership, so a group must have left
  // the queue before its unique_ptr goes.
  auto g = std::make_unique<GrupoComandoUPS>(SLOT_JIGA_CARGA, nome);
  g->AddComando(kFrame.data(), 9, EST_ZQXRESP_OK, timeout, retries, nome);
  return g;
}

// Members are destroyed in reverse order: the master first, while the log can still take its
// closing lines and the pseudo-terminal is still open.
class UpsMasterTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so the tests can take an open
  // port for granted.
  void SetUp() override {
    ASSERT_TRUE(peer.Aberto());
    master = std::make_unique<UpsMaster>(peer.Porta(), 2400);
    ASSERT_EQ(master->Connect(), UPSMASTER_IDLE);
    ASSERT_TRUE(master->Connected());
  }

  // Counts every send logged since the fixture was built, resends included, so tests compare
  // running totals.
  int Envios() { return zqxtest::ContaLinhas(log, "[Serial::Write]Enviando "); }

  zqxtest::PtyPeer peer;
  zqxtest::LogCapturado log{"upsmaster_log.txt"};
  std::unique_ptr<UpsMaster> master;
};

TEST_F(UpsMasterTest, FirstCallOnlyEntersExecutionAndTheSecondSends) {
  auto g = Grupo("consulta");
  EXPECT_EQ(master->Add(g.get()), 0);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[UpsMaster::Add]Adicionado comando " + peer.Porta()), 1);
  // Entering execution takes a call of its own and leaves the group idle. This is why the tests
  // below call Exec twice before the device answers.
  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[UpsMaster::Exec]Entrando em execução " + peer.Porta()), 1);
  EXPECT_EQ(Envios(), 0);
  EXPECT_EQ(g->Estado(), CMDUPS_IDLE);
  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);
  EXPECT_EQ(Envios(), 1);
  EXPECT_EQ(peer.Recebe(9), kFrame);
  EXPECT_EQ(master->TituloEtapa(), "consulta");
  EXPECT_EQ(master->EtapaAtual(), 1);
  EXPECT_EQ(master->TotalEtapas(), 1);
  // The group is still waiting for its reply. It is a local and dies before the fixture's master,
  // so it has to leave the queue here.
  master->Retira(g.get());
}

TEST_F(UpsMasterTest, GroupPassingAtItsLastByteLeavesTheQueueInThatCall) {
  auto g1 = Grupo("primeiro");
  auto g2 = Grupo("segundo");
  master->Add(g1.get());
  master->Add(g2.get());
  master->Exec();
  master->Exec();  // g1 sends
  ASSERT_TRUE(peer.Envia(kRespostaS));
  // One call reads all ten bytes, passes g1 and removes it, but does not start g2: the send count
  // stays at 1 although the title already names the second group.
  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);
  EXPECT_EQ(g1->Estado(), CMDUPS_PASSOU);
  EXPECT_FALSE(master->Contem(g1.get()));
  EXPECT_TRUE(master->Contem(g2.get()));
  EXPECT_EQ(Envios(), 1);
  EXPECT_EQ(master->TituloEtapa(), "segundo");

  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);  // g2 sends on the next call
  EXPECT_EQ(Envios(), 2);
  ASSERT_TRUE(peer.Envia(kRespostaS));
  // The last group passing empties the queue, so this same call logs the end and returns to idle.
  EXPECT_EQ(master->Exec(), UPSMASTER_IDLE);
  EXPECT_EQ(g2->Estado(), CMDUPS_PASSOU);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[UpsMaster::Exec]Todos comandos Executados " + peer.Porta()),
            1);
  EXPECT_EQ(master->TituloEtapa(), "IDLE");
  EXPECT_EQ(master->EtapaAtual(), 0);
  EXPECT_EQ(master->TotalEtapas(), 0);
  // Replies belong to the group and can still be read after it has left the queue.
  ASSERT_NE(g1->PegaResposta(0), nullptr);
  EXPECT_EQ(g1->PegaResposta(0)->PegaTamanho(), 10);
}

TEST_F(UpsMasterTest, EveryStepMakesOneQuietCallAfterTheBytes) {
  // Three quiet steps allowed and no resend, so the time-out fails the group at once.
  auto g = Grupo("consulta", 3, 0);
  master->Add(g.get());
  master->Exec();
  master->Exec();                                   // sends
  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);  // quiet step 1
  // Part of a reply: the bytes restart the count, the step's quiet call makes it 1.
  ASSERT_TRUE(peer.Envia({0xFF, 0x0A, 0x53, 0x01}));
  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);
  // Had the partial reply not restarted the count, this would have been the fourth quiet step in a
  // row including the one that brought the bytes, and the group would already have failed.
  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);  // 2
  EXPECT_EQ(master->Exec(), UPSMASTER_IDLE);        // 3: time-out, no resend left
  EXPECT_EQ(g->Estado(), CMDUPS_FALHOU);
  // The position counts from zero, whereas the log line for the same failure counts commands from
  // one.
  EXPECT_EQ(g->PegaPosicaoFalha(), 0);
  EXPECT_EQ(Envios(), 1);
}

// A running group gets the bytes waiting up to and including a zero byte;
// the rest wait for the next step.
TEST_F(UpsMasterTest, AZeroByteEndsTheStep) {
  auto g = Grupo("consulta");
  master->Add(g.get());
  master->Exec();
  master->Exec();  // sends
  ASSERT_TRUE(peer.Envia({0x41, 0x00, 0x42, 0x43}));
  // The step takes 0x41 and the zero and leaves two bytes. The next one takes 0x42 and 0x43 and
  // ends because nothing more is waiting.
  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);
  EXPECT_EQ(peer.Pendentes(), 2);
  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);
  EXPECT_EQ(peer.Pendentes(), 0);
  master->Retira(g.get());
}

// A firmware line's group: the line, answered by XOFF, then the wait for XON,
// which sends nothing. However the device's two bytes fall into steps (both in
// one USB packet, or a step apart), the group passes in the step that brings
// the XON.
TEST_F(UpsMasterTest, LineGroupPassesWhetherXonComesWithItsXoffOrLater) {
  const Bytes linha = {'S', '9', '0', '3', '0', '0', '0', '0', 'F', 'C'};
  const struct {
    const char* caso;
    std::vector<Bytes> passos;  // what the device sent before each step
  } casos[] = {
      {"one packet", {{0x13, 0x11}}},
      {"a step apart", {{0x13}, {0x11}}},
      {"late, after a quiet step", {{0x13}, {}, {0x11}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // No resends, so a missed XOFF or XON would fail the group instead of being hidden by a second
    // try. The group lives on the stack and has to pass, and so leave the queue, before the
    // iteration ends.
    GrupoComandoUPS g(SLOT_DUT, "Linha");
    g.AddComando(linha.data(), static_cast<int>(linha.size()), EST_XOFF_OK, 200, 0, "Aguarda Xoff");
    // A null pointer with length 0 makes a command that only waits.
    g.AddComando(nullptr, 0, EST_XON_OK, 200, 0, "Aguarda Xon");
    master->Add(&g);
    master->Exec();
    master->Exec();  // the line goes out
    EXPECT_EQ(peer.Recebe(linha.size()), linha);
    for (size_t i = 0; i < c.passos.size(); ++i) {
      // Checked before every step, so a group that passed too early, for instance on the XOFF
      // alone, is caught. In the late case the empty middle step must leave it running.
      EXPECT_EQ(g.Estado(), CMDUPS_EXEC) << "before step " << i;
      if (!c.passos[i].empty()) {
        ASSERT_TRUE(peer.Envia(c.passos[i]));
      }
      EXPECT_EQ(master->Exec(), i + 1 < c.passos.size() ? UPSMASTER_EXECUTANDO : UPSMASTER_IDLE);
    }
    EXPECT_EQ(g.Estado(), CMDUPS_PASSOU);
    EXPECT_FALSE(master->Contem(&g));
    // Index 1 is the reply to the second command, the wait for XON.
    ASSERT_NE(g.PegaResposta(1), nullptr);
    EXPECT_EQ(g.PegaResposta(1)->PegaTipoResposta(), EST_XON_OK);
  }
}

// Groups queued while the port is closed run once it opens.
TEST_F(UpsMasterTest, GroupsQueuedBeforeConnectRunAfterIt) {
  auto g = Grupo("consulta");
  // The fixture has already connected, so the port is closed first. Exec must not be called before
  // reconnecting: with the port closed it fails the queued groups.
  master->Disconnect();
  master->Add(g.get());
  ASSERT_EQ(master->Connect(), UPSMASTER_IDLE);
  EXPECT_TRUE(master->Contem(g.get()));
  master->Exec();
  master->Exec();
  EXPECT_EQ(peer.Recebe(9), kFrame);
  ASSERT_TRUE(peer.Envia(kRespostaS));
  EXPECT_EQ(master->Exec(), UPSMASTER_IDLE);
  EXPECT_EQ(g->Estado(), CMDUPS_PASSOU);
}

TEST_F(UpsMasterTest, EmptyQueueReadsAndDropsOneBytePerCall) {
  ASSERT_TRUE(peer.Envia({0x41, 0x42}));
  // With no group to feed, a call takes a single byte, unlike a running group's step. Two bytes
  // therefore need two calls, and a third with nothing waiting is still idle.
  EXPECT_EQ(master->Exec(), UPSMASTER_IDLE);
  EXPECT_EQ(peer.Pendentes(), 1);
  EXPECT_EQ(master->Exec(), UPSMASTER_IDLE);
  EXPECT_EQ(peer.Pendentes(), 0);
  EXPECT_EQ(master->Exec(), UPSMASTER_IDLE);
  EXPECT_EQ(master->TituloEtapa(), "IDLE");
}

TEST_F(UpsMasterTest, EmptyGroupLeavesTheQueueAtItsFirstStep) {
  GrupoComandoUPS vazio(SLOT_DUT, "vazio");
  auto g = Grupo("consulta");
  master->Add(&vazio);
  master->Add(g.get());
  ASSERT_TRUE(peer.Envia({0x41}));
  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);
  EXPECT_EQ(master->TituloEtapa(), "vazio");
  // An empty group is dropped without reading or sending, so 0x41 stays pending. The group behind
  // it sends only on the following call.
  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);
  EXPECT_FALSE(master->Contem(&vazio));
  EXPECT_EQ(peer.Pendentes(), 1);  // left for the next group
  EXPECT_EQ(Envios(), 0);
  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);
  EXPECT_EQ(Envios(), 1);
  master->Retira(g.get());

  master->Add(&vazio);
  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);
  // With nothing behind it, the call that drops the empty group also finds the queue empty and
  // returns to idle.
  EXPECT_EQ(master->Exec(), UPSMASTER_IDLE);
  EXPECT_FALSE(master->Contem(&vazio));
}

TEST_F(UpsMasterTest, RetiraTakesAGroupOutWithoutFailingIt) {
  auto g1 = Grupo("primeiro");
  auto g2 = Grupo("segundo");
  master->Add(g1.get());
  master->Add(g2.get());
  EXPECT_EQ(master->Retira(g2.get()), 0);
  EXPECT_FALSE(master->Contem(g2.get()));
  // -1 tells the caller that the group was not in the queue.
  EXPECT_EQ(master->Retira(g2.get()), -1);
  master->Exec();
  master->Exec();  // g1 sends
  EXPECT_EQ(master->Retira(g1.get()), 0);
  // Removal does not touch the group, so one taken out halfway keeps saying it is executing.
  EXPECT_EQ(g1->Estado(), CMDUPS_EXEC);  // not failed
  // The queue is empty, so the executor is idle again: this call reads a byte
  // and finds nothing to run.
  EXPECT_EQ(master->Exec(), UPSMASTER_IDLE);
  EXPECT_EQ(master->TituloEtapa(), "IDLE");
  EXPECT_EQ(Envios(), 1);
}

TEST_F(UpsMasterTest, RetiraOfTheRunningGroupLetsTheNextOneRun) {
  auto g1 = Grupo("primeiro");
  auto g2 = Grupo("segundo");
  master->Add(g1.get());
  master->Add(g2.get());
  master->Exec();
  master->Exec();  // g1 sends
  EXPECT_EQ(master->Retira(g1.get()), 0);
  // A group is still queued, so the master remains in execution and g2 sends at once, without
  // another call just to enter it.
  EXPECT_EQ(master->Exec(), UPSMASTER_EXECUTANDO);
  EXPECT_EQ(g2->Estado(), CMDUPS_EXEC);
  EXPECT_EQ(Envios(), 2);
  master->Retira(g2.get());
}

TEST_F(UpsMasterTest, DisconnectDropsQueuedGroupsAsTheyAre) {
  auto g = Grupo("consulta");
  master->Add(g.get());
  master->Exec();
  master->Exec();
  EXPECT_EQ(master->Disconnect(), UPSMASTER_DESCONECTADO);
  EXPECT_FALSE(master->Connected());
  EXPECT_FALSE(master->Contem(g.get()));
  EXPECT_EQ(g->Estado(), CMDUPS_EXEC);
  // Disconnecting again gives the same answer but logs nothing, hence the single line counted
  // below.
  EXPECT_EQ(master->Disconnect(), UPSMASTER_DESCONECTADO);
  EXPECT_EQ(zqxtest::ContaLinhas(log, " desconectada"), 1);
  EXPECT_EQ(master->Exec(), UPSMASTER_DESCONECTADO);
}

TEST_F(UpsMasterTest, DestructionLogsInOrder) {
  master.reset();
  const std::vector<std::string> linhas = log.Linhas();
  // The iterator arithmetic below needs at least four lines; earlier ones come from connecting.
  ASSERT_GE(linhas.size(), 4u);
  const std::vector<std::string> ultimas(linhas.end() - 4, linhas.end());
  const std::string& porta = peer.Porta();
  EXPECT_EQ(ultimas, (std::vector<std::string>{
                         "[UpsMaster::~UpsMaster]Destruindo UpsMaster da porta " + porta,
                         "[Serial::Desconecta]Desconectando " + porta,
                         "[UpsMaster::UpsMaster]Porta " + porta + " desconectada",
                         "[Serial::~Serial]Destruido objeto Serial",
                     }));
}

// Not a fixture test, since SetUp insists on a port that opens. The log is therefore created here,
// before the master.
TEST(UpsMasterSemPorta, FailsEveryGroupAddedOnTheNextCall) {
  zqxtest::LogCapturado log("upsmaster_semporta_log.txt");
  UpsMaster master("/dev/zqx-porta-que-nao-existe", 2400);
  EXPECT_EQ(master.Connect(), UPSMASTER_DESCONECTADO);
  EXPECT_EQ(zqxtest::ContaLinhas(
                log, "[UpsMaster::UpsMaster]Falha ao abrir porta /dev/zqx-porta-que-nao-existe"),
            1);
  auto g1 = Grupo("primeiro");
  auto g2 = Grupo("segundo");
  GrupoComandoUPS vazio(SLOT_DUT, "vazio");
  master.Add(g1.get());
  master.Add(&vazio);
  master.Add(g2.get());
  // A single call clears the whole queue. The empty group has no command that could fail, so below
  // it is only checked for having left.
  EXPECT_EQ(master.Exec(), UPSMASTER_DESCONECTADO);
  for (const GrupoComandoUPS* g : {g1.get(), g2.get()}) {
    EXPECT_EQ(g->Estado(), CMDUPS_FALHOU) << g->PegaComentario();
    EXPECT_EQ(g->PegaPosicaoFalha(), 0) << g->PegaComentario();
    EXPECT_FALSE(master.Contem(g)) << g->PegaComentario();
  }
  EXPECT_FALSE(master.Contem(&vazio));
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[Serial::Write]"), 0);
}

TEST(UpsMasterSemLog, RunsWithoutALog) {
  // The test means nothing if a log is still installed, so that is checked first.
  ASSERT_EQ(LogMaster, nullptr);
  zqxtest::PtyPeer peer;
  ASSERT_TRUE(peer.Aberto());
  auto g = Grupo("consulta");
  {
    // The inner scope destroys the master while there is still no log, so its closing messages are
    // covered too. The group is declared outside to be examined afterwards.
    UpsMaster master(peer.Porta(), 2400);
    ASSERT_EQ(master.Connect(), UPSMASTER_IDLE);
    master.Add(g.get());
    master.Exec();
    master.Exec();
    EXPECT_EQ(peer.Recebe(9), kFrame);
    ASSERT_TRUE(peer.Envia(kRespostaS));
    EXPECT_EQ(master.Exec(), UPSMASTER_IDLE);
  }
  EXPECT_EQ(g->Estado(), CMDUPS_PASSOU);
}

}  // namespace

namespace {

// A failed group is logged with the command that failed and why, before the
// queue's own "Todos comandos Executados" line; a group that passes is not.
TEST_F(UpsMasterTest, FailedGroupLoggedWithItsReason) {
  // An empty motivo marks the case that passes; every expectation below is derived from it.
  const struct {
    const char* nome;
    Bytes resposta;       // what the device sends back; empty: nothing
    int posicaoCondicao;  // a condition on this byte being 9; -1: none
    std::string motivo;
  } casos[] = {
      {"sem resposta", {}, -1, "sem resposta: esperava a resposta 129"},
      // A length byte outside 10 to 60: a malformed ZQX frame.
      {"resposta errada", {0xFF, 0x05}, -1, "esperava a resposta 129, recebeu 65"},
      {"condicao", kRespostaS, 3,
       "a resposta 129 chegou, mas a condição \"limiar\" não se cumpriu: o byte 3 é 1, não 9"},
      {"passa", kRespostaS, -1, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto g = std::make_unique<GrupoComandoUPS>(SLOT_JIGA_CARGA, c.nome);
    // Three quiet steps and no resend let the silent case fail quickly. The command and its
    // condition are handed over as raw pointers, and the test does not delete them.
    auto* cmd = new ComandoUPS(kFrame.data(), 9, EST_ZQXRESP_OK, 3, 0, c.nome);
    if (c.posicaoCondicao >= 0) {
      // The reply carries 1 at byte 3 and the condition wants 9, so the command fails although the
      // right reply arrived.
      cmd->AddCondicao(new CondicaoUPS(c.posicaoCondicao, static_cast<unsigned char>(9),
                                       "limiar", EST_ZQXRESP_OK));
    }
    g->AddComando(cmd);
    // The log accumulates over the cases, so the check at the end of each is for one line more
    // than this.
    const int antes = zqxtest::ContaLinhas(log, "[UpsMaster::Exec]Todos comandos Executados " +
                                                    peer.Porta());
    master->Add(g.get());
    master->Exec();
    master->Exec();  // sends
    if (!c.resposta.empty()) {
      ASSERT_TRUE(peer.Envia(c.resposta));
    }
    // The silent case needs three calls after the send. The limit of ten turns a group that never
    // leaves into a failed check instead of an endless loop.
    for (int i = 0; i < 10 && master->Contem(g.get()); ++i) master->Exec();
    ASSERT_FALSE(master->Contem(g.get()));
    EXPECT_EQ(g->Estado(), c.motivo.empty() ? CMDUPS_PASSOU : CMDUPS_FALHOU);
    EXPECT_EQ(g->MotivoFalha().utf8_string(), c.motivo);
    const std::string falha = "[UpsMaster::Exec]Grupo falhou no comando 1 de 1: ";
    EXPECT_EQ(zqxtest::ContaLinhas(log, falha + c.motivo + " " + peer.Porta()),
              c.motivo.empty() ? 0 : 1);
    const std::vector<std::string> linhas = log.Linhas();
    ASSERT_GE(linhas.size(), 2u);
    EXPECT_NE(linhas.back().find("Todos comandos Executados"), std::string::npos);
    // The line before the last is the group's failure exactly when one is expected, which fixes
    // the order of the two messages.
    EXPECT_EQ(linhas[linhas.size() - 2].find("Grupo falhou") != std::string::npos,
              !c.motivo.empty());
    EXPECT_EQ(zqxtest::ContaLinhas(log, "[UpsMaster::Exec]Todos comandos Executados " +
                                            peer.Porta()),
              antes + 1);
  }
  // Three of the four cases fail, each logged once.
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Grupo falhou"), 3);
}

}  // namespace
