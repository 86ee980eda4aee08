// The command groups the window builds around the device's frames: each
// command's frame, the reply it waits for, its time-out (executor steps of
// 5 ms) and its resends. A wrong number here makes the window give up too
// soon, wait too long or repeat a setting.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CatalogoZQX.h"
#include "GruposMonitor.h"
#include "ProtocoloUPS.h"
#include "ComandoUPS.h"
#include "GrupoComandoUPS.h"

namespace {

// One expected command of a group. `resposta` is the state that ends the wait; `timeout` counts
// executor steps, so 200 is one second and 20 is 100 ms.
struct Comando {
  std::string bytes;  // hex
  int resposta, timeout, retries;
};

// Two upper-case digits a byte with one space between and none in front, so the result compares
// directly with the literals below. `par` just holds the longest piece: a space, two digits and
// the terminator.
std::string Hex(const ComandoUPS* c) {
  std::string texto;
  char par[4];
  for (int i = 0; i < c->PegaTamanho(); ++i) {
    std::snprintf(par, sizeof par, i == 0 ? "%02X" : " %02X", c->PegaPacote()[i]);
    texto += par;
  }
  return texto;
}

TEST(GruposMonitor, ComandosDeCadaGrupoComTempoEReenvios) {
  // The same nine bytes as `kReset`, here as the input given to `Registro` and there as the frame
  // expected back; change both together.
  const unsigned char reset[] = {0xFF, 0x09, 0x53, 0x00, 0x00, 0x00, 0x0C, 0x68, 0xFE};
  const char* const kConsulta = "FF 09 53 83 00 00 00 DF FE";
  const char* const kReset = "FF 09 53 00 00 00 0C 68 FE";
  const struct {
    const char* nome;
    // The table takes ownership of each group, which the builders hand over as a raw pointer. That
    // makes a row impossible to copy, hence the reference in the loop.
    std::unique_ptr<GrupoComandoUPS> grupo;
    // In list order. A pause is a command too: the single byte 5E, expected to end in EST_TIMEOUT
    // after 20 steps.
    std::vector<Comando> comandos;
  } casos[] = {
      {"the query and its pause", std::unique_ptr<GrupoComandoUPS>(GruposMonitor::Consulta()),
       {{kConsulta, EST_ZQXRESP_OK, 200, 3}, {"5E", EST_TIMEOUT, 20, 3}}},
      {"the measurement poll", std::unique_ptr<GrupoComandoUPS>(GruposMonitor::Medicao()),
       {{"5E 50 30 30 33 53 54 32", EST_SECDATA_OK, 200, 1},
        {"5E 50 30 30 33 53 54 33", EST_SECDATA_OK, 200, 1},
        {"5E 50 30 30 33 53 54 35", EST_SECDATA_OK, 200, 1}}},
      {"a setting with one resend and the pause",
       std::unique_ptr<GrupoComandoUPS>(GruposMonitor::Registro(reset, 9, 1, true)),
       {{kReset, EST_ZQXRESP_OK, 200, 1}, {"5E", EST_TIMEOUT, 20, 1}}},
      {"a setting without the pause",
       std::unique_ptr<GrupoComandoUPS>(GruposMonitor::Registro(reset, 9, 3, false)),
       {{kReset, EST_ZQXRESP_OK, 200, 3}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(c.grupo->PegaTestSlot(), SLOT_JIGA_CARGA);
    size_t i = 0;
    for (const ComandoUPS* cmd = c.grupo->PegaRaiz(); cmd != nullptr;
         cmd = cmd->PegaProximo(), ++i) {
      // Stops a group with too many commands before `comandos[i]` reads past the end; the count
      // after the loop catches one with too few.
      ASSERT_LT(i, c.comandos.size());
      const Comando& esperado = c.comandos[i];
      EXPECT_EQ(Hex(cmd), esperado.bytes) << "command " << i;
      EXPECT_EQ(cmd->PegaRespostaEsperada(), esperado.resposta) << "command " << i;
      EXPECT_EQ(cmd->PegaTimeout(), esperado.timeout) << "command " << i;
      EXPECT_EQ(cmd->PegaRetries(), esperado.retries) << "command " << i;
    }
    EXPECT_EQ(i, c.comandos.size());
  }
}

}  // namespace
