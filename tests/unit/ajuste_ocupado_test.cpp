// A setting asked while another setting (or a caller's group) is on its way
// to the device, through the link controller stepped as zqx's session steps
// it, against the simulated device behind an FTDI adapter's 16 ms latency:
// refused before anything is built, whether asked at once or once the
// device has taken the first frame and its answer is on the way; the device
// gets the first group's frames once and nothing of the refused one; the
// refused setting goes out, once, when asked again after the answer.
#include "ControladorEnlace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GrupoComandoUPS.h"
#include "GruposMonitor.h"
#include "Sessao.h"
#include "Simulador.h"
#include "hex_bytes.h"
#include "log_conta.h"

namespace {

using C = ControladorEnlace;

const char* const kSerieNova = "ZQX0000000000009";
// The first group's frames as the device takes them.
const char* const kSubtensao100 = "FF 09 53 00 02 64 00 C2 FE";
const char* const kConsulta = "FF 09 53 83 00 00 00 DF FE";
const char* const kPausa = "5E";

std::string Utf8(const wxString& s) { return s.utf8_string(); }

std::vector<std::string> Recebidos(const zqxsim::Simulador& sim) {
  std::vector<std::string> r;
  for (const zqxsim::Quadro& q : sim.Quadros()) r.push_back(zqxtest::TextoHex(q.bytes));
  return r;
}

// Steps the controller every 5 ms until the device has taken `quadros`
// frames (its answer to the last is then on the way); false if it never does.
bool AteODispositivoReceber(C& enlace, const zqxsim::Simulador& sim, size_t quadros) {
  for (int i = 0; i < 400; ++i) {
    if (sim.Quadros().size() >= quadros) return true;
    enlace.Passo();
    std::this_thread::sleep_for(std::chrono::milliseconds(Sessao::PERIODO_MS));
  }
  return false;
}

TEST(AjusteOcupado, OutroAjusteEmCursoRecusaSemEnviarNada) {
  zqxtest::LogCapturado log("ajuste_ocupado_log.txt");
  const struct {
    const char* nome;
    // Starts the group the second setting meets.
    std::function<C::Efeito(C&)> primeiro;
    std::vector<std::string> quadros;
    // The refusal after "NÚMERO DE SÉRIE... não foi enviado: ".
    std::string motivo;
  } casos[] = {
      {"a setting",
       [](C& e) { return e.EnviaAjuste(AcoesAjuste::SUBTENSAO_120, 100).efeito; },
       {kSubtensao100, kPausa},
       "SUBTENSÃO EM 120V = 100 ainda aguarda a resposta do dispositivo; tente de novo depois "
       "dela."},
      {"a caller's group",
       [](C& e) {
         return e.Executa(std::unique_ptr<GrupoComandoUPS>(GruposMonitor::Consulta()));
       },
       {kConsulta, kPausa},
       "aguarde o fim da comunicação em andamento e tente de novo."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    zqxsim::Configuracao cfg;
    cfg.ruido = 0;
    cfg.latenciaUsbMs = 16;
    zqxsim::Simulador sim(cfg);
    ASSERT_EQ(sim.Inicia(), zqxsim::Simulador::kOk);
    Sessao sessao(sim.Porta());
    std::ostringstream erro;
    ASSERT_TRUE(sessao.Abre(erro)) << erro.str();
    C& enlace = sessao.Enlace();
    enlace.Consulta();
    const std::optional<Sessao::Efeito> consulta = sessao.Espera(false);
    ASSERT_TRUE(consulta && consulta->passou && consulta->registro);
    const std::string serie = consulta->registro->NumeroSerie();
    sim.LimpaQuadros();

    EXPECT_EQ(Utf8(caso.primeiro(enlace).status), "Comunicando...");
    const std::string recusa = std::string("SERIAL = ") + kSerieNova + " não foi enviado: " +
                               caso.motivo;
    // Asked at once, and again once the device holds the first frame and
    // its answer is on the way.
    for (int vez = 0; vez < 2; ++vez) {
      SCOPED_TRACE(vez == 0 ? "queued" : "answer on the way");
      if (vez == 1) {
        ASSERT_TRUE(AteODispositivoReceber(enlace, sim, 1));
      }
      const C::Envio envio = enlace.EnviaAjuste(AcoesAjuste::NUMERO_SERIE, wxString(kSerieNova));
      EXPECT_EQ(envio.resultado, C::ENVIO_OCUPADO);
      EXPECT_EQ(Utf8(envio.recusa), recusa);
      EXPECT_EQ(envio.efeito.botoes, C::BOTOES_MANTIDOS);
      EXPECT_TRUE(envio.efeito.status.empty());
    }
    EXPECT_EQ(zqxtest::ContaLinhas(log, "[ControladorEnlace::EnviaAjuste]" + recusa), 2);
    const std::optional<Sessao::Efeito> primeiro = sessao.Espera(false);
    ASSERT_TRUE(primeiro && primeiro->terminou);
    EXPECT_TRUE(primeiro->passou) << "the first group is answered as its own";
    // The line quiet for a moment: nothing else may follow.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Recebidos(sim), caso.quadros);

    // Asked again now, it goes out once and the device takes it.
    sim.LimpaQuadros();
    const C::Envio envio = enlace.EnviaAjuste(AcoesAjuste::NUMERO_SERIE, wxString(kSerieNova));
    EXPECT_EQ(envio.resultado, C::ENVIO_FEITO);
    const std::optional<Sessao::Efeito> serial = sessao.Espera(false);
    ASSERT_TRUE(serial && serial->passou && serial->registro);
    EXPECT_NE(serie, kSerieNova);
    EXPECT_STREQ(serial->registro->NumeroSerie(), kSerieNova);
    EXPECT_EQ(Recebidos(sim).size(), 1u) << "the serial number's frame, once";
  }
}

}  // namespace
