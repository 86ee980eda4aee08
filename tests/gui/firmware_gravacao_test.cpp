// The firmware update in the real window against the simulated device: a real
// S-record image (made by srec_cat from a known binary) built into a package
// and flashed through both buttons; the flash, the firmware version the window
// shows afterwards, the gauge's steps, the log lines and the message boxes;
// and the ways it fails or is refused on the wire. The packages refused before
// anything is sent, "Gravar" refused, the enable request refused and
// "DESCONECTA" during a transfer: tests/unit/painel_monitor_test.cpp.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>

#include "AvisosJanela.h"
#include "Bootloader.h"
#include "CarregadorBoot.h"
#include "firmware_dialogos.h"
#include "dispositivo_simulado.h"
#include "historico_lido.h"
#include "monitor_janela.h"
#include "pacote_linhas.h"
#include "srec_cat.h"

namespace {

using zqxtest::Conta;
using zqxtest::Dispositivo;
using zqxtest::ExpectArquivo;
using zqxtest::ExpectMensagem;
using zqxtest::Janela;
using zqxtest::kEspera;
using zqxtest::kEsperaFalha;
using zqxtest::Mensagem;
using zqxtest::PumpFor;
using zqxtest::PumpUntil;
using M = MonitorFrm;

// An update of a few kilobytes takes a few seconds; allow for a loaded machine.
constexpr int kEsperaAtualizacao = 120000;
// Bytes of the firmware image, and of the data in each S-record.
constexpr size_t kTamanhoImagem = 2048;
constexpr int kBytesPorLinha = 32;

const std::string kFalhaBootloader = "Falha ao receber resposta do Bootloader";

// The message box of a failure that may leave the device in its bootloader,
// once the device, asked at 2400 baud, did not answer: the failure, then the
// offer to update again from the bootloader's header.
std::string Oferecida(const std::string& falha) {
  return falha + "\n\n" + AvisosJanela::OfertaNoBootloader().utf8_string();
}

std::string Caminho(const std::string& nome) { return wxGetCwd().utf8_string() + "/" + nome; }

std::vector<uint8_t> Binario() {
  std::mt19937 gerador(20240607);
  std::vector<uint8_t> bytes(kTamanhoImagem);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(gerador());
  return bytes;
}

void EscreveLinhas(const std::string& nome, const std::vector<std::string>& linhas) {
  std::ofstream f(nome, std::ios::binary);
  for (const std::string& l : linhas) f << l << "\n";
}

// A package of `linhas` for model `modelo`, hardware 2, saved as `nome`.
void Pacote(const std::string& nome, const std::vector<std::string>& linhas, int modelo = 5) {
  EscreveLinhas("imagem.srec", linhas);
  Bootloader pacote;
  ASSERT_TRUE(pacote.Criar("imagem.srec", modelo, 2, 15));
  ASSERT_TRUE(pacote.Save(nome));
}

int ContaTipo(const std::vector<zqxsim::Quadro>& quadros, zqxsim::TipoQuadro tipo) {
  int n = 0;
  for (const zqxsim::Quadro& q : quadros) n += q.tipo == tipo ? 1 : 0;
  return n;
}

// Where `frame` first reached the device, or -1.
int Posicao(const std::vector<zqxsim::Quadro>& quadros, const std::vector<uint8_t>& frame,
            int desde = 0) {
  for (size_t i = desde; i < quadros.size(); ++i) {
    if (quadros[i].bytes == frame) return static_cast<int>(i);
  }
  return -1;
}

const std::vector<uint8_t> kHabilita = {0xFF, 0x09, 0x53, 0x00, 0x00, 0x55, 0x04, 0xB5, 0xFE};
const std::vector<uint8_t> kConsulta = {0xFF, 0x09, 0x53, 0x83, 0x00, 0x00, 0x00, 0xDF, 0xFE};

// The gauge values an update of `linhas` non-empty lines shows, in order: the
// first line is not counted, every 32nd counted line shows its count, the end
// record shows 0.
std::vector<int> GaugeEsperado(int linhas) {
  std::vector<int> valores;
  for (int contadas = 1; contadas <= linhas - 2; ++contadas) {
    if (contadas % 32 == 0) valores.push_back(contadas);
  }
  valores.push_back(0);
  return valores;
}

// Records every value the window's gauge takes: it looks at the gauge at each
// tick of the fast timer, before the window's own handler runs, so a value set
// by one tick is seen at the next however busy the event loop is.
class AmostraGauge : public wxEvtHandler {
 public:
  AmostraGauge(const Janela& j, std::vector<int>* valores)
      : frame_(j.Frame()), gauge_(j.Controle<wxGauge>(M::ID_WXGAUGE1)), valores_(valores),
        ultimo_(gauge_->GetValue()) {
    frame_->Bind(wxEVT_TIMER, &AmostraGauge::Tique, this, M::ID_WXTIMER1);
  }
  ~AmostraGauge() override {
    Amostra();
    frame_->Unbind(wxEVT_TIMER, &AmostraGauge::Tique, this, M::ID_WXTIMER1);
  }

 private:
  void Tique(wxTimerEvent& evento) {
    Amostra();
    evento.Skip();
  }
  void Amostra() {
    if (gauge_->GetValue() == ultimo_) return;
    ultimo_ = gauge_->GetValue();
    valores_->push_back(ultimo_);
  }

  wxFrame* const frame_;
  wxGauge* const gauge_;
  std::vector<int>* const valores_;
  int ultimo_;
};

class Gravacao : public ::testing::Test {
 protected:
  static zqxsim::Configuracao Config(bool noBootloader) {
    zqxsim::Configuracao cfg = Dispositivo::Padrao();
    cfg.atrasoCabecalhoMs = 100;
    // A slow flash write: an update lasts long enough for the tests that act
    // in the middle of one.
    cfg.atrasoXonMs = 100;
    cfg.iniciaNoBootloader = noBootloader;
    return cfg;
  }

  void SetUp() override {
    binario_ = Binario();
    srec_ = zqxtest::SRecCat(binario_, kBytesPorLinha, "firmware");
    ASSERT_GT(srec_.size(), kTamanhoImagem / kBytesPorLinha);
    ASSERT_EQ(srec_.back().substr(0, 2), "S7");
    Pacote("firmware.zqx", srec_);
  }
  void TearDown() override {
    EXPECT_EQ(inesperados_.Quantos(), 0) << "a dialog nobody expected was shown";
  }

  // Pumps until `pronto`, recording every value the gauge takes on the way.
  bool Acompanha(const Janela& j, const std::function<bool()>& pronto, int ms = kEsperaAtualizacao) {
    AmostraGauge amostra(j, &gauge_);
    return PumpUntil(pronto, ms);
  }
  // Waits for the update to end (the status reads "Pronto" only once the
  // last group has passed or a group has failed); true when the window then
  // shows the record of the device's new firmware.
  bool Atualizou(const Janela& j) {
    return Acompanha(j, [&] { return j.Status() == "Pronto"; }) &&
           j.Texto(M::ID_WXEDIT1) == "VERSÃO: 2.15";
  }
  // "ATUALIZAR FIRMWARE" with `arquivo` chosen in the file dialog (titled
  // for what it does), then Atualizou and the box that says so.
  bool AtualizaFirmware(const Janela& j, const char* arquivo) {
    bool atualizou = false;
    std::vector<Mensagem> gravado;
    wxString titulo;
    wxTEST_DIALOG(
        {
          j.Clica(M::ID_WXBUTTON14);
          atualizou = Atualizou(j);
        },
        ExpectArquivo(Caminho(arquivo), wxID_OK, {}, nullptr, &titulo), ExpectMensagem(&gravado));
    EXPECT_EQ(titulo, "Escolher pacote de firmware");
    EsperaGravado(j, gravado);
    return atualizou;
  }
  // The update's end told in a box and in the log, with the new version.
  static void EsperaGravado(const Janela& j, const std::vector<Mensagem>& gravado) {
    ASSERT_EQ(gravado.size(), 1u);
    EXPECT_EQ(gravado[0].texto, "Firmware gravado: versão 2.15");
    EXPECT_EQ(gravado[0].titulo, "Bootloader");
    EXPECT_GE(Conta(j.Log(), "[ControladorEnlace::Passo]Firmware gravado: versão 2.15"), 1);
  }
  void EsperaFlash(Dispositivo& d) const {
    uint32_t inicio = 1;
    EXPECT_EQ(d.Sim().Flash(&inicio), binario_);
    EXPECT_EQ(inicio, 0u);
  }

  // "CONECTA", then "ATUALIZAR FIRMWARE" with "firmware.zqx", until the gauge
  // first moves: a transfer under way.
  void TransferenciaEmAndamento(const Janela& j) {
    j.Clica(M::ID_WXBUTTON1);
    wxTEST_DIALOG(j.Clica(M::ID_WXBUTTON14), ExpectArquivo(Caminho("firmware.zqx")));
    ASSERT_TRUE(Acompanha(j, [&] { return !gauge_.empty(); })) << j.Log();
  }

  // One update through the enable request, started by `inicia`, against a
  // fresh device, checked from the wire to the window.
  void Habilita(void (*inicia)(const Janela& j));

  // Clicks the firmware button `botao`, chooses `arquivo` and pumps until
  // the update has ended with a message box; returns what it showed.
  static std::vector<Mensagem> AteAMensagem(const Janela& j, int botao,
                                            const char* arquivo = "firmware.zqx") {
    std::vector<Mensagem> caixas;
    wxTEST_DIALOG(
        {
          j.Clica(botao);
          PumpUntil([&] { return !caixas.empty(); }, kEsperaFalha);
        },
        ExpectArquivo(Caminho(arquivo)), ExpectMensagem(&caixas));
    return caixas;
  }

  zqxtest::ContaDialogos inesperados_;
  std::vector<uint8_t> binario_;
  std::vector<std::string> srec_;
  std::vector<int> gauge_;
};

// "HABILITAR BOOTLOADER", and "Bootloader" > "Gravar" which runs the same
// update: the check, the enable request, "Desligue o Nobreak", 19200 baud,
// the header, every line, 2400 baud, the new status record.
TEST_F(Gravacao, HabilitarBootloaderGravaAImagem) {
  const struct {
    const char* caso;
    void (*inicia)(const Janela& j);
  } entradas[] = {
      {"HABILITAR BOOTLOADER", [](const Janela& j) { j.Clica(M::ID_WXBUTTON13); }},
      {"Bootloader > Gravar", [](const Janela& j) { j.Menu(M::ID_MNU_GRAVAR); }},
  };
  for (const auto& entrada : entradas) {
    SCOPED_TRACE(entrada.caso);
    gauge_.clear();
    Habilita(entrada.inicia);
  }
}

void Gravacao::Habilita(void (*inicia)(const Janela& j)) {
  Dispositivo d(Config(false));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  ASSERT_TRUE(j.Conecta());
  ASSERT_TRUE(j.Mede());

  ASSERT_NE(j.Texto(M::ID_WXEDIT6), "");

  std::vector<Mensagem> caixas, gravado;
  std::string statusNaCaixa, leituraNaCaixa;
  bool atualizou = false;
  wxTEST_DIALOG(
      {
        inicia(j);
        atualizou = Atualizou(j);
      },
      ExpectArquivo(Caminho("firmware.zqx")),
      // While the box is open the timers tick: the measurement poll must stay
      // back (it would talk to a device being switched off, and re-enable the
      // buttons in the middle of the update).
      ExpectMensagem(&caixas, [&] {
        j.Tique(M::ID_WXTIMER2);
        statusNaCaixa = j.Status();
        PumpFor(500);
        leituraNaCaixa = j.Texto(M::ID_WXEDIT6);
      }),
      ExpectMensagem(&gravado));
  ASSERT_TRUE(atualizou) << j.Log();
  EsperaGravado(j, gravado);

  EsperaFlash(d);
  EXPECT_EQ(j.Habilitados(Janela::BotoesHabilitacao()), Janela::BotoesNaLista());
  ASSERT_EQ(caixas.size(), 1u);
  EXPECT_EQ(caixas[0].texto, "Desligue o Nobreak");
  EXPECT_EQ(caixas[0].titulo, "Bootloader");
  EXPECT_TRUE(caixas[0].estilo & wxOK);
  EXPECT_EQ(statusNaCaixa, "Pronto");
  EXPECT_EQ(leituraNaCaixa, "") << "the readings from before the update stayed on screen";
  EXPECT_EQ(gauge_, GaugeEsperado(static_cast<int>(srec_.size())));

  // On the wire: the enable request and its pause, every record once, then
  // the query at 2400 baud; no measurement poll in between.
  const std::vector<zqxsim::Quadro> quadros = d.Quadros();
  const int habilita = Posicao(quadros, kHabilita);
  ASSERT_GE(habilita, 0);
  EXPECT_EQ(quadros[habilita + 1].bytes, std::vector<uint8_t>{0x5E});
  const int consulta = Posicao(quadros, kConsulta, habilita);
  ASSERT_GT(consulta, habilita);
  std::vector<std::string> recebidas;
  for (int i = habilita + 2; i < consulta; ++i) {
    EXPECT_EQ(quadros[i].tipo, zqxsim::TipoQuadro::SREC) << "unit " << i;
    recebidas.emplace_back(quadros[i].bytes.begin(), quadros[i].bytes.end());
  }
  EXPECT_EQ(recebidas, srec_);

  const std::string log = j.Log();
  const std::vector<std::string> ordem = {
      "Carregando Arquivo",          "Arquivo Carregado Modelo=5Hardware=2",
      "Arquivo Correto",             "Mudando Velocidade",
      "Veloc 19200",                 "Veloc 2400"};
  size_t onde = 0;
  for (const std::string& trecho : ordem) {
    const size_t achou = log.find(trecho, onde);
    ASSERT_NE(achou, std::string::npos) << trecho << " missing or out of order";
    onde = achou;
  }
  // The header's bytes 0 to 67 on a line of their own.
  const std::vector<uint8_t> cabecalho = zqxsim::CarregadorBoot::Cabecalho(5, 2, 14);
  std::string linhaCabecalho = " - ";
  for (int i = 0; i < 68; ++i) linhaCabecalho += " " + std::to_string(cabecalho[i]);
  EXPECT_NE(log.find(linhaCabecalho + "\n"), std::string::npos) << linhaCabecalho;
  EXPECT_EQ(Conta(log, kFalhaBootloader), 0);
  EXPECT_EQ(Conta(log, "Versao Incorreta"), 0);

  // Back to normal: the measurement poll works at 2400 baud.
  ASSERT_TRUE(j.Mede());
  EXPECT_NE(j.Texto(M::ID_WXEDIT6), "");
}

// "ATUALIZAR FIRMWARE" for a device already in its bootloader: no check, no
// enable request, straight to 19200 baud. Clicked while the first query of
// the connection is still pending, which it replaces.
TEST_F(Gravacao, AtualizarFirmwareComBootloaderJaAtivo) {
  const size_t registradas = zqxtest::HistoricoLido().size();
  Dispositivo d(Config(true));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  j.Clica(M::ID_WXBUTTON1);
  ASSERT_EQ(j.Status(), "Comunicando...");

  ASSERT_TRUE(AtualizaFirmware(j, "firmware.zqx")) << j.Log();

  EsperaFlash(d);
  EXPECT_EQ(gauge_, GaugeEsperado(static_cast<int>(srec_.size())));
  EXPECT_EQ(ContaTipo(d.Quadros(), zqxsim::TipoQuadro::SREC), static_cast<int>(srec_.size()));
  EXPECT_EQ(Posicao(d.Quadros(), kHabilita), -1);
  const std::string log = j.Log();
  EXPECT_EQ(Conta(log, "Arquivo Correto"), 0);
  EXPECT_EQ(Conta(log, "Mudando Velocidade"), 1);
  EXPECT_EQ(Conta(log, kFalhaBootloader), 0);
  // This PC trusts no key: flashed as always, and the log says it is unsigned.
  EXPECT_NE(log.find("O arquivo " + Caminho("firmware.zqx") +
                     " não está assinado (nenhuma chave confiável neste PC)."),
            std::string::npos)
      << log;

  // In the history: the connection's read, replaced by the update, then the
  // update, with the device known from the header before and from its
  // record after.
  ASSERT_TRUE(PumpUntil([&] { return zqxtest::HistoricoLido().size() == registradas + 2; },
                        kEspera));
  const std::vector<AcaoHistorico> acoes = zqxtest::HistoricoLido();
  const AcaoHistorico& leitura = acoes[registradas];
  const AcaoHistorico& gravacao = acoes[registradas + 1];
  EXPECT_EQ(leitura.comando, "status");
  EXPECT_EQ(leitura.codigo, 130);
  EXPECT_EQ(gravacao.comando, "flash");
  EXPECT_EQ(gravacao.codigo, 0) << gravacao.mensagem;
  EXPECT_EQ(gravacao.pedido["pacote"], Caminho("firmware.zqx"));
  EXPECT_EQ(gravacao.pedido["semHabilitar"], true);
  EXPECT_EQ(gravacao.confirmado["linhas"], static_cast<int>(srec_.size()));
  EXPECT_EQ(gravacao.antes.modelo, 5);
  ASSERT_TRUE(gravacao.depois.has_value());
  EXPECT_EQ(gravacao.depois->firmware, gravacao.confirmado["versaoFirmware"].get<int>());
}

// "ATUALIZAR FIRMWARE" leaves the setting buttons enabled, and the serial box
// always is: a setting, or a second update from either firmware button or
// "Gravar", taken mid-transfer is refused, so it cannot replace the update's
// group and leave the device half-flashed. No file dialog opens for them.
TEST_F(Gravacao, AjusteEOutraAtualizacaoDuranteAGravacaoSaoRecusados) {
  Dispositivo d(Config(true));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  j.Clica(M::ID_WXBUTTON1);

  bool atualizou = false;
  std::vector<Mensagem> caixas, gravado;
  wxTEST_DIALOG(
      {
        j.Clica(M::ID_WXBUTTON14);
        ASSERT_TRUE(Acompanha(j, [&] { return !gauge_.empty(); })) << j.Log();
        j.Clica(M::ID_WXBUTTON13);
        j.Clica(M::ID_WXBUTTON14);
        j.Menu(M::ID_MNU_GRAVAR);
        j.Clica(M::ID_WXBUTTON2);
        wxTextCtrl* serial = j.Controle<wxTextCtrl>(M::ID_WXEDIT4);
        serial->ChangeValue("ABCDEFGHIJKLMN");
        wxCommandEvent enter(wxEVT_TEXT_ENTER, M::ID_WXEDIT4);
        enter.SetEventObject(serial);
        serial->GetEventHandler()->ProcessEvent(enter);
        atualizou = Atualizou(j);
      },
      ExpectArquivo(Caminho("firmware.zqx")), ExpectMensagem(&caixas), ExpectMensagem(&gravado));
  ASSERT_TRUE(atualizou) << j.Log();
  EsperaGravado(j, gravado);

  EsperaFlash(d);
  EXPECT_EQ(gauge_, GaugeEsperado(static_cast<int>(srec_.size())));
  ASSERT_EQ(caixas.size(), 1u);
  EXPECT_EQ(caixas[0].texto, "Uma atualização de firmware já está em andamento.");
  const std::string log = j.Log();
  EXPECT_EQ(Conta(log, "[MonitorFrm::EnviaAjuste]Atualização de firmware em andamento: nada enviado"), 2);
  EXPECT_EQ(Conta(log, "[MonitorFrm::IniciaAtualizacao]Atualização de firmware em andamento: nada enviado"), 2);
  EXPECT_EQ(Conta(log, "Carregando Arquivo"), 1);
  EXPECT_EQ(ContaTipo(d.Quadros(), zqxsim::TipoQuadro::SREC), static_cast<int>(srec_.size()));
  const std::vector<uint8_t> modoSoftware = {0xFF, 0x09, 0x53, 0x00, 0x00, 0xAA, 0x0B, 0x11, 0xFE};
  EXPECT_EQ(Posicao(d.Quadros(), modoSoftware), -1);
}

// Empty lines before the end record are not sent: zero characters would wait
// for an XOFF that never comes and fail the update. The gauge's range is the
// lines the package holds, and it moves as for any package.
TEST_F(Gravacao, LinhasVaziasSaoPuladas) {
  std::vector<std::string> comVazias = srec_;
  comVazias.insert(comVazias.end() - 1, {"", ""});
  comVazias.insert(comVazias.begin() + 3, "");
  Pacote("vazias.zqx", comVazias);
  Dispositivo d(Config(true));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  j.Clica(M::ID_WXBUTTON1);

  ASSERT_TRUE(AtualizaFirmware(j, "vazias.zqx")) << j.Log();
  EsperaFlash(d);
  EXPECT_EQ(ContaTipo(d.Quadros(), zqxsim::TipoQuadro::SREC), static_cast<int>(srec_.size()));
  EXPECT_EQ(Conta(j.Log(), kFalhaBootloader), 0);
  // Every line of the image and the empty element of its final line feed.
  EXPECT_EQ(j.Controle<wxGauge>(M::ID_WXGAUGE1)->GetRange(), static_cast<int>(comVazias.size()) + 1);
  EXPECT_EQ(gauge_, GaugeEsperado(static_cast<int>(srec_.size())));
}

// ---------------------------------------------------------------- refusals

// The device's model and hardware are read from the bootloader's header: a
// header announcing other values than the package's gets not one line, and
// makes the next check compare the package with the header's values.
TEST_F(Gravacao, ModeloEHardwareLidosDoCabecalho) {
  Dispositivo d(Config(false));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  ASSERT_TRUE(j.Conecta());
  ASSERT_TRUE(d.Comando("header-id 7 3"));
  ASSERT_TRUE(d.Comando("bootloader"));
  std::vector<Mensagem> caixas = AteAMensagem(j, M::ID_WXBUTTON14, "firmware.zqx");
  ASSERT_EQ(caixas.size(), 1u) << j.Log();
  EXPECT_EQ(caixas[0].texto,
            "Pacote recusado: é para o modelo 5, hardware 2, e o Nobreak é modelo 7, hardware 3.");
  EXPECT_EQ(ContaTipo(d.Quadros(), zqxsim::TipoQuadro::SREC), 0);

  // The package is for the status record's model 5, hardware 2.
  wxTEST_DIALOG(j.Clica(M::ID_WXBUTTON13), ExpectArquivo(Caminho("firmware.zqx")),
                ExpectMensagem(&caixas));
  ASSERT_EQ(caixas.size(), 2u);
  EXPECT_EQ(caixas[1].texto,
            "Pacote recusado: é para o modelo 5, hardware 2, e o Nobreak é modelo 7, hardware 3.");
  EXPECT_EQ(Conta(j.Log(), "Versao Incorreta Modelo=7Hardware=3"), 2);
}

// ---------------------------------------------------------------- failures

// A header one byte short: the start group fails once the line has been quiet
// for 12000 steps. A minute of real ticks is too long for the suite, so the
// test makes the ticks itself: slowly until the header is in, then as fast as
// the window can take them.
TEST_F(Gravacao, CabecalhoCurtoFalhaDepoisDe12000Passos) {
  zqxsim::Configuracao cfg = Config(true);
  cfg.atrasoCabecalhoMs = 50;
  zqxsim::Simulador sim(cfg);
  std::atomic<bool> cabecalhoEnviado{false};
  sim.AoAvisar([&](const std::string& aviso) {
    if (aviso.find("header sent (69 bytes)") != std::string::npos) cabecalhoEnviado = true;
  });
  ASSERT_EQ(sim.Inicia(), zqxsim::Simulador::kOk);
  ASSERT_EQ(sim.Comando("short-header next"), 0);
  Janela j(zqxtest::Portas(sim.Porta()));
  j.Clica(M::ID_WXBUTTON1);
  wxTEST_DIALOG(j.Clica(M::ID_WXBUTTON14), ExpectArquivo(Caminho("firmware.zqx")));
  ASSERT_EQ(j.Status(), "Comunicando...");

  // No event loop runs from here on: only these ticks move the executor.
  auto tique = [&] { j.Tique(M::ID_WXTIMER1); };
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEspera);
  while (!cabecalhoEnviado && std::chrono::steady_clock::now() < limite) {
    tique();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(cabecalhoEnviado);
  // Ticks counted from the moment the device sent its header: the time-out
  // counts from the last header byte, which came after it.
  int tiques = 0;
  for (; tiques < 300; ++tiques) {
    tique();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::vector<Mensagem> caixas;
  wxTEST_DIALOG(
      {
        while (j.Status() != "Pronto" && tiques < 20000) {
          tique();
          ++tiques;
        }
      },
      ExpectMensagem(&caixas));
  EXPECT_EQ(j.Status(), "Pronto");
  ASSERT_EQ(caixas.size(), 1u);
  const std::string falha =
      "Falha na atualização do firmware: o Bootloader não enviou o cabeçalho de 70 bytes.";
  EXPECT_EQ(caixas[0].texto, Oferecida(falha));
  EXPECT_NE(j.Log().find(falha), std::string::npos);
  EXPECT_GE(tiques, 12000);
  EXPECT_LT(tiques, 20000);
  const std::string log = j.Log();
  EXPECT_EQ(Conta(log, "Veloc 19200"), 1);
  // The port goes back to 2400 baud only to ask the device where it is.
  EXPECT_EQ(Conta(log, "Veloc 2400"), 1);
  EXPECT_EQ(Conta(log, kFalhaBootloader), 0);
  EXPECT_EQ(ContaTipo(sim.Quadros(), zqxsim::TipoQuadro::SREC), 0);
}

// XOFF and XON that reach the window together, from a device that writes
// them in one go or from one whose XON follows at once behind a USB adapter
// that hands bytes over every 16 ms (an FTDI chip's default): every line is
// taken, and the flash holds the image.
TEST_F(Gravacao, XoffEXonJuntosGravamAImagem) {
  const struct {
    const char* caso;
    int xon;
    int latencia;
    const char* cenario;  // a scenario command, or null
  } casos[] = {
      {"XOFF and XON in one write", 0, 0, "burst on"},
      {"XON at once, 16 ms adapter", 0, 16, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    zqxsim::Configuracao cfg = Config(true);
    cfg.atrasoXonMs = c.xon;
    cfg.latenciaUsbMs = c.latencia;
    Dispositivo d(cfg);
    ASSERT_TRUE(d.Iniciado()) << d.Erro();
    if (c.cenario != nullptr) {
      ASSERT_TRUE(d.Comando(c.cenario));
    }
    Janela j(zqxtest::Portas(d.Porta()));
    j.Clica(M::ID_WXBUTTON1);
    gauge_.clear();
    ASSERT_TRUE(AtualizaFirmware(j, "firmware.zqx")) << j.Log();
    EsperaFlash(d);
    EXPECT_EQ(gauge_, GaugeEsperado(static_cast<int>(srec_.size())));
    EXPECT_EQ(ContaTipo(d.Quadros(), zqxsim::TipoQuadro::SREC), static_cast<int>(srec_.size()));
    EXPECT_EQ(Conta(j.Log(), kFalhaBootloader), 0);
  }
}

// The line hung up in the middle of the transfer: the update fails as a port
// lost, named as such (not as the XOFF the line then misses), and the window
// goes back to idle.
TEST_F(Gravacao, LinhaDesligadaNoMeioDaTransferencia) {
  Dispositivo d(Config(true));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  ASSERT_NO_FATAL_FAILURE(TransferenciaEmAndamento(j));
  ASSERT_EQ(gauge_.front(), 32);
  // The simulator opens its next port under a new name.
  const std::string porta = d.Porta();
  ASSERT_TRUE(d.Comando("hangup 3000"));

  std::vector<Mensagem> caixas;
  wxTEST_DIALOG(PumpUntil([&] { return !caixas.empty(); }, kEsperaFalha),
                ExpectMensagem(&caixas));
  ASSERT_EQ(caixas.size(), 1u) << j.Log();
  // The port's sentence, and the line the update stopped at.
  EXPECT_EQ(caixas[0].texto.rfind("A porta " + porta + " foi desconectada.", 0), 0u)
      << caixas[0].texto;
  EXPECT_NE(caixas[0].texto.find(" do pacote ("), std::string::npos) << caixas[0].texto;
  EXPECT_EQ(caixas[0].texto.find("XOFF"), std::string::npos) << caixas[0].texto;
  EXPECT_EQ(j.Status(), "Pronto");
  EXPECT_EQ(Conta(j.Log(), "Veloc 2400"), 0);
  EXPECT_NE(d.Sim().Flash(), binario_);
  EXPECT_NE(j.Texto(M::ID_WXEDIT1), "VERSÃO: 2.15");
  // The window keeps ticking and stays usable; the gauge is back at 0, and a
  // new update starts from it.
  wxGauge* gauge = j.Controle<wxGauge>(M::ID_WXGAUGE1);
  EXPECT_EQ(gauge->GetValue(), 0);
  std::vector<Mensagem> outra;
  wxTEST_DIALOG(
      {
        j.Clica(M::ID_WXBUTTON14);
        EXPECT_EQ(gauge->GetValue(), 0);
        PumpUntil([&] { return !outra.empty(); }, kEsperaAtualizacao);
      },
      ExpectArquivo(Caminho("firmware.zqx")), ExpectMensagem(&outra));
  ASSERT_EQ(outra.size(), 1u);
  // The hang-up took the port away: nothing is tried on it.
  EXPECT_EQ(outra[0].texto, "Conecte o Nobreak antes de gravar o firmware.");
}

// During an update the warning line is the update's: what the link said
// before goes when the transfer starts (here, the device in its bootloader
// did not answer the connection's query), and a failure leaves its first
// line there, with the gauge back at 0.
TEST_F(Gravacao, AvisoEGaugeSaoDaAtualizacao) {
  Dispositivo d(Config(true));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  ASSERT_TRUE(j.Conecta());
  ASSERT_TRUE(PumpUntil([&] { return j.Rotulo(M::ID_WXSTATICTEXTAVISO) != ""; }, kEsperaFalha));
  wxTEST_DIALOG(j.Clica(M::ID_WXBUTTON14), ExpectArquivo(Caminho("firmware.zqx")));
  ASSERT_TRUE(Acompanha(j, [&] { return !gauge_.empty(); })) << j.Log();
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXTAVISO), "") << "a warning of the link's during the update";

  ASSERT_TRUE(d.Comando("drop next"));
  std::vector<Mensagem> caixas;
  wxTEST_DIALOG(PumpUntil([&] { return !caixas.empty(); }, kEsperaFalha),
                ExpectMensagem(&caixas, {}, wxID_NO));
  ASSERT_EQ(caixas.size(), 1u) << j.Log();
  EXPECT_EQ(j.Controle<wxGauge>(M::ID_WXGAUGE1)->GetValue(), 0);
  std::string aviso = j.Rotulo(M::ID_WXSTATICTEXTAVISO);
  for (char& c : aviso) {
    if (c == '\n') c = ' ';
  }
  EXPECT_EQ(aviso, caixas[0].texto.substr(0, caixas[0].texto.find('\n')));
  EXPECT_EQ(aviso.rfind("Falha na atualização do firmware", 0), 0u) << aviso;
}

// ---------------------------------------------------------------- a failed update recovered

// An update that fails in the middle of the transfer leaves the device in its
// bootloader: the message offers to update again from the header, the
// technician answers Yes and switches the device off and on, and the same
// package is flashed whole.
TEST_F(Gravacao, FalhaNoMeioOfereceGravarDeNovoDesdeOCabecalho) {
  Dispositivo d(Config(true));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  ASSERT_NO_FATAL_FAILURE(TransferenciaEmAndamento(j));
  // The XOFF of the next line never comes.
  ASSERT_TRUE(d.Comando("drop next"));

  std::vector<Mensagem> caixas, gravado;
  bool atualizou = false;
  wxTEST_DIALOG(
      {
        PumpUntil([&] { return !caixas.empty(); }, kEsperaFalha);
        atualizou = Atualizou(j);
      },
      ExpectMensagem(&caixas, [&] { ASSERT_TRUE(d.Comando("bootloader")); }, wxID_YES),
      ExpectMensagem(&gravado));
  ASSERT_TRUE(atualizou) << j.Log();
  EsperaGravado(j, gravado);
  ASSERT_EQ(caixas.size(), 1u);
  EXPECT_EQ(caixas[0].texto.rfind("Falha na atualização do firmware: o Bootloader não confirmou (XOFF)", 0), 0u)
      << caixas[0].texto;
  EXPECT_NE(caixas[0].texto.find(AvisosJanela::OfertaNoBootloader().utf8_string()), std::string::npos);
  EXPECT_TRUE(caixas[0].estilo & wxYES_NO);
  EsperaFlash(d);
  EXPECT_EQ(Conta(j.Log(), "Mudando Velocidade"), 2);
}

// A device stuck in its bootloader never answers the connection's query:
// "Gravar" is not held back by it, and, with nothing to check the package
// against, offers the update from the header instead of the enable request.
TEST_F(Gravacao, GravarSemRespostaDoDispositivoOfereceOCabecalho) {
  Dispositivo d(Config(true));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  j.Clica(M::ID_WXBUTTON1);
  ASSERT_EQ(j.Status(), "Comunicando...");

  std::vector<Mensagem> caixas, gravado;
  bool atualizou = false;
  wxTEST_DIALOG(
      {
        j.Menu(M::ID_MNU_GRAVAR);
        atualizou = Atualizou(j);
      },
      ExpectArquivo(Caminho("firmware.zqx")), ExpectMensagem(&caixas, {}, wxID_YES),
      ExpectMensagem(&gravado));
  ASSERT_TRUE(atualizou) << j.Log();
  EsperaGravado(j, gravado);
  ASSERT_EQ(caixas.size(), 1u);
  EXPECT_EQ(caixas[0].texto, AvisosJanela::SemIdentidade().utf8_string() + "\n\n" +
                                 AvisosJanela::OfertaCabecalho().utf8_string());
  EsperaFlash(d);
  EXPECT_EQ(Posicao(d.Quadros(), kHabilita), -1);
  EXPECT_EQ(Conta(j.Log(), "Versao Incorreta"), 0);
}

// Closing the window during an update asks whether to stop it; confirmed, the
// window goes once the update has stopped.
TEST_F(Gravacao, FecharDuranteAGravacaoPerguntaEInterrompe) {
  Dispositivo d(Config(true));
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  ASSERT_NO_FATAL_FAILURE(TransferenciaEmAndamento(j));

  std::vector<Mensagem> caixas;
  bool fechou = false;
  wxTEST_DIALOG(fechou = j.Fecha(), ExpectMensagem(&caixas, {}, wxID_YES), ExpectMensagem(&caixas));
  EXPECT_TRUE(fechou);
  ASSERT_EQ(caixas.size(), 2u);
  EXPECT_EQ(caixas[0].texto, "Interromper a gravação? O dispositivo ficará no bootloader.");
  EXPECT_NE(caixas[1].texto.find(AvisosJanela::Retomada().utf8_string()), std::string::npos);
  EXPECT_LT(ContaTipo(d.Quadros(), zqxsim::TipoQuadro::SREC), static_cast<int>(srec_.size()));
}

}  // namespace
