// The whole firmware update sequence on the real executor, with the test
// playing the device and its bootloader on a pseudo-terminal one executor
// step at a time: no timer and no window, so every path, the 12000-step
// header time-out included, runs in milliseconds.
#include "SequenciaAtualizacao.h"

#include <termios.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Bootloader.h"
#include "BufferResposta.h"
#include "CarregadorBoot.h"
#include "EstadoDispositivo.h"
#include "UpsMaster.h"
#include "ComandoUPS.h"
#include "RegistroStatus.h"
#include "log_conta.h"
#include "pacote_linhas.h"
#include "pty_peer.h"
#include "srecord_texto.h"

namespace {

using Bytes = std::vector<unsigned char>;
using S = SequenciaAtualizacao;

const Bytes kHabilita = {0xFF, 0x09, 0x53, 0x00, 0x00, 0x55, 0x04, 0xB5, 0xFE};
const Bytes kConsulta = {0xFF, 0x09, 0x53, 0x83, 0x00, 0x00, 0x00, 0xDF, 0xFE};
const Bytes kPausa = {0x5E};
constexpr unsigned char kXoff = 0x13, kXon = 0x11;
// The device: its status record and its bootloader's header say model 5,
// hardware 2, the package's; after the update it reports the package's
// firmware.
constexpr int kModelo = 5, kHardware = 2;
constexpr int kModeloCabecalho = kModelo, kHardwareCabecalho = kHardware;
constexpr int kFirmwarePacote = 15;
constexpr int kRegistros = 40;
// A step cap far beyond the longest wait (the header's 12000 quiet steps).
constexpr int kMaximoPassos = 20000;

// What the played device does wrong. Lines are counted as sent, from 1; 0
// is none, 1 is yes for the others.
struct Defeitos {
  int semFlag = 0;          // its status record lacks the bootloader flag
  int mudoHabilitacao = 0;  // no answer to the enable request
  int cabecalhoCurto = 0;   // a header of 69 bytes
  int cabecalhoLogo = 0;    // the header is there by the step that starts its wait
  int semXoff = 0;          // this line gets no XOFF
  int semXon = 0;           // this line gets its XOFF, never its XON
  int rajadas = 0;          // every line's XOFF and XON come in one write
  int desliga = 0;          // the line hangs up when this line arrives
  int mudoConsulta = 0;     // no answer to the query after the last line
  int outroHardware = 0;    // the header announces this hardware version instead
  int firmwareDepois = 0;   // after the last line it reports this firmware instead
};

Defeitos Com(int Defeitos::*defeito, int valor = 1) {
  Defeitos d;
  d.*defeito = valor;
  return d;
}

// The image: an S0, kRegistros S1 records, an empty line as the third line of
// the package, and the S7 end record; the package ends with the empty element
// of the final line feed.
std::vector<std::string> Imagem() {
  std::vector<std::string> linhas = {zqxtest::SRecord('0', 2, 0, {'z', 'q', 'x'})};
  for (int i = 0; i < kRegistros; ++i) {
    linhas.push_back(zqxtest::SRecord('1', 2, 16 * i, std::vector<uint8_t>(16, uint8_t(i))));
  }
  linhas.insert(linhas.begin() + 2, "");
  linhas.push_back(zqxtest::SRecord('7', 4, 0, {}));
  return linhas;
}

// The package lines that are sent: the image without its empty lines.
std::vector<std::string> Enviaveis() {
  std::vector<std::string> linhas;
  for (const std::string& l : Imagem()) {
    if (!l.empty()) linhas.push_back(l);
  }
  return linhas;
}

// The executor on a fresh pseudo-terminal, the package of Imagem() for model
// 5, hardware 2, and the test playing the device with `defeitos`.
class Bancada {
 public:
  explicit Bancada(const Defeitos& d = Defeitos()) : defeitos(d) {
    EXPECT_TRUE(peer.Aberto());
    std::ofstream imagem("imagem.srec", std::ios::binary);
    for (const std::string& l : Imagem()) imagem << l << "\n";
    imagem.close();
    Bootloader criado;
    EXPECT_TRUE(criado.Criar("imagem.srec", kModelo, kHardware, kFirmwarePacote));
    EXPECT_TRUE(criado.Save("pacote.zqx"));
    EXPECT_TRUE(pacote.Load("pacote.zqx"));
    master = std::make_unique<UpsMaster>(peer.Porta(), 2400);
    EXPECT_EQ(master->Connect(), UPSMASTER_IDLE);
  }

  // Runs an update from `entrada` to its end, playing the device; keeps what
  // every answer said. Returns the last answer.
  S::Passo Executa(S::Entrada entrada, int modelo = kModelo, int hardware = kHardware) {
    S::Passo passo = seq.Inicia(&pacote, entrada, modelo, hardware);
    Anota(passo);
    while (passo.acao == S::ACAO_ENFILEIRA) {
      EXPECT_TRUE(seq.EmAndamento());
      std::unique_ptr<GrupoComandoUPS> grupo = std::move(passo.grupo);
      master->Add(grupo.get());
      Toca(*grupo, passo.etapa);
      if (master->Contem(grupo.get())) {
        ADD_FAILURE() << "group of step " << passo.etapa << " never finished";
        master->Retira(grupo.get());
      }
      passo = seq.Avanca(*grupo);
      Anota(passo);
    }
    EXPECT_FALSE(seq.EmAndamento());
    return passo;
  }

  void Anota(const S::Passo& p) {
    if (p.acao == S::ACAO_ENFILEIRA) {
      etapas.push_back(p.etapa);
      EXPECT_NE(p.grupo, nullptr);
      EXPECT_FALSE(p.status.empty());
    } else {
      EXPECT_EQ(p.grupo, nullptr);
    }
    if (p.gauge >= 0) gauge.push_back(p.gauge);
    if (!p.aviso.empty()) avisos.push_back(p.aviso.utf8_string());
    if (p.velocidade != 0) velocidades.push_back(p.velocidade);
    if (p.modelo >= 0) cabecalho = {p.modelo, p.hardware};
  }

  // One executor step.
  void Tique() { master->Exec(); }
  // Steps until `grupo` has finished, or the cap.
  void AteTerminar(const GrupoComandoUPS& grupo) {
    for (int i = 0; i < kMaximoPassos && master->Contem(&grupo); ++i) Tique();
  }

  // Plays the device for the group of `etapa`, already queued.
  void Toca(const GrupoComandoUPS& grupo, S::Etapa etapa) {
    Tique();  // enters execution: nothing is sent yet
    switch (etapa) {
      case S::ETAPA_HABILITACAO:
        Responde(grupo, kHabilita, defeitos.mudoHabilitacao,
                 defeitos.semFlag ? 0 : zqxsim::EstadoDispositivo::kFlagBootloader);
        break;
      case S::ETAPA_CONSULTA:
        Responde(grupo, kConsulta, defeitos.mudoConsulta, 0,
                 defeitos.firmwareDepois != 0 ? defeitos.firmwareDepois : kFirmwarePacote);
        break;
      case S::ETAPA_CABECALHO:
        TocaCabecalho(grupo);
        break;
      default:
        TocaLinha(grupo);
        break;
    }
  }

  // A ZQX request answered (unless `mudo`) by the status record with `flags`
  // (and `firmware`, when not 0), then the pause byte.
  void Responde(const GrupoComandoUPS& grupo, const Bytes& pedido, bool mudo, uint8_t flags,
                int firmware = 0) {
    Tique();
    EXPECT_EQ(peer.Recebe(pedido.size(), 1000), pedido);
    if (!mudo) {
      zqxsim::EstadoDispositivo dispositivo;
      dispositivo.modelo = kModelo;
      dispositivo.hardware = kHardware;
      if (firmware != 0) dispositivo.firmware = static_cast<uint8_t>(firmware);
      const std::vector<uint8_t> registro = dispositivo.RegistroStatus(flags);
      ASSERT_TRUE(peer.Envia(Bytes(registro.begin(), registro.end())));
    }
    AteTerminar(grupo);
    if (!mudo) {
      EXPECT_EQ(peer.Recebe(1, 1000), kPausa);
    }
  }

  void TocaCabecalho(const GrupoComandoUPS& grupo) {
    Tique();  // the reconnect at 19200 baud
    EXPECT_EQ(peer.Velocidade(), static_cast<speed_t>(B19200));
    if (!defeitos.cabecalhoLogo) Tique();  // "Cabecalho" starts
    std::vector<uint8_t> bytes =
        zqxsim::CarregadorBoot::Cabecalho(
            kModeloCabecalho, defeitos.outroHardware != 0 ? defeitos.outroHardware : kHardwareCabecalho,
            14);
    if (defeitos.cabecalhoCurto) bytes.pop_back();
    ASSERT_TRUE(peer.Envia(Bytes(bytes.begin(), bytes.end())));
    AteTerminar(grupo);
  }

  void TocaLinha(const GrupoComandoUPS& grupo) {
    const int numero = static_cast<int>(recebidas.size()) + 1;
    Tique();  // the line goes out
    const std::vector<std::string> linhas = Enviaveis();
    const size_t tamanho = numero <= static_cast<int>(linhas.size()) ? linhas[numero - 1].size() : 1;
    const Bytes lidos = peer.Recebe(tamanho, 1000);
    recebidas.emplace_back(lidos.begin(), lidos.end());
    if (numero == defeitos.desliga) {
      peer.Desliga();
    } else if (defeitos.rajadas) {
      ASSERT_TRUE(peer.Envia({kXoff, kXon}));
    } else if (numero == defeitos.semXon) {
      ASSERT_TRUE(peer.Envia({kXoff}));
    } else if (numero != defeitos.semXoff) {
      ASSERT_TRUE(peer.Envia({kXoff}));
      Tique();
      ASSERT_TRUE(peer.Envia({kXon}));
    }
    AteTerminar(grupo);
  }

  int NoLog(const std::string& trecho) { return zqxtest::ContaLinhas(log, trecho); }

  const Defeitos defeitos;
  zqxtest::PtyPeer peer;
  zqxtest::LogCapturado log{"sequencia_log.txt"};
  std::unique_ptr<UpsMaster> master;
  Bootloader pacote;
  S seq;

  std::vector<int> etapas;
  std::vector<int> gauge;
  std::vector<std::string> avisos;
  std::vector<int> velocidades;
  std::vector<int> cabecalho;
  std::vector<std::string> recebidas;
};

// The steps a whole update queues after the header: every line, the end
// record, the query.
std::vector<int> EtapasDasLinhas() {
  std::vector<int> e(Enviaveis().size() - 1, S::ETAPA_LINHA);
  e.push_back(S::ETAPA_ULTIMA_LINHA);
  e.push_back(S::ETAPA_CONSULTA);
  return e;
}

TEST(Sequencia, HabilitaGravaTodasAsLinhasEConclui) {
  Bancada b;
  const S::Passo fim = b.Executa(S::ENTRADA_HABILITA);
  ASSERT_EQ(fim.acao, S::ACAO_CONCLUIDA) << fim.mensagem;
  EXPECT_EQ(fim.etapa, S::ETAPA_CONSULTA);
  EXPECT_TRUE(fim.mensagem.empty());

  std::vector<int> esperadas = {S::ETAPA_HABILITACAO, S::ETAPA_CABECALHO};
  for (int e : EtapasDasLinhas()) esperadas.push_back(e);
  EXPECT_EQ(b.etapas, esperadas);
  EXPECT_EQ(b.recebidas, Enviaveis()) << "every line once, in order, the empty one skipped";
  EXPECT_EQ(b.avisos, std::vector<std::string>{"Desligue o Nobreak"});
  EXPECT_EQ(b.velocidades, (std::vector<int>{19200, 2400}));
  // Reset at the start; the first line is not counted, the 33rd counted line
  // shows 32; the end record puts it back to 0.
  EXPECT_EQ(b.gauge, (std::vector<int>{0, 32, 0}));
  EXPECT_EQ(b.cabecalho, (std::vector<int>{kModeloCabecalho, kHardwareCabecalho}));
  EXPECT_EQ(b.peer.Velocidade(), static_cast<speed_t>(B2400));

  const int total = static_cast<int>(Enviaveis().size());
  EXPECT_EQ(b.seq.TotalLinhas(), total);
  EXPECT_EQ(b.seq.LinhasConfirmadas(), total);
  long bytes = 0;
  for (const std::string& l : Enviaveis()) bytes += static_cast<long>(l.size());
  EXPECT_EQ(b.seq.BytesConfirmados(), bytes);
  EXPECT_EQ(b.seq.LinhaPacote(), total + 1) << "the S7 line's number counts the empty line";

  const std::vector<std::string> ordem = {"Arquivo Carregado Modelo=5Hardware=2", "Arquivo Correto",
                                          "Mudando Velocidade"};
  const std::vector<std::string> linhas = b.log.Linhas();
  size_t onde = 0;
  for (const std::string& trecho : ordem) {
    while (onde < linhas.size() && linhas[onde].find(trecho) == std::string::npos) ++onde;
    EXPECT_LT(onde, linhas.size()) << trecho << " missing or out of order";
  }
  const std::vector<uint8_t> bytesCabecalho =
      zqxsim::CarregadorBoot::Cabecalho(kModeloCabecalho, kHardwareCabecalho, 14);
  std::string linhaCabecalho;
  for (int i = 0; i < 68; ++i) linhaCabecalho += " " + std::to_string(bytesCabecalho[i]);
  // A line of its own: the received bytes also trail the port's log lines.
  EXPECT_EQ(std::count(linhas.begin(), linhas.end(), linhaCabecalho), 1);
  EXPECT_EQ(b.NoLog("Falha"), 0);
}

// Bytes already waiting when a wait that sends nothing starts count: every
// line whose XOFF and XON come in one write (a fast flash, a USB adapter's
// packet) is taken in the step that reads both, and a header already there
// when "Cabecalho" starts is taken whole.
TEST(Sequencia, RespostasJuntasGravamTodasAsLinhas) {
  const struct {
    const char* caso;
    Defeitos defeitos;
  } casos[] = {
      {"XOFF and XON of every line in one write", Com(&Defeitos::rajadas)},
      {"the header by the step that starts its wait", Com(&Defeitos::cabecalhoLogo)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Bancada b(c.defeitos);
    const S::Passo fim = b.Executa(S::ENTRADA_CABECALHO);
    ASSERT_EQ(fim.acao, S::ACAO_CONCLUIDA) << fim.mensagem;
    EXPECT_EQ(b.recebidas, Enviaveis());
    EXPECT_EQ(b.cabecalho, (std::vector<int>{kModeloCabecalho, kHardwareCabecalho}));
    EXPECT_EQ(b.seq.LinhasConfirmadas(), static_cast<int>(Enviaveis().size()));
    EXPECT_EQ(b.NoLog("Falha"), 0);
  }
}

// Whatever "Linhas" claims, every line goes out once up to the end record
// and the gauge moves as for the true count: a count far too large must not
// hang the transfer or leave the gauge empty, one too small must neither stop
// it early nor fill the gauge at once.
TEST(Sequencia, LinhasDoArquivoNaoGuiamATransferencia) {
  const char* const contagens[] = {"2147483647", "3", "0", "-7"};
  for (const char* contagem : contagens) {
    SCOPED_TRACE(std::string("Linhas=") + contagem);
    Bancada b;
    ASSERT_TRUE(zqxtest::DeclaraLinhas("pacote.zqx", contagem));
    ASSERT_TRUE(b.pacote.Load("pacote.zqx"));
    ASSERT_EQ(b.pacote.getLinhas(), std::atoi(contagem));
    const S::Passo fim = b.Executa(S::ENTRADA_CABECALHO);
    ASSERT_EQ(fim.acao, S::ACAO_CONCLUIDA) << fim.mensagem;
    EXPECT_EQ(b.recebidas, Enviaveis());
    EXPECT_EQ(b.gauge, (std::vector<int>{0, 32, 0}));
    EXPECT_EQ(b.seq.TotalLinhas(), static_cast<int>(Enviaveis().size()));
  }
}

// "ATUALIZAR FIRMWARE": no check against a status record (the one given
// here is another model's), no enable request, no aviso: straight to 19200
// baud, where the bootloader's header must announce the package's device.
TEST(Sequencia, PeloCabecalhoSemVerificacaoNemHabilitacao) {
  Bancada b;
  const S::Passo fim = b.Executa(S::ENTRADA_CABECALHO, 99, 99);
  ASSERT_EQ(fim.acao, S::ACAO_CONCLUIDA) << fim.mensagem;
  std::vector<int> esperadas = {S::ETAPA_CABECALHO};
  for (int e : EtapasDasLinhas()) esperadas.push_back(e);
  EXPECT_EQ(b.etapas, esperadas);
  EXPECT_TRUE(b.avisos.empty());
  EXPECT_EQ(b.recebidas, Enviaveis());
  EXPECT_EQ(b.NoLog("Arquivo Correto"), 0);
  EXPECT_EQ(b.NoLog("Versao Incorreta"), 0);
  EXPECT_EQ(b.NoLog("Mudando Velocidade"), 1);
}

// From the header, another model's bootloader gets not one line: the same
// refusal as from the status record, before the first line.
TEST(Sequencia, PeloCabecalhoRecusaOutroAparelhoAntesDaPrimeiraLinha) {
  Bancada b(Com(&Defeitos::outroHardware, 3));
  const S::Passo fim = b.Executa(S::ENTRADA_CABECALHO);
  EXPECT_EQ(fim.acao, S::ACAO_FALHOU);
  EXPECT_EQ(fim.etapa, S::ETAPA_CABECALHO);
  EXPECT_EQ(fim.mensagem.utf8_string(),
            "Pacote recusado: é para o modelo 5, hardware 2, e o Nobreak é modelo 5, hardware 3.");
  EXPECT_TRUE(b.recebidas.empty());
  EXPECT_EQ(b.cabecalho, (std::vector<int>{kModelo, 3}));
  EXPECT_EQ(b.NoLog("Versao Incorreta Modelo=5Hardware=3"), 1);
  EXPECT_EQ(b.peer.Recebe(1, 200), Bytes()) << "nothing after the header";
}

// Every way an update fails: the step it stops at, the message naming the
// step or the line, and what was logged. Lines are counted as sent.
TEST(Sequencia, CadaFalhaDizAEtapa) {
  const int ultima = static_cast<int>(Enviaveis().size());
  const struct Caso {
    const char* caso;
    Defeitos defeitos;
    int modelo, hardware;
    S::Etapa etapa;
    const char* mensagem;
    const char* registrado;  // a line the log must also hold, or null
    int linhasEnviadas;
  } casos[] = {
      {"model differs", {}, 6, kHardware, S::ETAPA_PACOTE,
       "Pacote recusado: é para o modelo 5, hardware 2, e o Nobreak é modelo 6, hardware 2.",
       "Versao Incorreta Modelo=6Hardware=2", 0},
      {"hardware differs", {}, kModelo, 1, S::ETAPA_PACOTE,
       "Pacote recusado: é para o modelo 5, hardware 2, e o Nobreak é modelo 5, hardware 1.",
       "Versao Incorreta Modelo=5Hardware=1", 0},
      {"enable request unanswered", Com(&Defeitos::mudoHabilitacao), kModelo, kHardware,
       S::ETAPA_HABILITACAO,
       "Falha na atualização do firmware: o Nobreak não respondeu ao pedido de habilitação do "
       "Bootloader.",
       nullptr, 0},
      {"no bootloader flag", Com(&Defeitos::semFlag), kModelo, kHardware, S::ETAPA_HABILITACAO,
       "Nobreak não habilitou Bootloader", "Falha na Comunicação", 0},
      {"short header", Com(&Defeitos::cabecalhoCurto), kModelo, kHardware, S::ETAPA_CABECALHO,
       "Falha na atualização do firmware: o Bootloader não enviou o cabeçalho de 70 bytes.",
       nullptr, 0},
      {"a line without XOFF", Com(&Defeitos::semXoff, 5), kModelo, kHardware, S::ETAPA_LINHA,
       "Falha na atualização do firmware: o Bootloader não confirmou (XOFF) a linha 6 do pacote.",
       "Falha ao receber resposta do Bootloader", 5},
      {"a line without XON", Com(&Defeitos::semXon, 2), kModelo, kHardware, S::ETAPA_LINHA,
       "Falha na atualização do firmware: o Bootloader não ficou pronto (XON) depois da linha 2 "
       "do pacote.",
       "Falha ao receber resposta do Bootloader", 2},
      {"hang-up in the transfer", Com(&Defeitos::desliga, 10), kModelo, kHardware, S::ETAPA_LINHA,
       "Falha na atualização do firmware: o Bootloader não confirmou (XOFF) a linha 11 do pacote.",
       "Falha ao receber resposta do Bootloader", 10},
      {"the last line", Com(&Defeitos::semXoff, ultima), kModelo, kHardware, S::ETAPA_ULTIMA_LINHA,
       "Falha na atualização do firmware: o Bootloader não confirmou (XOFF) a linha 43 do "
       "pacote.",
       nullptr, ultima},
      {"no answer after the last line", Com(&Defeitos::mudoConsulta), kModelo, kHardware,
       S::ETAPA_CONSULTA,
       "Falha na atualização do firmware: o Nobreak não respondeu à consulta depois da gravação.",
       nullptr, ultima},
      {"the status record agrees, the bootloader's header does not", Com(&Defeitos::outroHardware, 3),
       kModelo, kHardware, S::ETAPA_CABECALHO,
       "Pacote recusado: é para o modelo 5, hardware 2, e o Nobreak é modelo 5, hardware 3.",
       "Versao Incorreta Modelo=5Hardware=3", 0},
      {"back with the old firmware", Com(&Defeitos::firmwareDepois, 14), kModelo, kHardware,
       S::ETAPA_CONSULTA,
       "Falha na atualização do firmware: o Nobreak voltou com o firmware 14, e o pacote é do "
       "firmware 15 (42 de 42 linhas gravadas).",
       nullptr, ultima},
      {"back with another firmware", Com(&Defeitos::firmwareDepois, 99), kModelo, kHardware,
       S::ETAPA_CONSULTA,
       "Falha na atualização do firmware: o Nobreak voltou com o firmware 99, e o pacote é do "
       "firmware 15 (42 de 42 linhas gravadas).",
       nullptr, ultima},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    Bancada b(c.defeitos);
    const S::Passo fim = b.Executa(S::ENTRADA_HABILITA, c.modelo, c.hardware);
    EXPECT_EQ(fim.acao, S::ACAO_FALHOU);
    EXPECT_EQ(fim.etapa, c.etapa);
    EXPECT_EQ(fim.mensagem.utf8_string(), c.mensagem);
    EXPECT_EQ(b.NoLog("[SequenciaAtualizacao]" + std::string(c.mensagem)), 1);
    if (c.registrado != nullptr) {
      EXPECT_EQ(b.NoLog(c.registrado), 1);
    }
    EXPECT_EQ(b.NoLog("Falha ao receber resposta do Bootloader"), c.etapa == S::ETAPA_LINHA ? 1 : 0);
    EXPECT_EQ(static_cast<int>(b.recebidas.size()), c.linhasEnviadas);
  }
}

// A record confirms the package only with its firmware version, model and
// hardware all the package's (also when it comes late); otherwise the
// failure names what differs.
TEST(Sequencia, DesacordoConfereFirmwareModeloEHardware) {
  Bancada b;
  const struct {
    int modelo, hardware, firmware;
    const char* falha;  // after "Falha na atualização do firmware: o Nobreak voltou "
  } casos[] = {
      {kModelo, kHardware, kFirmwarePacote, nullptr},
      {kModelo, kHardware, 14, "com o firmware 14, e o pacote é do firmware 15"},
      {6, kHardware, kFirmwarePacote, "como modelo 6, hardware 2, e o pacote é do modelo 5, hardware 2"},
      {kModelo, 3, kFirmwarePacote, "como modelo 5, hardware 3, e o pacote é do modelo 5, hardware 2"},
  };
  for (const auto& c : casos) {
    zqxsim::EstadoDispositivo dispositivo;
    dispositivo.modelo = static_cast<uint8_t>(c.modelo);
    dispositivo.hardware = static_cast<uint8_t>(c.hardware);
    dispositivo.firmware = static_cast<uint8_t>(c.firmware);
    const std::vector<uint8_t> bytes = dispositivo.RegistroStatus(0);
    const RegistroStatus registro(BufferResposta(bytes.data(), static_cast<int>(bytes.size())));
    ASSERT_EQ(registro.VersaoFirmware(), c.firmware);
    const std::string desacordo = S::Desacordo(b.pacote, registro).utf8_string();
    EXPECT_EQ(desacordo, c.falha == nullptr ? std::string()
                                            : "Falha na atualização do firmware: o Nobreak voltou " +
                                                  std::string(c.falha));
  }
}

// Interrompe stops the update at the next line boundary: the line under way
// is finished, nothing more is sent, and the message says where it stopped.
TEST(Sequencia, InterrompeDepoisDaLinhaEmAndamento) {
  Bancada b;
  S::Passo passo = b.seq.Inicia(&b.pacote, S::ENTRADA_CABECALHO, 0, 0);
  for (int grupos = 0; passo.acao == S::ACAO_ENFILEIRA; ++grupos) {
    std::unique_ptr<GrupoComandoUPS> grupo = std::move(passo.grupo);
    b.master->Add(grupo.get());
    b.Toca(*grupo, passo.etapa);
    // The header and two lines have passed; the third has just finished.
    if (grupos == 3) b.seq.Interrompe();
    passo = b.seq.Avanca(*grupo);
  }
  EXPECT_EQ(passo.acao, S::ACAO_INTERROMPIDA);
  EXPECT_EQ(passo.etapa, S::ETAPA_LINHA);
  const std::string esperada =
      "Atualização de firmware interrompida depois de: linha 4 do pacote (3 de 42 linhas "
      "gravadas).";
  EXPECT_EQ(passo.mensagem.utf8_string(), esperada);
  EXPECT_EQ(b.NoLog(esperada), 1);
  EXPECT_EQ(b.recebidas.size(), 3u);
  EXPECT_EQ(b.seq.LinhasConfirmadas(), 3);
  EXPECT_FALSE(b.seq.EmAndamento());
  EXPECT_TRUE(b.peer.Recebe(0, 50).empty()) << "nothing after the interrupted line";
}

// The connection closed under the update: it is forgotten, with a log line.
TEST(Sequencia, AbandonaRegistraOndeParou) {
  Bancada b;
  S::Passo passo = b.seq.Inicia(&b.pacote, S::ENTRADA_HABILITA, kModelo, kHardware);
  ASSERT_EQ(passo.acao, S::ACAO_ENFILEIRA);
  b.seq.Abandona();
  EXPECT_FALSE(b.seq.EmAndamento());
  EXPECT_EQ(b.NoLog("Atualização de firmware abandonada em: pedido de habilitação do Bootloader "
                    "(0 de 42 linhas gravadas)."),
            1);
  b.seq.Abandona();  // nothing under way: nothing logged
  EXPECT_EQ(b.NoLog("abandonada"), 1);
  // A group fed afterwards leads nowhere.
  const S::Passo depois = b.seq.Avanca(*passo.grupo);
  EXPECT_EQ(depois.acao, S::ACAO_FALHOU);
  EXPECT_EQ(depois.etapa, S::ETAPA_NENHUMA);
  EXPECT_TRUE(depois.mensagem.empty());
}

// A package that never ends (unchecked, or no package at all) is refused
// before anything is sent: its lines would be sent round and round.
TEST(Sequencia, PacoteSemLinhaFinalRecusado) {
  zqxtest::LogCapturado log("sem_fim_log.txt");
  std::ofstream("sem-fim.srec") << "S00600004844521B\nS1050000AABB95\n";
  Bootloader semFim;
  ASSERT_TRUE(semFim.Criar("sem-fim.srec", kModelo, kHardware, 15));
  Bootloader vazio;
  for (Bootloader* pacote : {&semFim, &vazio, static_cast<Bootloader*>(nullptr)}) {
    for (S::Entrada entrada : {S::ENTRADA_HABILITA, S::ENTRADA_CABECALHO}) {
      S seq;
      const S::Passo passo = seq.Inicia(pacote, entrada, kModelo, kHardware);
      EXPECT_EQ(passo.acao, S::ACAO_FALHOU);
      EXPECT_EQ(passo.etapa, S::ETAPA_PACOTE);
      EXPECT_EQ(passo.grupo, nullptr);
      EXPECT_EQ(passo.mensagem.utf8_string(), "O pacote de firmware não tem a linha final (S7).");
      EXPECT_FALSE(seq.EmAndamento());
    }
  }
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Mudando Velocidade"), 0);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "Arquivo Correto"), 0);
}

}  // namespace
