// GrupoComandoUPS: forwarding to its chain, the empty group, and the list that
// never owns its groups.
#include <gtest/gtest.h>

#include "ProtocoloUPS.h"
#include "ComandoUPS.h"
#include "GrupoComandoUPS.h"
#include "log_capture.h"
#include "pty_peer.h"
#include "RespostaUPS.h"
#include "Serial.h"

namespace {

// Byte 1 is the frame's length, 9, and the byte before the closing 0xFE is the low byte of the sum
// of bytes 1 to 6: 09+53+00+02+64+00 = C2.
const unsigned char kFrame[] = {0xFF, 0x09, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC2, 0xFE};
const unsigned char kPausa = 0x5E;

TEST(GrupoVazio, AnswersForItselfWithoutCommands) {
  GrupoComandoUPS g(SLOT_JIGA_FONTE, "grupo vazio");
  Serial serial(nullptr);  // never opened: an empty group must not touch it
  EXPECT_EQ(g.Exec(&serial, -1), -1);
  EXPECT_EQ(g.Estado(), -1);
  // With no command to mark as failed, Falha changes nothing: the state stays -1 and there is no
  // failure position.
  g.Falha();
  EXPECT_EQ(g.Estado(), -1);
  EXPECT_EQ(g.TituloEtapa(), "grupo vazio");
  // An empty group hands the number it is given straight back, where the two-command chain below
  // turns 0 into step 1 of 2.
  EXPECT_EQ(g.EtapaAtual(5), 5);
  EXPECT_EQ(g.TotalEtapas(5), 5);
  EXPECT_EQ(g.PegaResposta(0), nullptr);
  EXPECT_EQ(g.PegaPosicaoFalha(), -1);
  EXPECT_EQ(g.PegaTestSlot(), SLOT_JIGA_FONTE);
  EXPECT_EQ(g.PegaRaiz(), nullptr);
}

TEST(Grupo, ForwardsToItsChainInOrder) {
  zqxtest::PtyPeer peer;
  ASSERT_TRUE(peer.Aberto());
  zqxtest::LogCapturado log("grupo_log.txt");
  Serial serial(LogMaster);
  ASSERT_EQ(serial.Conecta(peer.Porta().c_str(), 2400), 0);

  GrupoComandoUPS g(SLOT_JIGA_CARGA, "ajuste");
  g.AddComando(kFrame, 9, EST_ZQXRESP_OK, 2, 0, "subtensão");
  g.AddComando(new ComandoUPS(&kPausa, 1, EST_TIMEOUT, 3, 0, "pausa"));
  EXPECT_EQ(g.TotalEtapas(0), 2);
  EXPECT_EQ(g.EtapaAtual(0), 1);
  EXPECT_EQ(g.TituloEtapa(), "subtensão");
  EXPECT_EQ(g.Estado(), CMDUPS_IDLE);

  // -1 stands for "no byte arrived"; this first call sends the frame.
  EXPECT_EQ(g.Exec(&serial, -1), CMDUPS_EXEC);
  EXPECT_EQ(peer.Recebe(9), std::vector<unsigned char>(kFrame, kFrame + 9));
  // Ten bytes, as 0x0A says, with the sum 0A+53+1+2+3+4+5 = 6C; the last one completes the answer
  // and moves the chain to the pause.
  const unsigned char resposta[] = {0xFF, 0x0A, 0x53, 1, 2, 3, 4, 5, 0x6C, 0xFE};
  for (unsigned char b : resposta) g.Exec(&serial, b);
  EXPECT_EQ(g.EtapaAtual(0), 2);
  EXPECT_EQ(g.TituloEtapa(), "pausa");
  ASSERT_NE(g.PegaResposta(0), nullptr);
  EXPECT_EQ(g.PegaResposta(0)->PegaTamanho(), 10);
  EXPECT_EQ(g.PegaResposta(1), nullptr);

  g.Exec(&serial, -1);  // the pause sends 0x5E
  g.Falha();
  EXPECT_EQ(g.Estado(), CMDUPS_FALHOU);
  // Failure positions count from 0 and EtapaAtual from 1, so the pause is 1 here and 2 above.
  EXPECT_EQ(g.PegaPosicaoFalha(), 1);
  EXPECT_EQ(peer.Recebe(1), std::vector<unsigned char>{kPausa});
}

TEST(GrupoLista, NeverDeletesItsGroups) {
  GrupoComandoUPS* g = new GrupoComandoUPS(SLOT_DUT, "");
  g->AddComando(kFrame, 9, EST_ZQXRESP_OK, 200, 3, "");
  GrupoComandoUPSList* lista = new GrupoComandoUPSList();
  // Appended twice, so an entry is still there for Clear after DeleteObject; the later Append
  // gives the list's destructor one too.
  lista->Append(g);
  lista->Append(g);
  lista->DeleteObject(g);
  lista->Clear();
  lista->Append(g);
  delete lista;
  // Still alive: AddressSanitizer would stop a use after free here.
  EXPECT_EQ(g->TotalEtapas(0), 1);
  delete g;
}

}  // namespace
