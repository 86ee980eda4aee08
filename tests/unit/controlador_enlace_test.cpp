// The link controller's rules without a window: what connecting, the two
// timers, a setting and the start of an update show, and what they refuse.
// The test plays the device on a pseudo-terminal one executor step at a time,
// so every time-out runs in milliseconds.
#include "ControladorEnlace.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AvisosJanela.h"
#include "Bootloader.h"
#include "CarregadorBoot.h"
#include "CatalogoZQX.h"
#include "EstadoDispositivo.h"
#include "log_conta.h"
#include "medicao_respondida.h"
#include "pasta_temporaria.h"
#include "wxlog_capture.h"
#include "pty_peer.h"
#include "quadros_contados.h"
#include "srecord_texto.h"

namespace {

using Bytes = std::vector<unsigned char>;
using C = ControladorEnlace;
using S = SequenciaAtualizacao;

const Bytes kConsulta = {0xFF, 0x09, 0x53, 0x83, 0x00, 0x00, 0x00, 0xDF, 0xFE};
const Bytes kHabilita = {0xFF, 0x09, 0x53, 0x00, 0x00, 0x55, 0x04, 0xB5, 0xFE};
const Bytes kPedidoST2 = {'^', 'P', '0', '0', '3', 'S', 'T', '2'};
const Bytes kReset = {0xFF, 0x09, 0x53, 0x00, 0x00, 0x00, 0x0C, 0x68, 0xFE};
const Bytes kSubtensao100 = {0xFF, 0x09, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC2, 0xFE};
const Bytes kSubtensao90 = {0xFF, 0x09, 0x53, 0x00, 0x02, 0x5A, 0x00, 0xB8, 0xFE};
constexpr unsigned char kXoff = 0x13, kXon = 0x11;
// Far beyond the longest wait here (four sends of 200 quiet steps).
constexpr int kMaximoPassos = 5000;

std::string Utf8(const wxString& s) { return s.utf8_string(); }

// The device's status record: model 5, hardware 2, with `flags`.
Bytes Registro(uint8_t flags = 0) {
  zqxsim::EstadoDispositivo dispositivo;
  dispositivo.modelo = 5;
  dispositivo.hardware = 2;
  const std::vector<uint8_t> r = dispositivo.RegistroStatus(flags);
  return Bytes(r.begin(), r.end());
}

// The pause byte a setting's group sends after its frame.
Bytes Pausa() {
  unsigned char byte[CatalogoZQX::TAM_PAUSA];
  const int n = CatalogoZQX::PacotePausa(byte);
  return Bytes(byte, byte + n);
}

class Controlador : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(peer.Aberto()); }

  wxString Porta() const { return wxString::FromUTF8(peer.Porta()); }

  // Steps until the controller has sent `pedido`, then answers `resposta`.
  void Responde(const Bytes& pedido, const Bytes& resposta) { Responde(peer, pedido, resposta); }
  // The same, with the device on `outro`.
  void Responde(zqxtest::PtyPeer& outro, const Bytes& pedido, const Bytes& resposta) {
    Bytes lidos;
    for (int i = 0; i < kMaximoPassos && lidos.size() < pedido.size(); ++i) {
      c.Passo();
      const Bytes novos = outro.Recebe(pedido.size() - lidos.size(), 5);
      lidos.insert(lidos.end(), novos.begin(), novos.end());
    }
    ASSERT_EQ(lidos, pedido);
    if (!resposta.empty()) {
      ASSERT_TRUE(outro.Envia(resposta));
    }
  }
  // Steps until a group has finished; what that step showed. What the group
  // sent after its request (the pause, the resends) is read and dropped.
  C::Efeito AteTerminar() {
    for (int i = 0; i < kMaximoPassos; ++i) {
      C::Efeito e = c.Passo();
      if (!e.terminou) continue;
      peer.Recebe(0, 20);
      return e;
    }
    ADD_FAILURE() << "no group finished";
    return C::Efeito();
  }
  // Steps until `fim` holds for what a step showed (at most kMaximoPassos);
  // everything the controller wrote meanwhile goes to `*lidos`. What the
  // last step showed.
  C::Efeito AteAnotando(const std::function<bool(const C::Efeito&)>& fim, Bytes* lidos) {
    C::Efeito e;
    for (int i = 0; i < kMaximoPassos; ++i) {
      e = c.Passo();
      const Bytes novos = peer.Recebe(0, 2);
      lidos->insert(lidos->end(), novos.begin(), novos.end());
      if (fim(e)) break;
    }
    return e;
  }
  // Steps until a group has finished or `quadro` has been sent, answering it
  // with the status record; everything the controller wrote meanwhile goes
  // to `*lidos`. What the last step showed.
  C::Efeito AteTerminarAnotando(const Bytes& quadro, Bytes* lidos) {
    bool respondido = false;
    for (int i = 0; i < kMaximoPassos; ++i) {
      C::Efeito e = c.Passo();
      const Bytes novos = peer.Recebe(0, 2);
      lidos->insert(lidos->end(), novos.begin(), novos.end());
      if (!respondido && zqxtest::ContaQuadros(*lidos, quadro) > 0) {
        respondido = true;
        EXPECT_TRUE(peer.Envia(Registro()));
      }
      if (!e.terminou) continue;
      const Bytes resto = peer.Recebe(0, 50);
      lidos->insert(lidos->end(), resto.begin(), resto.end());
      return e;
    }
    ADD_FAILURE() << "no group finished";
    return C::Efeito();
  }
  // Connected, the connection's query answered.
  void Conectado() {
    c.Conecta(Porta());
    ASSERT_TRUE(c.Conectado());
    c.Consulta();
    ASSERT_NO_FATAL_FAILURE(Responde(kConsulta, Registro()));
    ASSERT_TRUE(AteTerminar().passou);
  }
  // A package of two lines (kLinhas) for model `modelo`, hardware 2, loaded.
  void CarregaPacote(int modelo = 5) {
    std::ofstream imagem("imagem.srec", std::ios::binary);
    for (const std::string& linha : kLinhas) imagem << linha << "\n";
    imagem.close();
    Bootloader criado;
    ASSERT_TRUE(criado.Criar("imagem.srec", modelo, 2, 15));
    ASSERT_TRUE(criado.Save("pacote.zqx"));
    wxString recusa;
    ASSERT_EQ(c.CarregaPacote("pacote.zqx", &recusa), 0) << Utf8(recusa);
  }

  // The bootloader played: its header once the start group is queued, and
  // line `numero` answered with XOFF and XON, or not at all when `mudo`.
  void Cabecalho() {
    c.Passo();  // the group enters execution: nothing is done yet
    c.Passo();  // the reconnect at 19200 baud
    c.Passo();  // "Cabecalho" starts: a byte of this step would not be looked at
    const std::vector<uint8_t> cabecalho = zqxsim::CarregadorBoot::Cabecalho(5, 2, 14);
    ASSERT_TRUE(peer.Envia(Bytes(cabecalho.begin(), cabecalho.end())));
  }
  void Linha(int numero, bool mudo = false) {
    const std::string& linha = kLinhas[numero - 1];
    ASSERT_NO_FATAL_FAILURE(Responde(Bytes(linha.begin(), linha.end()), {}));
    if (mudo) return;
    ASSERT_TRUE(peer.Envia({kXoff}));
    c.Passo();
    ASSERT_TRUE(peer.Envia({kXon}));
  }

  const std::vector<std::string> kLinhas = {zqxtest::SRecord('1', 2, 0, std::vector<uint8_t>(16, 1)),
                                            zqxtest::SRecord('7', 4, 0, {})};
  zqxtest::LogCapturado log{"controlador.txt"};
  zqxtest::PtyPeer peer;
  C c;
};

TEST_F(Controlador, PortaQueNaoAbreDizPorQue) {
  const C::Efeito e = c.Conecta("/dev/nao-existe-zqx");
  EXPECT_FALSE(c.Conectado());
  EXPECT_EQ(Utf8(e.status), "Pronto");
  EXPECT_TRUE(e.mudaAviso);
  EXPECT_EQ(e.aviso, AvisosJanela::FalhaAbertura("/dev/nao-existe-zqx", Serial::MOTIVO_INEXISTENTE));
  EXPECT_EQ(e.botoes, C::BOTOES_MANTIDOS);
  // Nothing can be asked without a port.
  EXPECT_EQ(Utf8(c.Consulta().status), "");
  EXPECT_EQ(Utf8(c.Sonda().status), "");
  EXPECT_EQ(c.EnviaAjuste(AcoesAjuste::RESET, {}).resultado, C::ENVIO_SEM_CONEXAO);
  EXPECT_EQ(Utf8(c.RecusaGravacao()), "Conecte o Nobreak antes de gravar o firmware.");
}

// The port stops existing while connected (its link removed, the device
// gone, a poll pending) and comes back behind the same link: told once,
// nothing sent meanwhile, then opened again and asked.
TEST_F(Controlador, PortaQueSomeEVoltaReconecta) {
  const zqxtest::PastaTemporaria pasta;
  ASSERT_FALSE(pasta.Pasta().empty());
  const std::string link = (pasta.Pasta() / "porta").string();
  auto primeiro = std::make_unique<zqxtest::PtyPeer>();
  ASSERT_TRUE(primeiro->Aberto());
  std::filesystem::create_symlink(primeiro->Porta(), link);
  c.Conecta(wxString::FromUTF8(link));
  ASSERT_TRUE(c.Conectado());
  EXPECT_FALSE(c.Vigia().mudaAviso) << "present: nothing to tell";
  c.Mede();
  ASSERT_TRUE(c.Ocupado());

  std::filesystem::remove(link);
  primeiro.reset();
  const C::Efeito perda = c.Vigia();
  EXPECT_TRUE(c.PortaPerdida());
  EXPECT_TRUE(c.Conectado()) << "the port stays chosen";
  EXPECT_TRUE(perda.mudaAviso);
  EXPECT_EQ(Utf8(perda.aviso), "A porta " + link + " foi desconectada.");
  EXPECT_TRUE(perda.limpaMedicoes);
  EXPECT_TRUE(perda.terminou);
  EXPECT_FALSE(perda.passou);
  EXPECT_EQ(Utf8(perda.status), "Pronto");
  EXPECT_EQ(perda.botoes, C::BOTOES_DESABILITADOS);
  EXPECT_FALSE(c.Ocupado());
  // Nothing is sent while it is gone, and it is told once.
  EXPECT_EQ(Utf8(c.Sonda().status), "");
  EXPECT_EQ(c.EnviaAjuste(AcoesAjuste::RESET, {}).resultado, C::ENVIO_SEM_CONEXAO);
  EXPECT_EQ(Utf8(c.RecusaGravacao()), "Conecte o Nobreak antes de gravar o firmware.");
  EXPECT_FALSE(c.Vigia().mudaAviso);

  zqxtest::PtyPeer segundo;
  ASSERT_TRUE(segundo.Aberto());
  std::filesystem::create_symlink(segundo.Porta(), link);
  const C::Efeito volta = c.Vigia();
  EXPECT_FALSE(c.PortaPerdida());
  EXPECT_TRUE(volta.mudaAviso);
  EXPECT_EQ(Utf8(volta.aviso), "");
  EXPECT_EQ(Utf8(volta.status), "Comunicando...");
  EXPECT_EQ(Utf8(volta.porta), "") << "back under the same name";
  ASSERT_NO_FATAL_FAILURE(Responde(segundo, kConsulta, Registro()));
  const C::Efeito resposta = AteTerminar();
  EXPECT_TRUE(resposta.passou);
  EXPECT_TRUE(resposta.registro.has_value());
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[ControladorEnlace::Vigia]A porta " + link +
                                          " foi desconectada."),
            1);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[ControladorEnlace::Vigia]A porta " + link +
                                          " voltou: conectada de novo."),
            1);
}

// Connecting enables the buttons and asks for the record, the buttons left
// enabled; the record shows, clears the warning and gives the identity, and
// is kept until the next connection.
TEST_F(Controlador, ConsultaDaConexaoMostraORegistro) {
  EXPECT_EQ(c.Conecta(Porta()).botoes, C::BOTOES_HABILITADOS);
  EXPECT_EQ(c.UltimoRegistro(), nullptr);
  const C::Efeito consulta = c.Consulta();
  EXPECT_EQ(Utf8(consulta.status), "Comunicando...");
  EXPECT_EQ(consulta.botoes, C::BOTOES_MANTIDOS);
  EXPECT_TRUE(c.Ocupado());
  ASSERT_NO_FATAL_FAILURE(Responde(kConsulta, Registro(0x04)));
  const C::Efeito e = AteTerminar();
  EXPECT_TRUE(e.passou);
  EXPECT_EQ(Utf8(e.status), "Pronto");
  ASSERT_TRUE(e.registro);
  EXPECT_EQ(e.registro->Flags(), 0x04);
  EXPECT_TRUE(e.mudaAviso);
  EXPECT_TRUE(e.aviso.empty());
  EXPECT_EQ(e.botoes, C::BOTOES_HABILITADOS);
  EXPECT_FALSE(c.Ocupado());
  EXPECT_TRUE(c.DispositivoRespondeu());
  EXPECT_EQ(c.Modelo(), 5);
  EXPECT_EQ(c.VersaoHardware(), 2);
  ASSERT_NE(c.UltimoRegistro(), nullptr);
  EXPECT_EQ(c.UltimoRegistro()->Flags(), 0x04);
  c.Conecta(Porta());
  EXPECT_EQ(c.UltimoRegistro(), nullptr) << "the device is forgotten with the connection";
}

// Poll or query: a device that has not answered is asked for its record again;
// one that has gets the measurement poll; nothing while a group runs. Either
// leaves the buttons as they are: a setting clicked meanwhile waits for it.
TEST_F(Controlador, SondaConsultaAteResponderDepoisMede) {
  c.Conecta(Porta());
  const C::Efeito consulta = c.Sonda();
  EXPECT_EQ(Utf8(consulta.status), "Comunicando...");
  EXPECT_EQ(consulta.botoes, C::BOTOES_MANTIDOS);
  EXPECT_TRUE(c.Sonda().status.empty()) << "a group is pending";
  ASSERT_NO_FATAL_FAILURE(Responde(kConsulta, Registro()));
  ASSERT_TRUE(AteTerminar().registro);

  const C::Efeito medicao = c.Sonda();
  EXPECT_EQ(Utf8(medicao.status), "Comunicando...");
  EXPECT_EQ(medicao.botoes, C::BOTOES_MANTIDOS);
  ASSERT_NO_FATAL_FAILURE(Responde(kPedidoST2, {}));
}

// A query that fails before the device ever answered says so with the port;
// once it has answered, a failed poll empties the readings instead.
TEST_F(Controlador, FalhasDizemOQueAconteceu) {
  c.Conecta(Porta());
  c.Consulta();
  const C::Efeito semResposta = AteTerminar();
  EXPECT_FALSE(semResposta.passou);
  EXPECT_EQ(Utf8(semResposta.status), "Pronto");
  EXPECT_EQ(semResposta.aviso, AvisosJanela::SemResposta(Porta()));
  EXPECT_EQ(semResposta.botoes, C::BOTOES_HABILITADOS);
  EXPECT_FALSE(semResposta.limpaMedicoes);

  c.Consulta();
  ASSERT_NO_FATAL_FAILURE(Responde(kConsulta, Registro()));
  ASSERT_TRUE(AteTerminar().passou);
  c.Mede();
  const C::Efeito semMedicao = AteTerminar();
  EXPECT_FALSE(semMedicao.passou);
  EXPECT_TRUE(semMedicao.limpaMedicoes);
  EXPECT_EQ(semMedicao.aviso, AvisosJanela::SemComunicacao());

  // A setting that fails says the device did not answer it (logged), and
  // hands back the record the device last answered, for the screen.
  ASSERT_NE(c.UltimoRegistro(), nullptr);
  const int guardado = c.UltimoRegistro()->Limiar(0);
  c.EnviaAjuste(AcoesAjuste::SUBTENSAO_120, 90);
  const C::Efeito ajuste = AteTerminar();
  EXPECT_FALSE(ajuste.passou);
  const std::string aviso =
      "O dispositivo não respondeu a SUBTENSÃO EM 120V = 90: o valor pode não ter sido aceito.";
  EXPECT_TRUE(ajuste.mudaAviso);
  EXPECT_EQ(Utf8(ajuste.aviso), aviso);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[ControladorEnlace::Passo]" + aviso), 1);
  ASSERT_TRUE(ajuste.registro);
  EXPECT_EQ(ajuste.registro->Limiar(0), guardado);
  EXPECT_EQ(ajuste.botoes, C::BOTOES_HABILITADOS);
}

// A setting clicked while the query runs waits for it, the buttons left
// enabled, and goes out once the query has answered, showing the window busy;
// a value that makes no frame sends nothing.
TEST_F(Controlador, AjusteEsperaAConsultaPendente) {
  c.Conecta(Porta());
  c.Consulta();
  EXPECT_EQ(c.EnviaAjuste(AcoesAjuste::NUMERO_SERIE, wxString("ABC")).resultado,
            C::ENVIO_SEM_QUADRO);
  C::Envio envio = c.EnviaAjuste(AcoesAjuste::SUBTENSAO_120, 100);
  EXPECT_EQ(envio.resultado, C::ENVIO_FEITO);
  EXPECT_TRUE(envio.efeito.status.empty());
  EXPECT_EQ(envio.efeito.botoes, C::BOTOES_MANTIDOS);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[ControladorEnlace::EnviaAjuste]SUBTENSÃO EM 120V = 100: "
                                      "aguarda o fim da comunicação em andamento"),
            1);
  ASSERT_NO_FATAL_FAILURE(Responde(kConsulta, Registro()));
  C::Efeito consulta;
  for (int i = 0; i < kMaximoPassos && !consulta.registro; ++i) consulta = c.Passo();
  ASSERT_TRUE(consulta.registro) << "the query's record is shown";
  EXPECT_FALSE(consulta.terminou) << "the setting behind it is what the caller waits on";
  EXPECT_EQ(Utf8(consulta.status), "Comunicando...");
  EXPECT_EQ(consulta.botoes, C::BOTOES_DESABILITADOS);
  Bytes lidos;
  const C::Efeito e = AteTerminarAnotando(kSubtensao100, &lidos);
  EXPECT_TRUE(e.passou);
  EXPECT_TRUE(e.registro);
  EXPECT_EQ(e.botoes, C::BOTOES_HABILITADOS);
  EXPECT_EQ(zqxtest::ContaQuadros(lidos, kSubtensao100), 1);
}

// A setting clicked while the poll waits for its answer is held, the buttons
// left enabled: the poll's frame is on the wire, and a setting sent over it
// would go out again. Once the poll has answered, it goes out exactly once
// (a RESET resets the device once), followed by its pause and nothing else.
TEST_F(Controlador, AjusteDuranteAMedicaoSaiUmaVezDepoisDaResposta) {
  const struct {
    const char* nome;
    AcoesAjuste::Acao acao;
    AcoesAjuste::Valor valor;
    Bytes quadro;
  } casos[] = {
      {"threshold", AcoesAjuste::SUBTENSAO_120, 100, kSubtensao100},
      {"reset", AcoesAjuste::RESET, AcoesAjuste::Valor(), kReset},
  };
  const std::vector<zqxtest::PedidoSEC> medicao = zqxtest::MedicaoRespondida();
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ASSERT_NO_FATAL_FAILURE(Conectado());
    c.Mede();
    ASSERT_NO_FATAL_FAILURE(Responde(kPedidoST2, {}));
    const C::Envio envio = c.EnviaAjuste(caso.acao, caso.valor);
    EXPECT_EQ(envio.resultado, C::ENVIO_FEITO);
    EXPECT_EQ(envio.efeito.botoes, C::BOTOES_MANTIDOS);
    EXPECT_FALSE(envio.efeito.mudaAviso);
    ASSERT_TRUE(peer.Envia(medicao[0].resposta));
    for (size_t i = 1; i < medicao.size(); ++i) {
      ASSERT_NO_FATAL_FAILURE(Responde(medicao[i].pedido, medicao[i].resposta));
    }
    C::Efeito medicao;
    for (int i = 0; i < kMaximoPassos && !medicao.medicoes; ++i) medicao = c.Passo();
    ASSERT_TRUE(medicao.medicoes) << "the poll passed and its readings are shown";
    EXPECT_FALSE(medicao.terminou);
    EXPECT_EQ(Utf8(medicao.status), "Comunicando...");
    EXPECT_EQ(medicao.botoes, C::BOTOES_DESABILITADOS);

    Bytes lidos;
    const C::Efeito e = AteTerminarAnotando(caso.quadro, &lidos);
    EXPECT_TRUE(e.passou);
    EXPECT_EQ(zqxtest::ContaQuadros(lidos, caso.quadro), 1);
    Bytes esperados = caso.quadro;
    const Bytes pausa = Pausa();
    esperados.insert(esperados.end(), pausa.begin(), pausa.end());
    EXPECT_EQ(lidos, esperados);
  }
}

// A second setting clicked while one is held replaces it: the first is never
// sent, the warning and the log say so, and the newer goes out once the
// poll has ended, here by failing.
TEST_F(Controlador, AjusteRetidoSubstituidoPeloMaisNovo) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  c.Mede();
  ASSERT_NO_FATAL_FAILURE(Responde(kPedidoST2, {}));
  EXPECT_EQ(c.EnviaAjuste(AcoesAjuste::SUBTENSAO_120, 90).resultado, C::ENVIO_FEITO);
  const C::Envio envio = c.EnviaAjuste(AcoesAjuste::RESET, AcoesAjuste::Valor());
  EXPECT_EQ(envio.resultado, C::ENVIO_FEITO);
  const std::string aviso = "SUBTENSÃO EM 120V = 90 não foi enviado: substituído por RESET.";
  EXPECT_TRUE(envio.efeito.mudaAviso);
  EXPECT_EQ(Utf8(envio.efeito.aviso), aviso);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[ControladorEnlace::EnviaAjuste]" + aviso), 1);

  Bytes lidos;
  const C::Efeito e = AteAnotando([](const C::Efeito& x) { return x.limpaMedicoes; }, &lidos);
  ASSERT_TRUE(e.limpaMedicoes) << "the poll failed";
  EXPECT_FALSE(e.terminou);
  EXPECT_EQ(zqxtest::ContaQuadros(lidos, kReset), 0)
      << "nothing goes out before the poll has ended";
  const C::Efeito ajuste = AteTerminarAnotando(kReset, &lidos);
  EXPECT_TRUE(ajuste.passou);
  EXPECT_EQ(zqxtest::ContaQuadros(lidos, kReset), 1);
  EXPECT_EQ(zqxtest::ContaQuadros(lidos, kSubtensao90), 0);
}

// A held setting is dropped, logged, when the link closes or its port goes:
// nothing of it reaches the device afterwards.
TEST_F(Controlador, AjusteRetidoDescartadoAoDesconectarOuPerderAPorta) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  c.Mede();
  ASSERT_NO_FATAL_FAILURE(Responde(kPedidoST2, {}));
  c.EnviaAjuste(AcoesAjuste::RESET, AcoesAjuste::Valor());
  c.Desconecta();
  EXPECT_FALSE(c.Ocupado());
  EXPECT_EQ(zqxtest::ContaLinhas(
                log, "[ControladorEnlace]RESET não foi enviado: a comunicação foi cancelada"),
            1);
  ASSERT_NO_FATAL_FAILURE(Conectado()) << "the next connection sends its query first";
  EXPECT_EQ(peer.Recebe(0, 50), Bytes()) << "and nothing after it";

  c.Mede();
  ASSERT_NO_FATAL_FAILURE(Responde(kPedidoST2, {}));
  c.EnviaAjuste(AcoesAjuste::RESET, AcoesAjuste::Valor());
  peer.Desliga();
  C::Efeito perda;
  for (int i = 0; i < kMaximoPassos && !perda.limpaMedicoes; ++i) perda = c.Vigia();
  ASSERT_TRUE(c.PortaPerdida());
  EXPECT_FALSE(c.Ocupado());
  EXPECT_EQ(zqxtest::ContaLinhas(
                log, "[ControladorEnlace]RESET não foi enviado: a porta foi desconectada"),
            1);
}

// A value its frame cannot carry is refused before anything is queued, with
// the sentence for the box, logged; a value the device does not keep becomes
// the warning, logged; a value it keeps leaves the warning empty.
TEST_F(Controlador, AjusteForaDaFaixaOuNaoAceitoEDito) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  const std::string fora =
      "SOBRETENSÃO EM 220V = 496 está fora da faixa aceita (0 a 255): nada foi enviado.";
  const C::Envio recusado = c.EnviaAjuste(AcoesAjuste::SOBRETENSAO_220, 496);
  EXPECT_EQ(recusado.resultado, C::ENVIO_FORA_DA_FAIXA);
  EXPECT_EQ(Utf8(recusado.recusa), fora);
  EXPECT_FALSE(c.Ocupado());
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[ControladorEnlace::EnviaAjuste]" + fora), 1);
  EXPECT_TRUE(peer.Recebe(1, 50).empty()) << "nothing sent";

  // The simulated device's record holds 100 for the first threshold.
  const struct {
    int pedido;
    Bytes quadro;
    std::string aviso;
  } casos[] = {
      {50, {0xFF, 0x09, 0x53, 0x00, 0x02, 0x32, 0x00, 0x90, 0xFE},
       "O dispositivo não aceitou SUBTENSÃO EM 120V = 50: mantém 100."},
      {100, {0xFF, 0x09, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC2, 0xFE}, ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.pedido);
    ASSERT_EQ(c.EnviaAjuste(AcoesAjuste::SUBTENSAO_120, caso.pedido).resultado, C::ENVIO_FEITO);
    ASSERT_NO_FATAL_FAILURE(Responde(caso.quadro, Registro()));
    const C::Efeito e = AteTerminar();
    EXPECT_TRUE(e.passou);
    EXPECT_TRUE(e.mudaAviso);
    EXPECT_EQ(Utf8(e.aviso), caso.aviso);
  }
  EXPECT_EQ(zqxtest::ContaLinhas(log, "O dispositivo não aceitou"), 1);
}

// "Gravar" is refused while a group runs and while an update is under way;
// a setting is refused during the update, whose group it would replace. The
// poll stays back while "Desligue o Nobreak" waits for the technician, and
// the header's group is queued once confirmed.
TEST_F(Controlador, AtualizacaoRecusaOutrosPedidosEEsperaAConfirmacao) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  ASSERT_NO_FATAL_FAILURE(CarregaPacote());
  // A pending setting holds "Gravar" back; a query or a poll gives way.
  c.EnviaAjuste(AcoesAjuste::RESET, {});
  EXPECT_EQ(Utf8(c.RecusaGravacao()), "Aguarde o fim da comunicação em andamento e tente de novo.");
  ASSERT_NO_FATAL_FAILURE(Responde(kReset, Registro()));
  ASSERT_TRUE(AteTerminar().passou);
  c.Consulta();
  EXPECT_TRUE(c.RecusaGravacao().empty());
  c.Mede();
  EXPECT_TRUE(c.RecusaGravacao().empty());

  const C::Efeito inicio = c.IniciaAtualizacao(S::ENTRADA_HABILITA);
  EXPECT_EQ(inicio.gauge, 0);
  EXPECT_EQ(inicio.botoes, C::BOTOES_DESABILITADOS);
  EXPECT_TRUE(c.AtualizandoFirmware());
  EXPECT_EQ(Utf8(c.RecusaGravacao()), "Uma atualização de firmware já está em andamento.");
  EXPECT_EQ(c.EnviaAjuste(AcoesAjuste::RESET, {}).resultado, C::ENVIO_EM_ATUALIZACAO);

  ASSERT_NO_FATAL_FAILURE(Responde(kHabilita, Registro(RegistroStatus::FLAG_BOOTLOADER)));
  const C::Efeito habilitado = AteTerminar();
  EXPECT_TRUE(habilitado.passou);
  EXPECT_EQ(Utf8(habilitado.confirma), "Desligue o Nobreak");
  EXPECT_EQ(Utf8(habilitado.status), "Pronto");
  EXPECT_FALSE(c.Ocupado());
  EXPECT_TRUE(c.Sonda().status.empty()) << "no poll while the technician reads the text";
  const C::Efeito confirmado = c.Confirma();
  EXPECT_EQ(Utf8(confirmado.status), "Comunicando...");
  EXPECT_EQ(c.Atualizacao().EtapaAtual(), S::ETAPA_CABECALHO);
  EXPECT_TRUE(c.Ocupado());

  // Disconnecting abandons it, logged where it stopped.
  c.Desconecta();
  EXPECT_FALSE(c.AtualizandoFirmware());
  EXPECT_FALSE(c.Ocupado());
  EXPECT_EQ(zqxtest::ContaLinhas(log, "abandonada em: mudança para 19200 baud e cabeçalho"), 1);
}

// A package for another model is refused before anything is sent; the
// buttons stay as they were.
TEST_F(Controlador, PacoteDeOutroModeloRecusado) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  ASSERT_NO_FATAL_FAILURE(CarregaPacote(6));
  const C::Efeito e = c.IniciaAtualizacao(S::ENTRADA_HABILITA);
  EXPECT_EQ(Utf8(e.mensagem),
            "Pacote recusado: é para o modelo 6, hardware 2, e o Nobreak é modelo 5, hardware 2.");
  ASSERT_TRUE(e.fimAtualizacao);
  EXPECT_EQ(*e.fimAtualizacao, S::ACAO_FALHOU);
  EXPECT_EQ(e.botoes, C::BOTOES_MANTIDOS);
  EXPECT_FALSE(c.AtualizandoFirmware());
  EXPECT_TRUE(peer.Recebe(0, 50).empty());
}

// A refused package leaves the one loaded before.
TEST_F(Controlador, PacoteRecusadoNaoSubstituiOAnterior) {
  ASSERT_NO_FATAL_FAILURE(CarregaPacote());
  const int faixa = c.FaixaGauge();
  std::ofstream("quebrado.zqx") << "<BootloaderZQX Modelo=\"5\"><LinhaFirmware";
  zqxtest::LogCapture avisosXml;  // the XML library's own report of the broken file
  wxString recusa;
  EXPECT_NE(c.CarregaPacote("quebrado.zqx", &recusa), 0);
  EXPECT_NE(Utf8(recusa).find("quebrado.zqx"), std::string::npos);
  EXPECT_EQ(zqxtest::ContaLinhas(log, Utf8(recusa)), 1);
  EXPECT_EQ(c.FaixaGauge(), faixa);
}

// ---------------------------------------------------------------- a failed update recovered

// Where a failed update may have left the device in its bootloader (no answer
// to the enable request, a line not taken), the device is to be asked where
// it is before anything is offered; a device that answered without the
// bootloader flag is not in it, and is not asked.
TEST_F(Controlador, FalhaNoBootloaderPedeSondarOAparelho) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  ASSERT_NO_FATAL_FAILURE(CarregaPacote());
  c.IniciaAtualizacao(S::ENTRADA_HABILITA);
  ASSERT_NO_FATAL_FAILURE(Responde(kHabilita, Registro()));
  const C::Efeito semFlag = AteTerminar();
  EXPECT_EQ(Utf8(semFlag.mensagem), "Nobreak não habilitou Bootloader");
  EXPECT_TRUE(semFlag.oferta.empty());
  EXPECT_EQ(semFlag.aparelho, C::APARELHO_NENHUM);

  c.IniciaAtualizacao(S::ENTRADA_HABILITA);
  const C::Efeito mudo = AteTerminar();
  EXPECT_FALSE(mudo.passou);
  EXPECT_NE(Utf8(mudo.mensagem).find("não respondeu ao pedido de habilitação"), std::string::npos);
  EXPECT_TRUE(mudo.oferta.empty());
  EXPECT_EQ(mudo.aparelho, C::APARELHO_A_SONDAR);
  EXPECT_EQ(mudo.botoes, C::BOTOES_HABILITADOS);

  // Yes: the same package from the header.
  c.IniciaAtualizacao(S::ENTRADA_CABECALHO);
  ASSERT_NO_FATAL_FAILURE(Cabecalho());
  EXPECT_TRUE(AteTerminar().transferiu);
  ASSERT_NO_FATAL_FAILURE(Linha(1, true));
  const C::Efeito linha = AteTerminar();
  ASSERT_TRUE(linha.fimAtualizacao);
  EXPECT_EQ(*linha.fimAtualizacao, S::ACAO_FALHOU);
  EXPECT_EQ(linha.aparelho, C::APARELHO_A_SONDAR);
  EXPECT_FALSE(c.AtualizandoFirmware());
}

// Asked where it is, the device gets one status query (no resend) at 2400
// baud: silent, it waits in its bootloader; answering, it runs its firmware,
// and its record is the device's identity from then on. Nothing is asked
// without a port.
TEST_F(Controlador, SondaAparelhoDizOndeEleEsta) {
  const C::Efeito semPorta = c.SondaAparelho();
  EXPECT_TRUE(semPorta.status.empty());
  EXPECT_FALSE(c.Ocupado());
  ASSERT_NO_FATAL_FAILURE(Conectado());

  const C::Efeito inicio = c.SondaAparelho();
  EXPECT_EQ(Utf8(inicio.status), "Comunicando...");
  EXPECT_EQ(inicio.botoes, C::BOTOES_DESABILITADOS);
  Bytes lidos;
  const C::Efeito mudo = AteAnotando([](const C::Efeito& x) { return x.terminou; }, &lidos);
  ASSERT_TRUE(mudo.terminou);
  EXPECT_EQ(mudo.aparelho, C::APARELHO_NO_BOOTLOADER);
  EXPECT_FALSE(mudo.registro);
  EXPECT_EQ(zqxtest::ContaQuadros(lidos, kConsulta), 1) << "asked once, without resend";
  EXPECT_EQ(mudo.botoes, C::BOTOES_HABILITADOS);

  c.SondaAparelho();
  zqxsim::EstadoDispositivo reiniciado;
  reiniciado.modelo = 7;
  reiniciado.hardware = 3;
  const std::vector<uint8_t> registro = reiniciado.RegistroStatus(0);
  ASSERT_NO_FATAL_FAILURE(Responde(kConsulta, Bytes(registro.begin(), registro.end())));
  const C::Efeito respondeu = AteTerminar();
  EXPECT_EQ(respondeu.aparelho, C::APARELHO_NO_FIRMWARE);
  ASSERT_TRUE(respondeu.registro);
  EXPECT_EQ(respondeu.registro->Modelo(), 7);
  EXPECT_EQ(c.Modelo(), 7);
  EXPECT_EQ(c.VersaoHardware(), 3);
}

// A device that has not answered since the port opened cannot be checked:
// nothing is sent from the enable request, and the header is offered.
TEST_F(Controlador, SemRespostaDesdeAConexaoOfereceOCabecalho) {
  c.Conecta(Porta());
  ASSERT_NO_FATAL_FAILURE(CarregaPacote());
  const C::Efeito e = c.IniciaAtualizacao(S::ENTRADA_HABILITA);
  EXPECT_EQ(e.mensagem, AvisosJanela::SemIdentidade());
  EXPECT_EQ(e.oferta, AvisosJanela::OfertaCabecalho());
  EXPECT_FALSE(c.AtualizandoFirmware());
  EXPECT_EQ(zqxtest::ContaLinhas(log, Utf8(AvisosJanela::SemIdentidade())), 1);
  for (int i = 0; i < 10; ++i) c.Passo();
  EXPECT_TRUE(peer.Recebe(0, 50).empty());
}

// Closing the link during an update asks first; confirmed, the update stops
// after the line under way, says how to resume, and then the link may close.
TEST_F(Controlador, InterrompeDepoisDaLinhaEmAndamento) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  ASSERT_NO_FATAL_FAILURE(CarregaPacote());
  EXPECT_TRUE(c.PerguntaAntesDeFechar().empty());
  c.IniciaAtualizacao(S::ENTRADA_CABECALHO);
  ASSERT_NO_FATAL_FAILURE(Cabecalho());
  ASSERT_TRUE(AteTerminar().transferiu);
  EXPECT_EQ(c.PerguntaAntesDeFechar(), AvisosJanela::PerguntaInterrupcao());

  const C::Efeito pedido = c.Interrompe();
  EXPECT_FALSE(pedido.fechaEnlace) << "the line under way goes on";
  EXPECT_TRUE(c.PerguntaAntesDeFechar().empty()) << "asked once";
  ASSERT_NO_FATAL_FAILURE(Linha(1));
  const C::Efeito fim = AteTerminar();
  ASSERT_TRUE(fim.fimAtualizacao);
  EXPECT_EQ(*fim.fimAtualizacao, S::ACAO_INTERROMPIDA);
  EXPECT_TRUE(fim.fechaEnlace);
  EXPECT_TRUE(fim.oferta.empty());
  EXPECT_NE(Utf8(fim.mensagem).find("interrompida depois de: linha 1 do pacote (1 de 2 linhas"),
            std::string::npos)
      << Utf8(fim.mensagem);
  EXPECT_NE(fim.mensagem.find(AvisosJanela::Retomada()), wxString::npos);
  EXPECT_EQ(Utf8(fim.status), "Pronto");
  for (int i = 0; i < 10; ++i) c.Passo();
  EXPECT_TRUE(peer.Recebe(0, 50).empty()) << "nothing after the interrupted line";
}

// While the header is awaited nothing has reached the bootloader: the update
// stops at once. Disconnecting without asking leaves no update text behind.
TEST_F(Controlador, InterrompeOuDesconectaEsperandoOCabecalho) {
  ASSERT_NO_FATAL_FAILURE(Conectado());
  ASSERT_NO_FATAL_FAILURE(CarregaPacote());
  c.IniciaAtualizacao(S::ENTRADA_CABECALHO);
  const C::Efeito agora = c.Interrompe();
  EXPECT_TRUE(agora.fechaEnlace);
  EXPECT_EQ(Utf8(agora.status), "Pronto");
  EXPECT_EQ(agora.mensagem,
            AvisosJanela::InterrompidaAntesDoCabecalho() + "\n\n" + AvisosJanela::Retomada());
  EXPECT_FALSE(c.AtualizandoFirmware());
  EXPECT_FALSE(c.Ocupado());
  EXPECT_TRUE(c.Interrompe().fechaEnlace) << "nothing to stop: close at once";

  c.IniciaAtualizacao(S::ENTRADA_CABECALHO);
  EXPECT_EQ(Utf8(c.Desconecta().status), "Pronto");
  EXPECT_TRUE(c.Desconecta().status.empty()) << "no update: the status as it is";
}

}  // namespace
