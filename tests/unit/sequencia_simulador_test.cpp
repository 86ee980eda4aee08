// The whole firmware update through the link controller and its
// SequenciaAtualizacao on the real executor and port, stepped every 5 ms as
// the window's timer and zqx step it (zqx's Sessao), against
// the simulated device on a pseudo-terminal: every pairing of the device's XON
// delay (its flash write, down to none) with a USB-serial adapter's latency
// (none, 1 ms, and an FTDI chip's 16 ms), each ending with the image in the
// device's flash byte for byte.
#include "SequenciaAtualizacao.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AtualizacaoFirmware.h"
#include "Bootloader.h"
#include "ControladorEnlace.h"
#include "Sessao.h"
#include "Simulador.h"
#include "log_capture.h"
#include "pacote_simulado.h"

namespace {

using S = SequenciaAtualizacao;

constexpr int kBytes = 2048;
constexpr int kBytesPorLinha = 32;
// S0, the S3 records, S7.
constexpr int kLinhas = kBytes / kBytesPorLinha + 2;

std::vector<uint8_t> Dados() { return zqxtest::BytesAleatorios(kBytes, 24); }

// The image of Dados() for model 5, hardware 2 (the simulated device's),
// built into the package "pacote.zqx".
bool CriaPacote() { return zqxtest::CriaPacoteSimulado(Dados(), "imagem.srec", "pacote.zqx", 15); }

// Connects, reads the device's identity, loads the package and runs the
// update from the enable request to the status record after the last line,
// each group to its end; returns the step that ended it.
Sessao::Efeito Atualiza(Sessao& sessao) {
  std::ostringstream erro;
  EXPECT_TRUE(sessao.Abre(erro)) << erro.str();
  ControladorEnlace& enlace = sessao.Enlace();
  wxString recusa;
  EXPECT_EQ(enlace.CarregaPacote("pacote.zqx", &recusa), AtualizacaoFirmware::PACOTE_OK)
      << recusa.utf8_string();
  enlace.Consulta();
  const std::optional<Sessao::Efeito> consulta = sessao.Espera(false);
  EXPECT_TRUE(consulta && consulta->passou) << "the device's identity";
  Sessao::Efeito efeito = enlace.IniciaAtualizacao(S::ENTRADA_HABILITA);
  while (enlace.AtualizandoFirmware()) {
    if (!efeito.confirma.empty()) enlace.Confirma();
    efeito = std::move(*sessao.Espera(false));
  }
  return efeito;
}

TEST(SequenciaSimulador, CadaAtrasoDeXonECadaLatenciaGravamAImagem) {
  zqxtest::LogCapturado log("sequencia_simulador_log.txt");
  ASSERT_TRUE(CriaPacote());
  for (int xon : {0, 1, 5, 30}) {
    for (int latencia : {0, 1, 16}) {
      SCOPED_TRACE("XON " + std::to_string(xon) + " ms, adapter " + std::to_string(latencia) +
                   " ms");
      zqxsim::Configuracao cfg;
      cfg.ruido = 0;
      cfg.atrasoCabecalhoMs = 20;
      cfg.atrasoXonMs = xon;
      cfg.latenciaUsbMs = latencia;
      zqxsim::Simulador sim(cfg);
      ASSERT_EQ(sim.Inicia(), zqxsim::Simulador::kOk);
      Sessao sessao(sim.Porta());
      const Sessao::Efeito fim = Atualiza(sessao);
      EXPECT_EQ(fim.fimAtualizacao, S::ACAO_CONCLUIDA) << fim.mensagem.utf8_string();
      const std::vector<uint8_t> flash = sim.Flash();
      EXPECT_TRUE(flash == Dados()) << "the flash (" << flash.size()
                                    << " bytes) is not the image (" << kBytes << " bytes)";
      EXPECT_EQ(sim.Ajustes().firmware, 15);
      int registros = 0;
      for (const zqxsim::Quadro& q : sim.Quadros()) {
        registros += q.tipo == zqxsim::TipoQuadro::SREC ? 1 : 0;
      }
      EXPECT_EQ(registros, kLinhas) << "every line once";
    }
  }
}

}  // namespace
