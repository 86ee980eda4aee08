// The main window's presenter without a window: a recording view, the device
// played on a pseudo-terminal, the presenter stepped as the timers would, so
// every wait runs in milliseconds. What connecting shows, how a threshold
// typed is read and refused, a setting the device leaves unanswered, a
// click during the poll, the serial number box, a setting of the
// technician's during a profile, disconnecting; and, against the simulated
// device, what a failed update offers once the device has said where it is.
#include "PainelMonitor.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AvisosJanela.h"
#include "EstadoDispositivo.h"
#include "Simulador.h"
#include "limiares_recusados.h"
#include "log_conta.h"
#include "medicao_respondida.h"
#include "pacote_simulado.h"
#include "pasta_temporaria.h"
#include "pty_peer.h"

namespace {

using Bytes = std::vector<unsigned char>;
using A = AcoesAjuste;

const Bytes kConsulta = {0xFF, 0x09, 0x53, 0x83, 0x00, 0x00, 0x00, 0xDF, 0xFE};
const Bytes kPedidoST2 = {'^', 'P', '0', '0', '3', 'S', 'T', '2'};
constexpr int kMaximoPassos = 5000;

std::string Utf8(const wxString& s) { return s.utf8_string(); }

// The device's status record: model 5, hardware 2, thresholds 100, 135, 180
// and 245.
Bytes Registro() {
  zqxsim::EstadoDispositivo dispositivo;
  dispositivo.modelo = 5;
  dispositivo.hardware = 2;
  const std::vector<uint8_t> r = dispositivo.RegistroStatus(0);
  return Bytes(r.begin(), r.end());
}

// Records what the presenter asked, one line each ("status Pronto"); answers
// questions with `sim` (after running `aoPerguntar`, when set) and file
// choices with `arquivo`.
class VistaGravada : public VistaMonitor {
 public:
  void MostraStatus(const wxString& t) override { Anota("status " + Utf8(t)); }
  void MostraRegistro(const RegistroStatus& r) override {
    Anota("registro " + std::to_string(r.Limiar(0)));
  }
  void MostraMedicoes(const Medicoes&) override { Anota("medicoes"); }
  void LimpaMedicoes() override { Anota("limpa medicoes"); }
  void LimpaDispositivo() override { Anota("limpa dispositivo"); }
  void MostraAviso(const wxString& t) override { Anota("aviso " + Utf8(t)); }
  void HabilitaBotoes(bool h) override { Anota(h ? "botoes habilitados" : "botoes desabilitados"); }
  void HabilitaLimiares() override { Anota("limiares habilitados"); }
  void FaixaGauge(int f) override { Anota("faixa " + std::to_string(f)); }
  void MostraGauge(int v) override { Anota("gauge " + std::to_string(v)); }
  void MostraConectado(bool c) override { Anota(c ? "conectado" : "desconectado"); }
  void EscolhePorta(const wxString& p) override { Anota("porta " + Utf8(p)); }
  void LePortas() override { Anota("le portas"); }
  void EsvaziaNumeroSerie() override { Anota("serie esvaziada"); }
  void Informa(const wxString& t, const wxString& titulo, Tom) override {
    Anota("informa " + Utf8(titulo) + ": " + Utf8(t));
  }
  bool Pergunta(const wxString& t, const wxString& titulo) override {
    Anota("pergunta " + Utf8(titulo) + ": " + Utf8(t));
    if (aoPerguntar) aoPerguntar();
    return sim;
  }
  wxString EscolheArquivo(Arquivo) override {
    Anota("arquivo");
    return arquivo;
  }
  void MostraHistorico(const wxString& serie, const std::vector<AcaoHistorico>& acoes,
                       const wxString&) override {
    Anota("historico " + Utf8(serie) + " " + std::to_string(acoes.size()));
  }
  void Fecha() override { Anota("fecha"); }
  void Depois(std::function<void()> tarefa) override { tarefa(); }

  // The lines recorded since the last call, and forgets them.
  std::vector<std::string> Toma() {
    std::vector<std::string> tudo;
    tudo.swap(linhas);
    return tudo;
  }
  bool sim = false;
  std::function<void()> aoPerguntar;
  // What a file dialog chooses; empty: cancelled.
  wxString arquivo;

 private:
  void Anota(const std::string& linha) { linhas.push_back(linha); }
  std::vector<std::string> linhas;
};

bool Tem(const std::vector<std::string>& linhas, const std::string& linha) {
  return std::find(linhas.begin(), linhas.end(), linha) != linhas.end();
}

class Painel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer.Aberto());
    ASSERT_FALSE(pasta.Pasta().empty());
    painel = std::make_unique<PainelMonitor>(
        vista, std::make_unique<Historico>(
                   Historico::Resolve((pasta.Pasta() / "historico.sqlite").string()), "zqx-monitor"));
  }
  void TearDown() override { painel.reset(); }

  wxString Porta() const { return wxString::FromUTF8(peer.Porta()); }

  // Steps until the presenter has sent `pedido`, then answers `resposta`.
  void Responde(const Bytes& pedido, const Bytes& resposta) {
    Bytes lidos;
    for (int i = 0; i < kMaximoPassos && lidos.size() < pedido.size(); ++i) {
      painel->Passo();
      const Bytes novos = peer.Recebe(pedido.size() - lidos.size(), 5);
      lidos.insert(lidos.end(), novos.begin(), novos.end());
    }
    ASSERT_EQ(lidos, pedido);
    if (!resposta.empty()) {
      ASSERT_TRUE(peer.Envia(resposta));
    }
  }
  // Steps until the link is idle; what was sent meanwhile is dropped.
  void AteOcioso() {
    for (int i = 0; i < kMaximoPassos && painel->Enlace().Ocupado(); ++i) painel->Passo();
    ASSERT_FALSE(painel->Enlace().Ocupado());
    peer.Recebe(0, 20);
  }
  // Connected, the connection's query answered, the view's record forgotten.
  void Conectado() {
    painel->Conecta(Porta(), PortaSerial());
    ASSERT_TRUE(painel->Conectado());
    ASSERT_NO_FATAL_FAILURE(Responde(kConsulta, Registro()));
    ASSERT_NO_FATAL_FAILURE(AteOcioso());
    vista.Toma();
  }

  zqxtest::LogCapturado log{"painel.txt"};
  zqxtest::PastaTemporaria pasta;
  zqxtest::PtyPeer peer;
  VistaGravada vista;
  std::unique_ptr<PainelMonitor> painel;
};

// "CONECTA": the previous device cleared first, then the link shown
// connected and busy; the record enables the threshold boxes.
TEST_F(Painel, ConectaMostraORegistroEHabilitaOsLimiares) {
  painel->Conecta(Porta(), PortaSerial());
  const std::vector<std::string> inicio = vista.Toma();
  ASSERT_GE(inicio.size(), 3u);
  EXPECT_EQ(inicio.front(), "limpa dispositivo");
  EXPECT_TRUE(Tem(inicio, "conectado"));
  EXPECT_EQ(inicio.back(), "status Comunicando...");
  EXPECT_FALSE(Tem(inicio, "limiares habilitados")) << "no device has answered yet";
  ASSERT_NO_FATAL_FAILURE(Responde(kConsulta, Registro()));
  ASSERT_NO_FATAL_FAILURE(AteOcioso());
  const std::vector<std::string> fim = vista.Toma();
  EXPECT_EQ(fim, (std::vector<std::string>{"status Pronto", "registro 100", "aviso ",
                                           "botoes habilitados", "limiares habilitados"}));
}

// A threshold typed that is no whole number of volts in range: refused in a
// box naming what was typed, logged, nothing sent, the boxes back at the
// device's values. A whole number goes out as typed.
TEST_F(Painel, LimiarDigitadoLidoComoOZqxLe) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  for (const zqxtest::LimiarRecusado& c : zqxtest::LimiaresRecusados()) {
    SCOPED_TRACE(c.digitado);
    painel->Ajusta(A::SUBTENSAO_120, wxString::FromUTF8(c.digitado));
    EXPECT_EQ(vista.Toma(), (std::vector<std::string>{
                                std::string("informa SUBTENSÃO EM 120V: ") + c.recusa,
                                "registro 100"}));
    EXPECT_EQ(zqxtest::ContaLinhas(log, std::string("[MonitorFrm::EnviaAjuste]") + c.recusa), 1);
    EXPECT_FALSE(painel->Enlace().Ocupado());
    painel->Passo();
    EXPECT_TRUE(peer.Recebe(1, 20).empty()) << "something was sent";
  }
  painel->Ajusta(A::SUBTENSAO_120, wxString("95"));
  ASSERT_NO_FATAL_FAILURE(Responde({0xFF, 0x09, 0x53, 0x00, 0x02, 0x5F, 0x00, 0xBD, 0xFE}, {}));
}

// The device says nothing to a setting: the warning line says so, logged,
// and the boxes show what the device last reported.
TEST_F(Painel, AjusteSemRespostaDizENaoMostraODigitado) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  painel->Ajusta(A::SUBTENSAO_120, wxString("90"));
  EXPECT_EQ(vista.Toma(), (std::vector<std::string>{"status Comunicando...", "botoes desabilitados"}));
  ASSERT_NO_FATAL_FAILURE(AteOcioso());
  const std::string aviso =
      "O dispositivo não respondeu a SUBTENSÃO EM 120V = 90: o valor pode não ter sido aceito.";
  EXPECT_EQ(vista.Toma(), (std::vector<std::string>{"status Pronto", "registro 100", "aviso " + aviso,
                                                    "botoes habilitados", "limiares habilitados"}));
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[ControladorEnlace::Passo]" + aviso), 1);
}

// The poll leaves the buttons as they are; a setting clicked while it waits
// for its answer waits for the poll, shows nothing yet, and goes out right
// after the poll's last answer, the readings shown and the buttons disabled.
TEST_F(Painel, AjusteDuranteAMedicaoEsperaASonda) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  painel->Sonda();
  EXPECT_EQ(vista.Toma(), std::vector<std::string>{"status Comunicando..."});
  ASSERT_NO_FATAL_FAILURE(Responde(kPedidoST2, {}));
  painel->Ajusta(A::SUBTENSAO_120, wxString("105"));
  EXPECT_EQ(vista.Toma(), std::vector<std::string>{});
  const std::vector<zqxtest::PedidoSEC> medicao = zqxtest::MedicaoRespondida();
  ASSERT_TRUE(peer.Envia(medicao[0].resposta));
  for (size_t i = 1; i < medicao.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(Responde(medicao[i].pedido, medicao[i].resposta));
  }
  ASSERT_NO_FATAL_FAILURE(Responde({0xFF, 0x09, 0x53, 0x00, 0x02, 0x69, 0x00, 0xC7, 0xFE}, Registro()));
  const std::vector<std::string> vistos = vista.Toma();
  EXPECT_TRUE(Tem(vistos, "medicoes"));
  EXPECT_TRUE(Tem(vistos, "botoes desabilitados"));
  ASSERT_NO_FATAL_FAILURE(AteOcioso());
  EXPECT_TRUE(Tem(vista.Toma(), "registro 100"));
}

// Enter in the serial box: an entry that makes no serial number stays, with
// a box that says why; one sent empties the box.
TEST_F(Painel, NumeroSerieRecusadoFicaParaSerCorrigido) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  painel->NumeroSerie("ABC");
  const std::vector<std::string> recusa = vista.Toma();
  ASSERT_EQ(recusa.size(), 1u);
  EXPECT_EQ(recusa[0].rfind("informa Número de série: ", 0), 0u) << recusa[0];
  painel->NumeroSerie("ABCDEFGHIJKLMN");
  EXPECT_TRUE(Tem(vista.Toma(), "serie esvaziada"));
}

// While a profile is being applied, the technician's own settings are
// refused on the warning line, logged, the serial box keeping its entry:
// the profile's next setting would take their place. Only the profile's
// frame goes out.
TEST_F(Painel, AjusteDoTecnicoDuranteOPerfilRecusado) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  std::ofstream("dois.zqxperfil") << "<zqxperfil versao=\"1\">\n"
                                     " <ajuste nome=\"subtensao-120\" valor=\"95\"/>\n"
                                     " <ajuste nome=\"sobretensao-120\" valor=\"140\"/>\n"
                                     "</zqxperfil>\n";
  vista.arquivo = "dois.zqxperfil";
  vista.sim = true;
  painel->CarregaPerfil();
  ASSERT_TRUE(Tem(vista.Toma(), "status Comunicando...")) << "the profile's first setting";
  painel->NumeroSerie("ZQX0000000000009");
  painel->Ajusta(A::RESET, A::Valor());
  const std::string motivo =
      " não foi enviado: um perfil de ajustes está sendo aplicado; tente de novo depois do seu "
      "resumo.";
  EXPECT_EQ(vista.Toma(),
            (std::vector<std::string>{"aviso SERIAL" + motivo, "aviso RESET" + motivo}));
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[MonitorFrm::EnviaAjuste]SERIAL" + motivo), 1);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[MonitorFrm::EnviaAjuste]RESET" + motivo), 1);
  ASSERT_NO_FATAL_FAILURE(Responde({0xFF, 0x09, 0x53, 0x00, 0x02, 0x5F, 0x00, 0xBD, 0xFE}, {}));
}

// "DESCONECTA": the buttons disabled, nothing of the device left, the port
// choice back; the history then asks for a device.
TEST_F(Painel, DesconectaEsqueceOAparelho) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  painel->AlternaConexao(Porta(), PortaSerial());
  EXPECT_EQ(vista.Toma(), (std::vector<std::string>{"aviso ", "botoes desabilitados",
                                                    "limpa dispositivo", "desconectado"}));
  EXPECT_FALSE(painel->Conectado());
  painel->MostraHistorico();
  const std::vector<std::string> historico = vista.Toma();
  ASSERT_EQ(historico.size(), 1u);
  EXPECT_EQ(historico[0].rfind("informa Histórico: Conecte o Nobreak", 0), 0u) << historico[0];
}

// What needs a device says so in a box while none is connected, and sends
// nothing: "Gravar", the profiles.
TEST_F(Painel, SemAparelhoPedeConexao) {
  const struct {
    const char* nome;
    void (PainelMonitor::*verbo)();
    const char* caixa;
  } casos[] = {
      {"Gravar", &PainelMonitor::Grava,
       "informa Bootloader: Conecte o Nobreak antes de gravar o firmware."},
      {"Salvar", &PainelMonitor::SalvaPerfil,
       "informa Perfil de ajustes: Conecte o Nobreak: o perfil é o dos ajustes do aparelho "
       "conectado."},
      {"Carregar", &PainelMonitor::CarregaPerfil,
       "informa Perfil de ajustes: Conecte o Nobreak: o perfil é o dos ajustes do aparelho "
       "conectado."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    (painel.get()->*c.verbo)();
    EXPECT_EQ(vista.Toma(), std::vector<std::string>{c.caixa});
  }
  EXPECT_TRUE(painel->PedeFechamento(true)) << "no update runs: the window closes at once";
  // Disconnected, each second reads the ports again.
  painel->Segundo();
  EXPECT_EQ(vista.Toma(), std::vector<std::string>{"le portas"});
}

// An update whose package choice is cancelled starts nothing: no group, the
// screen as it was.
TEST_F(Painel, AtualizacaoCanceladaNaEscolhaNaoComeca) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  painel->Atualiza(SequenciaAtualizacao::ENTRADA_HABILITA);
  EXPECT_EQ(vista.Toma(), std::vector<std::string>{"arquivo"});
  EXPECT_FALSE(painel->Enlace().Ocupado());
  EXPECT_FALSE(painel->Enlace().AtualizandoFirmware());
}

// ---------------------------------------------------------------- a failed update, against the simulator

class PainelSimulador : public Painel {
 protected:
  static constexpr size_t kBytes = 512;
  // The window's fast timer.
  static constexpr int kPeriodoMs = 5;
  static constexpr int kPassosAtualizacao = 40000;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Painel::SetUp());
    const std::string pacote = (pasta.Pasta() / "pacote.zqx").string();
    ASSERT_TRUE(zqxtest::CriaPacoteSimulado(Dados(), (pasta.Pasta() / "imagem.srec").string(),
                                            pacote, 15));
    vista.arquivo = wxString::FromUTF8(pacote);
    ASSERT_NO_FATAL_FAILURE(Simula(-1));
  }
  // A new simulated device (hardware 2, firmware 14) that comes back from an
  // update with the firmware `novoFirmware` (-1: the next one, 15).
  void Simula(int novoFirmware) {
    zqxsim::Configuracao cfg;
    cfg.ruido = 0;
    cfg.atrasoCabecalhoMs = 20;
    cfg.atrasoXonMs = 2;
    cfg.novoFirmware = novoFirmware;
    sim = std::make_unique<zqxsim::Simulador>(cfg);
    ASSERT_EQ(sim->Inicia(), zqxsim::Simulador::kOk);
  }
  void TearDown() override {
    Painel::TearDown();
    sim.reset();
  }
  static std::vector<uint8_t> Dados() { return zqxtest::BytesAleatorios(kBytes, 32); }

  // Steps as the window's timer does, keeping what was shown, until a line
  // starting with `inicio` has been shown; what was shown.
  std::vector<std::string> AteMostrar(const std::string& inicio) {
    std::vector<std::string> vistos;
    for (int i = 0; i < kPassosAtualizacao; ++i) {
      painel->Passo();
      for (std::string& linha : vista.Toma()) {
        const bool achou = linha.rfind(inicio, 0) == 0;
        vistos.push_back(std::move(linha));
        if (achou) return vistos;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(kPeriodoMs));
    }
    ADD_FAILURE() << "nothing shown starting with " << inicio;
    return vistos;
  }
  // Connected to the simulator, its record read, then "HABILITAR
  // BOOTLOADER" with the package until the bootloader has taken 3 lines.
  void TransferenciaEmAndamento() {
    painel->Conecta(wxString::FromUTF8(sim->Porta()), PortaSerial());
    AteMostrar("registro ");
    ASSERT_TRUE(painel->Enlace().DispositivoRespondeu());
    painel->Atualiza(SequenciaAtualizacao::ENTRADA_HABILITA);
    for (int i = 0; i < kPassosAtualizacao && painel->Enlace().Atualizacao().LinhasConfirmadas() < 3;
         ++i) {
      painel->Passo();
      std::this_thread::sleep_for(std::chrono::milliseconds(kPeriodoMs));
    }
    ASSERT_GE(painel->Enlace().Atualizacao().LinhasConfirmadas(), 3);
    vista.Toma();
  }
  // `vistos`, up to the failure's question: the failure (the warning line
  // holds its first paragraph), the device asked where it is (`pergunta`
  // shown between them: "Comunicando...", its record; nothing to look for
  // when empty), then the box that tells the failure and offers `oferta`.
  static void ConfereOferta(const std::vector<std::string>& vistos, const std::string& pergunta,
                            const wxString& oferta) {
    const auto aviso = std::find_if(vistos.begin(), vistos.end(), [](const std::string& l) {
      return l.rfind("aviso Falha na atualização do firmware", 0) == 0;
    });
    ASSERT_NE(aviso, vistos.end());
    if (!pergunta.empty()) {
      EXPECT_NE(std::find(aviso, vistos.end(), pergunta), vistos.end()) << "not asked before the box";
    }
    const std::string falha = aviso->substr(std::string("aviso ").size());
    EXPECT_EQ(vistos.back(), "pergunta Bootloader: " + falha + "\n\n" + Utf8(oferta));
  }

  // How a failed update is recovered: the device made to fail by the
  // simulator's command `falha`, asked where it is (`perguntado` is shown
  // between the failure and the box), the box offering `oferta`, answered Yes
  // after the simulator's command `aoPerguntar` (none when empty), and the
  // same package then flashed whole.
  void Recupera(const std::string& falha, const std::string& aoPerguntar,
                const std::string& perguntado, const wxString& oferta) {
    ASSERT_NO_FATAL_FAILURE(TransferenciaEmAndamento());
    vista.sim = true;
    vista.aoPerguntar = [this, aoPerguntar] {
      if (!aoPerguntar.empty()) sim->Comando(aoPerguntar);
    };
    ASSERT_EQ(sim->Comando(falha), 0);
    ASSERT_NO_FATAL_FAILURE(ConfereOferta(AteMostrar("pergunta "), perguntado, oferta));
    // "Firmware gravado", or a failure: not the "Desligue o Nobreak" before.
    const std::vector<std::string> fim = AteMostrar("informa Bootloader: F");
    EXPECT_EQ(fim.back(), "informa Bootloader: Firmware gravado: versão 2.15");
    EXPECT_TRUE(sim->Flash() == Dados()) << "the flash does not hold the image";
  }

  std::unique_ptr<zqxsim::Simulador> sim;
};

// A line never confirmed leaves the device in its bootloader, silent at 2400
// baud when asked: the update from the header is offered, and Yes (the device
// switched off and on) flashes the same package.
TEST_F(PainelSimulador, NoBootloaderOfereceOCabecalho) {
  Recupera("drop next", "bootloader", "status Comunicando...", AvisosJanela::OfertaNoBootloader());
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Mudando Velocidade"), 2);
}

// A device that restarted mid-update answers at 2400 baud with its old
// firmware (hardware 2, firmware 14): the update from the enable request is
// offered, and Yes flashes the same package.
TEST_F(PainelSimulador, ReiniciadoOfereceAHabilitacao) {
  Recupera("restart", "", "registro 100", AvisosJanela::OfertaHabilitacao("2.14"));
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Arquivo Correto"), 2) << "checked against the device again";
}

// A device back from the update with another firmware than the package's
// has said where it is with its record: the failure offers the update from
// the enable request at once, nothing more asked. No leaves the link idle.
TEST_F(PainelSimulador, OutroFirmwareOfereceAHabilitacao) {
  ASSERT_NO_FATAL_FAILURE(Simula(14));
  ASSERT_NO_FATAL_FAILURE(TransferenciaEmAndamento());
  const std::vector<std::string> vistos = AteMostrar("pergunta ");
  ASSERT_NO_FATAL_FAILURE(ConfereOferta(vistos, "", AvisosJanela::OfertaHabilitacao("2.14")));
  EXPECT_TRUE(Tem(vistos, "registro 100")) << "the record it came back with";
  EXPECT_NE(vistos.back().find("voltou com o firmware 14"), std::string::npos) << vistos.back();
  EXPECT_FALSE(painel->Enlace().Ocupado()) << "the device was asked nothing more";
  EXPECT_FALSE(painel->Enlace().AtualizandoFirmware());
}

}  // namespace
