// The main window's presenter without a window: a recording view, the device
// played on a pseudo-terminal, the presenter stepped as the timers would, so
// every wait runs in milliseconds. What connecting shows, a device that does
// not answer, the poll, a disconnect in its middle, how a threshold typed is
// read and refused, a setting the device leaves unanswered, a click during
// the poll, the serial number box, a setting of the technician's during a
// profile, disconnecting; and, against the simulated device, what a failed
// update offers once the device has said where it is, and a device silent
// after the last line whose later answer is the update's verdict, on screen
// and in the history alike.
#include "PainelMonitor.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <termios.h>

#include "AvisosJanela.h"
#include "Bootloader.h"
#include "CarregadorBoot.h"
#include "CodigoSaida.h"
#include "ConsultaHistorico.h"
#include "EstadoDispositivo.h"
#include "Simulador.h"
#include "limiares_recusados.h"
#include "log_conta.h"
#include "medicao_respondida.h"
#include "pacote_simulado.h"
#include "pasta_temporaria.h"
#include "pty_peer.h"
#include "quadros_contados.h"
#include "srecord_texto.h"
#include "wxlog_capture.h"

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
  // What a file choice gives; empty: cancelled.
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
  // Steps until the link is idle; returns what was sent meanwhile.
  Bytes Ocioso() {
    for (int i = 0; i < kMaximoPassos && painel->Enlace().Ocupado(); ++i) painel->Passo();
    EXPECT_FALSE(painel->Enlace().Ocupado());
    return peer.Recebe(0, 20);
  }
  // As Ocioso, what was sent dropped.
  void AteOcioso() {
    Ocioso();
    ASSERT_FALSE(painel->Enlace().Ocupado());
  }
  // The 5 s tick's poll, each request answered as the device answers it.
  void Mede() {
    painel->Sonda();
    for (const zqxtest::PedidoSEC& p : zqxtest::MedicaoRespondida()) {
      ASSERT_NO_FATAL_FAILURE(Responde(p.pedido, p.resposta));
    }
    ASSERT_NO_FATAL_FAILURE(AteOcioso());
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

// A device that says nothing to the query: four sends, then the link idle
// with the warning and the buttons back, no box, and nothing shown as the
// device's (no record, the threshold boxes left closed). Once it speaks, the
// next 5 s tick queries it again on the same connection and shows its record,
// and the tick after that polls the readings.
TEST_F(Painel, AparelhoMudoVoltaAProntoSemCaixaEDepoisResponde) {
  painel->Conecta(Porta(), PortaSerial());
  vista.Toma();
  EXPECT_EQ(zqxtest::ContaQuadros(Ocioso(), kConsulta), 4) << "the query's sends";
  const std::string aviso =
      "O dispositivo não respondeu na porta " + peer.Porta() + ". Nova tentativa a cada 5 s.";
  EXPECT_EQ(vista.Toma(), (std::vector<std::string>{"status Pronto", "aviso " + aviso,
                                                    "botoes habilitados"}));
  EXPECT_TRUE(painel->Conectado());

  painel->Sonda();
  ASSERT_NO_FATAL_FAILURE(Responde(kConsulta, Registro()));
  ASSERT_NO_FATAL_FAILURE(AteOcioso());
  const std::vector<std::string> registro = vista.Toma();
  EXPECT_TRUE(Tem(registro, "registro 100"));
  EXPECT_TRUE(Tem(registro, "limiares habilitados"));
  ASSERT_NO_FATAL_FAILURE(Mede());
  EXPECT_TRUE(Tem(vista.Toma(), "medicoes"));
}

// A poll the device leaves unanswered takes the readings off the screen in
// the step that ends it and says so, without a box; what the device is (its
// record) stays. The next good poll brings the readings back, the warning gone.
TEST_F(Painel, LeituraPerdidaSaiDaTelaEVoltaSozinha) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  ASSERT_NO_FATAL_FAILURE(Mede());
  vista.Toma();
  painel->Sonda();
  std::vector<std::string> durante;
  for (int i = 0; i < kMaximoPassos && painel->Enlace().Ocupado(); ++i) {
    const std::vector<std::string> antes = vista.Toma();
    durante.insert(durante.end(), antes.begin(), antes.end());
    painel->Passo();
  }
  ASSERT_FALSE(painel->Enlace().Ocupado());
  peer.Recebe(0, 20);
  EXPECT_FALSE(Tem(durante, "limpa medicoes")) << "the readings went before the poll failed";
  const std::vector<std::string> fim = vista.Toma();
  EXPECT_TRUE(Tem(fim, "status Pronto"));
  EXPECT_TRUE(Tem(fim, "limpa medicoes"));
  EXPECT_TRUE(Tem(fim, "aviso Sem comunicação com o dispositivo."));
  for (const std::string& linha : fim) {
    EXPECT_EQ(linha.rfind("informa", 0), std::string::npos) << linha;
    EXPECT_NE(linha, "limpa dispositivo") << "the record is no reading";
  }
  EXPECT_TRUE(painel->Conectado());

  ASSERT_NO_FATAL_FAILURE(Mede());
  const std::vector<std::string> volta = vista.Toma();
  EXPECT_TRUE(Tem(volta, "medicoes"));
  EXPECT_TRUE(Tem(volta, "aviso "));
}

// The poll never disables the enable list: a setting clicked meanwhile
// replaces it. Its end shows the readings and enables the list and the
// threshold boxes.
TEST_F(Painel, MedicaoDeixaOsBotoesHabilitados) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  painel->Sonda();
  EXPECT_EQ(vista.Toma(), std::vector<std::string>{"status Comunicando..."});
  for (const zqxtest::PedidoSEC& p : zqxtest::MedicaoRespondida()) {
    ASSERT_NO_FATAL_FAILURE(Responde(p.pedido, p.resposta));
  }
  ASSERT_NO_FATAL_FAILURE(AteOcioso());
  const std::vector<std::string> vistos = vista.Toma();
  EXPECT_FALSE(Tem(vistos, "botoes desabilitados"));
  EXPECT_TRUE(Tem(vistos, "medicoes"));
  EXPECT_TRUE(Tem(vistos, "status Pronto"));
  const auto habilitados = std::find(vistos.begin(), vistos.end(), "botoes habilitados");
  ASSERT_NE(habilitados, vistos.end());
  ASSERT_NE(habilitados + 1, vistos.end());
  EXPECT_EQ(*(habilitados + 1), "limiares habilitados");
}

// "DESCONECTA" while the poll waits for its answer: the unfinished poll
// shows nothing more and the 5 s tick starts no other. Connecting again
// drops it: the device's first bytes are the query, and the poll after it
// shows the readings.
TEST_F(Painel, DesconectarNoMeioDaMedicaoNaoIniciaOutra) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  painel->Sonda();
  ASSERT_NO_FATAL_FAILURE(Responde(kPedidoST2, {}));
  painel->AlternaConexao(Porta(), PortaSerial());
  ASSERT_FALSE(painel->Conectado());
  vista.Toma();
  painel->Sonda();
  for (int i = 0; i < 10; ++i) painel->Passo();
  EXPECT_EQ(vista.Toma(), std::vector<std::string>{}) << "the poll's status stays";

  ASSERT_NO_FATAL_FAILURE(Conectado());
  ASSERT_NO_FATAL_FAILURE(Mede());
  EXPECT_TRUE(Tem(vista.Toma(), "medicoes"));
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

// "RESET" has one resend: two sends and no pause to a silent device, then
// idle again without a box; the buttons come back, and the record shown stays.
TEST_F(Painel, ResetSemRespostaFalhaDepoisDeDoisEnvios) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  painel->Ajusta(A::RESET, A::Valor());
  EXPECT_EQ(vista.Toma(),
            (std::vector<std::string>{"status Comunicando...", "botoes desabilitados"}));
  const Bytes kReset = {0xFF, 0x09, 0x53, 0x00, 0x00, 0x00, 0x0C, 0x68, 0xFE};
  Bytes dois = kReset;
  dois.insert(dois.end(), kReset.begin(), kReset.end());
  EXPECT_EQ(Ocioso(), dois);
  const std::vector<std::string> fim = vista.Toma();
  ASSERT_FALSE(fim.empty());
  EXPECT_EQ(fim.front(), "status Pronto");
  EXPECT_TRUE(Tem(fim, "botoes habilitados"));
  EXPECT_TRUE(Tem(fim, "limiares habilitados"));
  for (const std::string& linha : fim) {
    EXPECT_EQ(linha.rfind("informa", 0), std::string::npos) << linha;
    EXPECT_NE(linha, "limpa dispositivo") << "the last record stays shown";
  }
}

// The rule a serial number's refusal repeats after its first line.
const char* const kRegraSerie =
    "\n\nAceita 14 ou 16 caracteres, gravados como digitados (ex.: ABCDEFGHIJKLMN,\n"
    "ZQX0000000000002), ou 20 no formato NS12.34.567890123456 (as duas letras\n"
    "e os dois pontos não são gravados). Use só letras sem acento, algarismos,\n"
    "espaços e sinais ASCII.";
// The lengths a refusal for its length repeats.
const std::string kTamanhosSerie =
    "; o número de série tem 14, 16 (como ZQX0000000000002) ou 20 (como NS12.34.567890123456).";

// Enter on an entry that makes no serial number (another length, or a
// character the record cannot carry as one byte): refused in a box with the
// rule, logged with its length in bytes, nothing sent, the entry kept to be
// corrected (the box not emptied), the link idle. One that makes a serial
// number is sent and empties the box.
TEST_F(Painel, NumeroSerieRecusadoFicaParaSerCorrigido) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  const struct {
    const char* entrada;
    int bytes;
    std::string mensagem;
  } casos[] = {
      {"", 0, "Nenhum número de série foi digitado."},
      {"ABCDEFGHIJKLM", 13,
       "O número de série \"ABCDEFGHIJKLM\" foi recusado: tem 13 caracteres" + kTamanhosSerie},
      {"ABCDEFGHIJKLMNO", 15,
       "O número de série \"ABCDEFGHIJKLMNO\" foi recusado: tem 15 caracteres" + kTamanhosSerie},
      {"NS12.34.56789012345", 19,
       "O número de série \"NS12.34.56789012345\" foi recusado: tem 19 caracteres" +
           kTamanhosSerie},
      {"NS12.34.5678901234567", 21,
       "O número de série \"NS12.34.5678901234567\" foi recusado: tem 21 caracteres" +
           kTamanhosSerie},
      // 14 characters, one of them two bytes: the record carries one byte each.
      {"ÇBCDEFGHIJKLMN", 15,
       "O número de série \"ÇBCDEFGHIJKLMN\" foi recusado: o caractere \"Ç\" (U+00C7, o 1º) "
       "não é gravado: o dispositivo guarda um byte por caractere, só letras sem acento, "
       "algarismos, espaços e sinais ASCII."},
  };
  int recusas = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    painel->NumeroSerie(wxString::FromUTF8(c.entrada));
    EXPECT_EQ(vista.Toma(), std::vector<std::string>{"informa Número de série: " + c.mensagem +
                                                     kRegraSerie});
    const std::string linha = "[MonitorFrm::WxEdit4Enter1]Numero de serie invalido: ";
    EXPECT_EQ(zqxtest::ContaLinhas(log, linha), ++recusas);
    ASSERT_FALSE(log.Linhas().empty());
    EXPECT_NE(log.Linhas().back().find(linha + std::to_string(c.bytes)), std::string::npos)
        << log.Linhas().back();
    EXPECT_FALSE(painel->Enlace().Ocupado());
    painel->Passo();
    EXPECT_TRUE(peer.Recebe(1, 20).empty()) << "something was sent";
  }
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

// Without a connection there is nothing to queue: the entry stays, the log
// and a box say nothing was sent, nothing changes on screen and no group is
// kept: the next connection and poll run as usual. The same before any
// connection at all.
TEST_F(Painel, NumeroSerieSemConexaoNaoEnviaNada) {
  const std::vector<std::string> caixa = {
      "informa Número de série: O número de série não foi enviado: não há conexão com o "
      "dispositivo."};
  painel->NumeroSerie("ABCDEFGHIJKLMN");
  EXPECT_EQ(vista.Toma(), caixa) << "never connected";
  ASSERT_NO_FATAL_FAILURE(Conectado());
  painel->AlternaConexao(Porta(), PortaSerial());
  ASSERT_FALSE(painel->Conectado());
  vista.Toma();
  painel->NumeroSerie("NS12.34.567890123456");
  EXPECT_EQ(vista.Toma(), caixa) << "disconnected";
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[MonitorFrm::EnviaAjuste]Sem conexão: nada enviado"), 2);
  ASSERT_NO_FATAL_FAILURE(Conectado());
  ASSERT_NO_FATAL_FAILURE(Mede());
  EXPECT_TRUE(Tem(vista.Toma(), "medicoes"));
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
  EXPECT_EQ(vista.Toma(), std::vector<std::string>{
                             "informa Histórico: Conecte o Nobreak: o histórico é o do aparelho "
                             "conectado, pelo seu número de série."});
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

// An image of one data line and its end.
const std::vector<std::string> kImagem = {zqxtest::SRecord('1', 2, 0, std::vector<uint8_t>(16, 1)),
                                          zqxtest::SRecord('7', 4, 0, {})};

// The package `nome` of `linhas` for model `modelo`, hardware 2, as the
// builder makes it.
void Pacote(const std::string& nome, int modelo) {
  {
    std::ofstream imagem("imagem.srec", std::ios::binary);
    for (const std::string& linha : kImagem) imagem << linha << "\n";
  }
  Bootloader criado;
  ASSERT_TRUE(criado.Criar("imagem.srec", modelo, 2, 15));
  ASSERT_TRUE(criado.Save(nome));
}

// A package of `linhas` for model 5, hardware 2, written by hand: the builder
// would refuse them.
void PacoteEscrito(const std::string& nome, const std::vector<std::string>& linhas) {
  std::ofstream f(nome);
  f << "<BootloaderZQX Modelo=\"5\" Hardware=\"2\" Firmware=\"15\" Linhas=\"" << linhas.size()
    << "\">";
  for (const std::string& l : linhas) f << "<LinhaFirmware Conteudo=\"" << l << "\"/>";
  f << "</BootloaderZQX>";
}

// A package for another model or hardware than the status record's: logged
// and told in a box, nothing sent, the buttons left enabled.
TEST_F(Painel, PacoteDeOutroModeloNaoEnviaNada) {
  ASSERT_NO_FATAL_FAILURE(Pacote("modelo6.zqx", 6));
  ASSERT_NO_FATAL_FAILURE(Conectado());
  vista.arquivo = "modelo6.zqx";
  painel->Atualiza(SequenciaAtualizacao::ENTRADA_HABILITA);
  const std::string recusa =
      "Pacote recusado: é para o modelo 6, hardware 2, e o Nobreak é modelo 5, hardware 2.";
  const std::vector<std::string> vistos = vista.Toma();
  ASSERT_FALSE(vistos.empty());
  EXPECT_EQ(vistos.front(), "arquivo");
  EXPECT_TRUE(Tem(vistos, "informa Bootloader: " + recusa));
  EXPECT_FALSE(Tem(vistos, "botoes desabilitados"));
  EXPECT_FALSE(painel->Enlace().AtualizandoFirmware());
  EXPECT_FALSE(painel->Enlace().Ocupado());
  painel->Passo();
  EXPECT_TRUE(peer.Recebe(1, 20).empty()) << "something was sent";
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Arquivo Carregado Modelo=6Hardware=2"), 1);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Versao Incorreta Modelo=5Hardware=2"), 1);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Arquivo Correto"), 0);
}

// A package that cannot be read (broken, or gone once chosen), that never
// ends (no "S7" line), or whose data goes on after its "S7" line (two images
// joined: the device would keep part of the image) is refused in a box by
// either button, and logged, before anything is sent.
TEST_F(Painel, PacoteInvalidoRecusadoComCaixa) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  PacoteEscrito("sem-fim.zqx", {kImagem[0]});
  PacoteEscrito("juntos.zqx", {kImagem[0], kImagem[1], kImagem[0], kImagem[1]});
  std::ofstream("quebrado.zqx") << "<BootloaderZQX Modelo=\"5\"><LinhaFirmware";
  std::filesystem::create_directory("pasta.zqx");
  const struct {
    const char* arquivo;
    std::string recusa;
  } casos[] = {
      {"sem-fim.zqx", "O pacote de firmware sem-fim.zqx não tem a linha final (S7)."},
      {"juntos.zqx",
       "O pacote de firmware juntos.zqx tem dados na linha 3, depois da linha final (S7) 2: a "
       "gravação pararia na linha 2 e o dispositivo ficaria com parte da imagem."},
      {"quebrado.zqx", "Não foi possível ler o pacote de firmware quebrado.zqx."},
      {"sumiu.zqx", "Não foi possível ler o pacote de firmware sumiu.zqx."},
      {"pasta.zqx",
       "Não foi possível ler o pacote de firmware pasta.zqx: pasta.zqx não é um arquivo comum "
       "(é uma pasta, um dispositivo ou um FIFO)."},
  };
  zqxtest::LogCapture avisosXml;  // the XML library's own report of the broken file
  for (const auto& c : casos) {
    for (SequenciaAtualizacao::Entrada entrada :
         {SequenciaAtualizacao::ENTRADA_HABILITA, SequenciaAtualizacao::ENTRADA_CABECALHO}) {
      SCOPED_TRACE(std::string(c.arquivo) + " " + std::to_string(entrada));
      vista.arquivo = c.arquivo;
      painel->Atualiza(entrada);
      EXPECT_EQ(vista.Toma(),
                (std::vector<std::string>{"arquivo", "informa Bootloader: " + c.recusa}));
      EXPECT_FALSE(painel->Enlace().Ocupado());
      painel->Passo();
      EXPECT_TRUE(peer.Recebe(1, 20).empty()) << "something was sent";
    }
    EXPECT_EQ(zqxtest::ContaLinhas(log, c.recusa), 2) << c.arquivo;
  }
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Mudando Velocidade"), 0);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Reconectando"), 0);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Arquivo Carregado"), 0);
}

const Bytes kHabilita = {0xFF, 0x09, 0x53, 0x00, 0x00, 0x55, 0x04, 0xB5, 0xFE};

// "HABILITAR BOOTLOADER" with the package chosen: its enable request goes out
// once the package has been checked against the status record.
class Habilitacao : public Painel {
 protected:
  void SetUp() override {
    Painel::SetUp();
    ASSERT_NO_FATAL_FAILURE(Pacote("firmware.zqx", 5));
    ASSERT_NO_FATAL_FAILURE(Conectado());
    vista.arquivo = "firmware.zqx";
    painel->Atualiza(SequenciaAtualizacao::ENTRADA_HABILITA);
    ASSERT_TRUE(painel->Enlace().AtualizandoFirmware());
  }
};

// An enable request that never gets a valid answer: after its three resends
// the update stops there; the device, asked once where it is, stays silent,
// so the box offers the update from the bootloader's header (No here), and
// the failure is logged; the rate never changes.
TEST_F(Habilitacao, SemRespostaValidaOfereceOCabecalho) {
  Bytes estragado = Registro();
  estragado[estragado.size() - 2] ^= 0xFF;  // the checksum
  for (int envio = 0; envio < 4; ++envio) {
    SCOPED_TRACE(envio);
    ASSERT_NO_FATAL_FAILURE(Responde(kHabilita, estragado));
  }
  const Bytes depois = Ocioso();
  EXPECT_EQ(zqxtest::ContaQuadros(depois, kHabilita), 0) << "a fifth request";
  EXPECT_EQ(zqxtest::ContaQuadros(depois, kConsulta), 1) << "the device asked where it is";
  const std::string falha =
      "Falha na atualização do firmware: o Nobreak não respondeu ao pedido de habilitação do "
      "Bootloader.";
  const std::vector<std::string> vistos = vista.Toma();
  EXPECT_TRUE(Tem(vistos, "pergunta Bootloader: " + falha + "\n\n" +
                              Utf8(AvisosJanela::OfertaNoBootloader())))
      << ::testing::PrintToString(vistos);
  EXPECT_TRUE(Tem(vistos, "gauge 0"));
  EXPECT_FALSE(painel->Enlace().AtualizandoFirmware());
  EXPECT_EQ(zqxtest::ContaLinhas(log, falha), 1);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Mudando Velocidade"), 0);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Veloc 19200"), 0);
  EXPECT_EQ(peer.Velocidade(), static_cast<speed_t>(B2400));
}

// A device whose answer to the enable request lacks the bootloader flag: the
// box, logged, no change of rate; the buttons stay disabled until the next
// poll, which is no longer held back.
TEST_F(Habilitacao, SemFlagDoBootloaderDizNaCaixa) {
  ASSERT_NO_FATAL_FAILURE(Responde(kHabilita, Registro()));
  ASSERT_NO_FATAL_FAILURE(AteOcioso());
  const std::vector<std::string> vistos = vista.Toma();
  EXPECT_TRUE(Tem(vistos, "informa Bootloader: Nobreak não habilitou Bootloader"));
  EXPECT_FALSE(Tem(vistos, "botoes habilitados"));
  EXPECT_FALSE(painel->Enlace().AtualizandoFirmware());
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Falha na Comunicação"), 1);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Mudando Velocidade"), 0);
  EXPECT_EQ(peer.Velocidade(), static_cast<speed_t>(B2400));
  painel->Sonda();
  EXPECT_EQ(vista.Toma(), std::vector<std::string>{"status Comunicando..."});
  ASSERT_NO_FATAL_FAILURE(Responde(kPedidoST2, {}));
}

// "ATUALIZAR FIRMWARE" with the package chosen, the bootloader's header
// answered and the package's first line on its way: the transfer is under
// way, the line not yet taken.
class Transferencia : public Painel {
 protected:
  void SetUp() override {
    Painel::SetUp();
    ASSERT_NO_FATAL_FAILURE(Pacote("firmware.zqx", 5));
    ASSERT_NO_FATAL_FAILURE(Conectado());
    vista.arquivo = "firmware.zqx";
    painel->Atualiza(SequenciaAtualizacao::ENTRADA_CABECALHO);
    ASSERT_TRUE(painel->Enlace().AtualizandoFirmware());
    painel->Passo();  // the group enters execution
    painel->Passo();  // the reconnect at 19200 baud
    painel->Passo();  // the header's wait starts: a byte of this step would not be looked at
    const std::vector<uint8_t> cabecalho = zqxsim::CarregadorBoot::Cabecalho(5, 2, 14);
    ASSERT_TRUE(peer.Envia(Bytes(cabecalho.begin(), cabecalho.end())));
    ASSERT_NO_FATAL_FAILURE(Responde(Bytes(kImagem[0].begin(), kImagem[0].end()), {}));
    vista.Toma();
  }
  // The bootloader takes the line under way: XOFF, then XON.
  void LinhaTomada() {
    ASSERT_TRUE(peer.Envia({0x13}));
    painel->Passo();
    ASSERT_TRUE(peer.Envia({0x11}));
  }
  // Steps until the update has stopped; true when nothing more went out.
  bool AteParar() {
    for (int i = 0; i < kMaximoPassos && painel->Enlace().AtualizandoFirmware(); ++i) {
      painel->Passo();
    }
    return !painel->Enlace().AtualizandoFirmware() && peer.Recebe(1, 20).empty();
  }

  const std::string pergunta =
      "pergunta Bootloader: Interromper a gravação? O dispositivo ficará no bootloader.";
};

// "DESCONECTA" during the transfer asks first: No leaves it running. Yes
// stops it after the line under way, says how far it got and how to resume,
// then disconnects; nothing goes out after that line.
TEST_F(Transferencia, DesconectaPerguntaEInterrompe) {
  painel->AlternaConexao(Porta(), PortaSerial());
  EXPECT_EQ(vista.Toma(), std::vector<std::string>{pergunta});
  EXPECT_TRUE(painel->Conectado());
  EXPECT_TRUE(painel->Enlace().AtualizandoFirmware());

  vista.sim = true;
  painel->AlternaConexao(Porta(), PortaSerial());
  EXPECT_EQ(vista.Toma(), std::vector<std::string>{pergunta});
  EXPECT_TRUE(painel->Conectado()) << "the line under way goes on";
  ASSERT_NO_FATAL_FAILURE(LinhaTomada());
  EXPECT_TRUE(AteParar()) << "something went out after the interrupted line";
  const std::vector<std::string> fim = vista.Toma();
  const std::string interrompida =
      "informa Bootloader: Atualização de firmware interrompida depois de: linha ";
  const auto caixa = std::find_if(fim.begin(), fim.end(), [&](const std::string& l) {
    return l.rfind(interrompida, 0) == 0;
  });
  ASSERT_NE(caixa, fim.end());
  EXPECT_NE(caixa->find(Utf8(AvisosJanela::Retomada())), std::string::npos) << *caixa;
  EXPECT_TRUE(Tem(fim, "desconectado"));
  EXPECT_TRUE(Tem(fim, "status Pronto")) << "no update text left";
  EXPECT_TRUE(Tem(fim, "botoes desabilitados"));
  EXPECT_FALSE(Tem(fim, "fecha"));
  EXPECT_FALSE(painel->Conectado());
}

// Closing the window during the transfer asks the same question; confirmed,
// the window goes once the update has stopped. A close that cannot be
// refused goes at once.
TEST_F(Transferencia, FecharPerguntaEFechaAoParar) {
  vista.sim = true;
  EXPECT_FALSE(painel->PedeFechamento(true));
  EXPECT_EQ(vista.Toma(), std::vector<std::string>{pergunta});
  ASSERT_NO_FATAL_FAILURE(LinhaTomada());
  EXPECT_TRUE(AteParar());
  const std::vector<std::string> fim = vista.Toma();
  ASSERT_FALSE(fim.empty());
  EXPECT_EQ(fim.back(), "fecha");
  EXPECT_FALSE(Tem(fim, "desconectado"));
}

TEST_F(Transferencia, FechamentoQueNaoPodeSerRecusadoNaoPergunta) {
  EXPECT_TRUE(painel->PedeFechamento(false));
  EXPECT_EQ(vista.Toma(), std::vector<std::string>{});
}

// "Gravar" while a setting runs asks for no file: a box says why, logged.
TEST_F(Painel, GravarRecusadoComAjustePendente) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  painel->Ajusta(A::RESET, A::Valor());
  vista.Toma();
  painel->Grava();
  const std::string recusa = "Aguarde o fim da comunicação em andamento e tente de novo.";
  EXPECT_EQ(vista.Toma(), std::vector<std::string>{"informa Bootloader: " + recusa});
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[MonitorFrm::MenuGravarClick]" + recusa), 1);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Carregando Arquivo"), 0);
}

// "Carregar" with a profile that has a value out of range, or one that
// changes nothing: told in one box that names the file, nothing sent.
TEST_F(Painel, PerfilRecusadoOuSemMudancas) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  const struct {
    const char* arquivo;
    const char* conteudo;
    std::string caixa;
  } casos[] = {
      {"faixa.zqxperfil",
       "<zqxperfil versao=\"1\">\n"
       "<ajuste nome=\"modo-oem\" valor=\"ativar\"/>\n"
       "<ajuste nome=\"subtensao-120\" valor=\"256\"/>\n</zqxperfil>\n",
       "informa Perfil de ajustes: O perfil faixa.zqxperfil, linha 3: valor inválido para "
       "subtensao-120: \"256\" (volts, um número inteiro de 0 a 255); nada foi enviado."},
      {"igual.zqxperfil",
       "<zqxperfil versao=\"1\">\n"
       "<ajuste nome=\"modo-oem\" valor=\"desativar\"/>\n"
       "<ajuste nome=\"subtensao-120\" valor=\"100\"/>\n</zqxperfil>\n",
       "informa Perfil de ajustes: O aparelho conectado já tem os ajustes do perfil "
       "igual.zqxperfil."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    std::ofstream(c.arquivo) << c.conteudo;
    vista.arquivo = c.arquivo;
    painel->CarregaPerfil();
    EXPECT_EQ(vista.Toma(), (std::vector<std::string>{"arquivo", c.caixa}));
    EXPECT_FALSE(painel->Enlace().Ocupado());
    painel->Passo();
    EXPECT_TRUE(peer.Recebe(1, 20).empty()) << "something was sent";
  }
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
  // starting with one of `inicios` has been shown; what was shown.
  std::vector<std::string> AteMostrar(const std::vector<std::string>& inicios) {
    std::vector<std::string> vistos;
    for (int i = 0; i < kPassosAtualizacao; ++i) {
      painel->Passo();
      for (std::string& linha : vista.Toma()) {
        const bool achou = std::any_of(inicios.begin(), inicios.end(), [&](const std::string& i) {
          return linha.rfind(i, 0) == 0;
        });
        vistos.push_back(std::move(linha));
        if (achou) return vistos;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(kPeriodoMs));
    }
    ADD_FAILURE() << "nothing shown starting with " << inicios.front();
    return vistos;
  }
  std::vector<std::string> AteMostrar(const std::string& inicio) {
    return AteMostrar(std::vector<std::string>{inicio});
  }
  // An update whose last line the bootloader took, the device then silent
  // to the query after it; `volta`: it answers again once that query has
  // failed, in time for the question where it is. What was shown from the
  // failure to the box that ends the update.
  std::vector<std::string> MudoDepoisDaUltimaLinha(bool volta) {
    TransferenciaEmAndamento();
    const SequenciaAtualizacao& seq = painel->Enlace().Atualizacao();
    for (int i = 0; i < kPassosAtualizacao && seq.EtapaAtual() != SequenciaAtualizacao::ETAPA_CONSULTA;
         ++i) {
      painel->Passo();
      std::this_thread::sleep_for(std::chrono::milliseconds(kPeriodoMs));
    }
    EXPECT_EQ(seq.EtapaAtual(), SequenciaAtualizacao::ETAPA_CONSULTA);
    // The query is queued, not yet on the line.
    EXPECT_EQ(sim->Comando("silent on"), 0);
    vista.Toma();
    std::vector<std::string> vistos = AteMostrar("aviso Falha na atualização do firmware");
    EXPECT_TRUE(painel->Enlace().ConfirmacaoPendente());
    if (volta) EXPECT_EQ(sim->Comando("silent off"), 0);
    const std::vector<std::string> fim = AteMostrar(std::vector<std::string>{"informa ", "pergunta "});
    vistos.insert(vistos.end(), fim.begin(), fim.end());
    EXPECT_FALSE(painel->Enlace().ConfirmacaoPendente());
    EXPECT_FALSE(painel->Enlace().Ocupado());
    return vistos;
  }
  // The history's row of the last update.
  AcaoHistorico UltimaAtualizacao() {
    std::vector<AcaoHistorico> lidas;
    std::string aviso, erro;
    EXPECT_EQ(ConsultaHistorico::Lista(painel->HistoricoEstacao().Onde(), FiltroHistorico(), &lidas,
                                       &aviso, &erro),
              ConsultaHistorico::CONSULTA_OK)
        << erro;
    for (auto a = lidas.rbegin(); a != lidas.rend(); ++a) {
      if (a->comando == AcaoHistorico::FLASH) return *a;
    }
    ADD_FAILURE() << "no update in the history";
    return AcaoHistorico();
  }
  // The failure a box told: its text up to the offer.
  static std::string FalhaDaCaixa(const std::string& caixa) {
    const std::string inicio = "pergunta Bootloader: ";
    EXPECT_EQ(caixa.rfind(inicio, 0), 0u) << caixa;
    return caixa.substr(inicio.size(), caixa.find("\n\n") - inicio.size());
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

// A device silent to the query after the last line and back with the
// package's firmware when asked again has confirmed the update: it is done,
// told as done (late), nothing offered, the warning line cleared, and the
// history says the same.
TEST_F(PainelSimulador, MudoDepoisDaUltimaLinhaConfirmaQuandoVolta) {
  const std::vector<std::string> vistos = MudoDepoisDaUltimaLinha(true);
  EXPECT_EQ(vistos.back(),
            "informa Bootloader: " + Utf8(AvisosJanela::FirmwareGravadoComAtraso("2.15")));
  const auto registro = std::find(vistos.begin(), vistos.end(), "registro 100");
  ASSERT_NE(registro, vistos.end()) << "the record it answered";
  EXPECT_NE(std::find(registro, vistos.end(), "aviso "), vistos.end()) << "the failure left on the warning line";
  EXPECT_TRUE(sim->Flash() == Dados()) << "the flash does not hold the image";
  const AcaoHistorico linha = UltimaAtualizacao();
  EXPECT_EQ(linha.codigo, SAIDA_OK) << linha.mensagem;
  EXPECT_EQ(linha.confirmado["versaoFirmware"], 15);
  ASSERT_TRUE(linha.depois.has_value());
  EXPECT_EQ(linha.depois->firmware, 15);
}

// Back with another firmware than the package's, or model, it is no
// confirmation: the failure names both versions, on the warning line, in the
// box that offers the enable request again, and in the history.
TEST_F(PainelSimulador, MudoDepoisDaUltimaLinhaVoltaComOutroFirmware) {
  ASSERT_NO_FATAL_FAILURE(Simula(14));
  const std::vector<std::string> vistos = MudoDepoisDaUltimaLinha(true);
  const std::string falha = FalhaDaCaixa(vistos.back());
  EXPECT_EQ(falha.rfind("Falha na atualização do firmware: o Nobreak voltou com o firmware 14, e o "
                        "pacote é do firmware 15 (",
                        0),
            0u)
      << falha;
  EXPECT_EQ(vistos.back(), "pergunta Bootloader: " + falha + "\n\n" +
                               Utf8(AvisosJanela::OfertaHabilitacao("2.14")));
  EXPECT_TRUE(Tem(vistos, "aviso " + falha));
  EXPECT_FALSE(Tem(vistos, "informa Bootloader: Firmware gravado"));
  const AcaoHistorico linha = UltimaAtualizacao();
  EXPECT_EQ(linha.codigo, SAIDA_DISPOSITIVO);
  EXPECT_EQ(linha.mensagem, falha);
  EXPECT_TRUE(linha.confirmado["versaoFirmware"].is_null());
}

// Still silent when asked again: the failure of the query stands, with the
// offer of the update from the header, and the history says the same.
TEST_F(PainelSimulador, MudoDepoisDaUltimaLinhaCalado) {
  const std::vector<std::string> vistos = MudoDepoisDaUltimaLinha(false);
  ASSERT_NO_FATAL_FAILURE(
      ConfereOferta(vistos, "status Comunicando...", AvisosJanela::OfertaNoBootloader()));
  const std::string falha = FalhaDaCaixa(vistos.back());
  EXPECT_NE(falha.find("não respondeu à consulta depois da gravação"), std::string::npos) << falha;
  const AcaoHistorico linha = UltimaAtualizacao();
  EXPECT_EQ(linha.codigo, SAIDA_DISPOSITIVO);
  EXPECT_EQ(linha.mensagem, falha);
  EXPECT_TRUE(linha.confirmado["versaoFirmware"].is_null());
}

}  // namespace
