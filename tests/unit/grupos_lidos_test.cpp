// What a finished group of the window is read as: the query's first reply as
// the device status record, the poll's three replies as the input, output and
// alarm records in that order. The test plays the device on a pseudo-terminal,
// one executor step at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CatalogoZQX.h"
#include "EstadoDispositivo.h"
#include "GruposMonitor.h"
#include "ProtocoloUPS.h"
#include "UpsMaster.h"
#include "ComandoUPS.h"
#include "GrupoComandoUPS.h"
#include "pty_peer.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Length of a SEC request.
constexpr size_t kPedidoSec = 8;

// The executor on a pseudo-terminal, the test answering each request of a
// group as the device would.
class Enlace {
 public:
  Enlace() : master(peer.Porta(), 2400) { EXPECT_EQ(master.Connect(), UPSMASTER_IDLE); }

  // Runs `grupo`, answering its requests of `tamanho` bytes each with
  // `respostas` in order, until it has finished.
  void Executa(GrupoComandoUPS& grupo, size_t tamanho, const std::vector<Bytes>& respostas) {
    master.Add(&grupo);
    for (const Bytes& resposta : respostas) {
      Bytes pedido;
      for (int i = 0; i < 100 && pedido.size() < tamanho; ++i) {
        master.Exec();
        const Bytes lidos = peer.Recebe(tamanho - pedido.size(), 5);
        pedido.insert(pedido.end(), lidos.begin(), lidos.end());
      }
      ASSERT_EQ(pedido.size(), tamanho);
      ASSERT_TRUE(peer.Envia(resposta));
    }
    for (int i = 0; i < 2000 && master.Contem(&grupo); ++i) master.Exec();
    ASSERT_FALSE(master.Contem(&grupo));
  }

  zqxtest::PtyPeer peer;
  UpsMaster master;
};

// A SEC data reply: "^D", three digits of length, the data text.
Bytes Sec(const std::string& dados) {
  char cabecalho[8];
  std::snprintf(cabecalho, sizeof cabecalho, "^D%03zu", dados.size());
  const std::string quadro = cabecalho + dados;
  return Bytes(quadro.begin(), quadro.end());
}

TEST(GruposLidos, ConsultaLidaComoRegistroDeStatus) {
  Enlace enlace;
  zqxsim::EstadoDispositivo dispositivo;
  dispositivo.modelo = 5;
  dispositivo.hardware = 2;
  const std::vector<uint8_t> registro = dispositivo.RegistroStatus(0x10);
  const std::unique_ptr<GrupoComandoUPS> consulta(GruposMonitor::Consulta());
  EXPECT_EQ(GruposMonitor::RegistroLido(*consulta).Modelo(), 0) << "not run: a record of zeros";
  enlace.Executa(*consulta, CatalogoZQX::TAM_AJUSTE, {Bytes(registro.begin(), registro.end())});
  ASSERT_EQ(consulta->Estado(), CMDUPS_PASSOU);
  const RegistroStatus lido = GruposMonitor::RegistroLido(*consulta);
  EXPECT_EQ(lido.Modelo(), 5);
  EXPECT_EQ(lido.VersaoHardware(), 2);
  EXPECT_TRUE(lido.BootloaderHabilitado());
}

TEST(GruposLidos, MedicaoLidaNaOrdemEntradaSaidaAlarme) {
  Enlace enlace;
  const std::unique_ptr<GrupoComandoUPS> medicao(GruposMonitor::Medicao());
  enlace.Executa(*medicao, kPedidoSec,
                 {Sec("1,1,600,2200,2,1,590,1270"), Sec("1,1,600,2200,25,500,40"),
                  Sec("0,0,0,1,0,30,0,0")});
  ASSERT_EQ(medicao->Estado(), CMDUPS_PASSOU);
  const Medicoes lidas = GruposMonitor::MedicoesLidas(*medicao);
  EXPECT_EQ(lidas.V1(), 2200);
  EXPECT_EQ(lidas.F2(), 590);
  EXPECT_EQ(lidas.Vs(), 2200);
  EXPECT_EQ(lidas.P(), 500);
  EXPECT_TRUE(lidas.Curto());
}

}  // namespace
