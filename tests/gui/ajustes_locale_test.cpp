// The settings that carry numbers: the input calibrations (hidden controls,
// their events raised directly) and the four thresholds, against the simulated
// device. Run in the C locale and again in pt_BR.UTF-8: a calibration voltage
// is always read with a decimal point, and the window shows what the device
// took, not what was typed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/tglbtn.h>

#include "ajustes_janela.h"
#include "firmware_dialogos.h"
#include "locale_ambiente.h"

namespace {

using zqxtest::AcaoTabela;
using zqxtest::Digita;
using zqxtest::Gira;
using zqxtest::Janela;
using zqxtest::Nada;
using M = MonitorFrm;
using A = AcoesAjuste;

const char* const kPausa = "5E";

// A toggle button pressed or released, then its voltage typed.
std::function<void(const Janela&)> Calibra(int toggle, bool pressionado, int caixa,
                                           const char* texto) {
  return [=](const Janela& j) {
    j.Controle<wxToggleButton>(toggle)->SetValue(pressionado);
    Digita(caixa, texto)(j);
  };
}

class Calibracao : public zqxtest::TesteAjustes {
 protected:
  // Exact readings that no calibration gives: 220.1 V and 219.5 V.
  std::vector<const char*> ComandosIniciais() const override {
    return {"set v1 2201", "set v2 2195"};
  }
};

// The device calibrates an input so that it reads the voltage it was sent
// (none: back to the raw reading); the measurements show what it now reads.
TEST_F(Calibracao, QuadrosDasEntradasEOQueODispositivoPassaALer) {
  const AcaoTabela acoes[] = {
      {"calibra 1 pressionado", Calibra(M::ID_WXTOGGLEBUTTON1, true, M::ID_WXEDIT5, "127.3"),
       A::CALIBRA_ENTRADA_1, {"FF 0B 41 03 54 7F 03 00 00 25 FE", kPausa},
       M::ID_WXEDIT6, "Tensão: 127.3 V", true},
      // A comma ends the number, whatever the PC's own separator.
      {"calibra 1 solto, virgula", Calibra(M::ID_WXTOGGLEBUTTON1, false, M::ID_WXEDIT5, "127,3"),
       A::CALIBRA_ENTRADA_1, {"FF 0B 41 03 54 7F 00 00 00 22 FE", kPausa},
       M::ID_WXEDIT6, "Tensão: 127 V", true},
      // The reset reads nothing: the box still holds 127,3.
      {"reset 1", Nada, A::ZERA_ENTRADA_1, {"FF 0B 41 03 54 00 00 00 00 A3 FE"},
       M::ID_WXEDIT6, "Tensão: 220.1 V", true},
      {"grava 1", Digita(M::ID_WXEDIT5, "219.9"), A::GRAVA_ENTRADA_1,
       {"FF 0B 41 03 47 DB 09 00 00 7A FE", kPausa}, M::ID_WXEDIT6, "Tensão: 219.9 V", true},
      {"calibra 2", Calibra(M::ID_WXTOGGLEBUTTON3, true, M::ID_WXEDIT10, "127.3"),
       A::CALIBRA_ENTRADA_2, {"FF 0B 43 03 54 7F 03 00 00 27 FE", kPausa},
       M::ID_WXEDIT8, "Tensão: 127.3 V", true},
      // One command only: no pause after the second input's adjustment.
      {"grava 2", Digita(M::ID_WXEDIT10, "220"), A::GRAVA_ENTRADA_2,
       {"FF 0B 43 03 47 DC 00 00 00 74 FE"}, M::ID_WXEDIT8, "Tensão: 220 V", true},
      {"reset 2", Nada, A::ZERA_ENTRADA_2, {"FF 0B 43 03 54 00 00 00 00 A5 FE"},
       M::ID_WXEDIT8, "Tensão: 219.5 V", true},
  };
  for (const AcaoTabela& a : acoes) {
    // Each result differs from what the window showed before it.
    ASSERT_NE(zqxtest::Mostrado(*janela, a.mostrado), a.esperado) << a.nome;
    ASSERT_NO_FATAL_FAILURE(Executa(a));
  }
}

// A value the frame cannot carry whole is refused before anything is sent:
// a threshold beyond its byte (the spinners go up to 1000) and a calibration
// voltage whose volts do not fit theirs (such a text once went out cut down to
// its low byte, or as the reset frame). A message box names the setting, the
// value and the range; one log line each; the window stays idle.
TEST_F(Calibracao, ValorForaDaFaixaRecusadoAntesDeEnviar) {
  const struct {
    A::Acao acao;
    std::function<void(const Janela&)> prepara;
    const char* caixa;
    // Who refused it, as the log names it: a threshold is read off its box
    // by the window.
    const char* quem = "[ControladorEnlace::EnviaAjuste]";
  } casos[] = {
      {A::SOBRETENSAO_220, Gira(M::ID_WXSPINCTRLSOBRETENSAO220, 496),
       "SOBRETENSÃO EM 220V = 496 está fora da faixa aceita (0 a 255): nada foi enviado.",
       "[MonitorFrm::EnviaAjuste]"},
      {A::SUBTENSAO_120, Gira(M::ID_WXSPINCTRL1, 256),
       "SUBTENSÃO EM 120V = 256 está fora da faixa aceita (0 a 255): nada foi enviado.",
       "[MonitorFrm::EnviaAjuste]"},
      {A::CALIBRA_ENTRADA_1, Digita(M::ID_WXEDIT5, "256"),
       "TENSÃO DE ENTRADA 1 = 256 está fora da faixa aceita (0 a 255.9 V): nada foi enviado."},
      {A::GRAVA_ENTRADA_1, Digita(M::ID_WXEDIT5, "300.5"),
       "GRAVAR AJUSTE DA TENSÃO DE ENTRADA 1 = 300.5 está fora da faixa aceita (0 a 255.9 V): "
       "nada foi enviado."},
      {A::CALIBRA_ENTRADA_2, Digita(M::ID_WXEDIT10, "-1e308"),
       "TENSÃO DE ENTRADA 2 = -1e308 está fora da faixa aceita (0 a 255.9 V): nada foi enviado."},
      {A::GRAVA_ENTRADA_2, Digita(M::ID_WXEDIT10, "1e999"),
       "GRAVAR AJUSTE DA TENSÃO DE ENTRADA 2 = 1e999 está fora da faixa aceita (0 a 255.9 V): "
       "nada foi enviado."},
  };
  dispositivo.Sim().LimpaQuadros();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caixa);
    const A::Linha& linha = A::Da(c.acao);
    c.prepara(*janela);
    std::vector<zqxtest::Mensagem> vistas;
    const ControlesAjuste::Linha& controles = ControlesAjuste::Da(c.acao);
    wxTEST_DIALOG(zqxtest::Dispara(*janela, controles.botao, zqxtest::Evento(controles.disparo)),
                  zqxtest::ExpectMensagem(&vistas));
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].texto, c.caixa);
    EXPECT_EQ(vistas[0].titulo, Janela::Utf8(A::Titulo(linha)));
    EXPECT_EQ(janela->Status(), "Pronto");
    EXPECT_EQ(janela->Habilitados(Janela::BotoesHabilitacao()), Janela::BotoesNaLista());
    EXPECT_EQ(zqxtest::Conta(janela->Log(), std::string(c.quem) + c.caixa), 1);
  }
  zqxtest::PumpFor(500);
  for (const zqxsim::Quadro& q : dispositivo.Quadros()) {
    EXPECT_NE(q.tipo, zqxsim::TipoQuadro::ZQX) << zqxtest::TextoHex(q.bytes);
  }
}

class Limiares : public zqxtest::TesteAjustes {};

// Each threshold button sends its spinner's value; the spinner then shows
// the threshold the device holds, which is the old one when the device refused
// the value (its ranges: 80..115, 125..150, 160..210, 230..260 V).
TEST_F(Limiares, EnviamOValorEMostramOQueODispositivoGuardou) {
  const AcaoTabela acoes[] = {
      {"subtensao 120", Gira(M::ID_WXSPINCTRL1, 110), A::SUBTENSAO_120,
       {"FF 09 53 00 02 6E 00 CC FE", kPausa}, M::ID_WXSPINCTRL1, "110"},
      // 44 is a byte the device refuses.
      {"subtensao 120 de 44", Gira(M::ID_WXSPINCTRL1, 44), A::SUBTENSAO_120,
       {"FF 09 53 00 02 2C 00 8A FE", kPausa}, M::ID_WXSPINCTRL1, "110"},
      {"sobretensao 120", Gira(M::ID_WXSPINCTRLSOBRETENSAO120, 140), A::SOBRETENSAO_120,
       {"FF 09 53 00 04 8C 00 EC FE", kPausa}, M::ID_WXSPINCTRLSOBRETENSAO120, "140"},
      {"subtensao 220", Gira(M::ID_WXSPINCTRLSUBTENSAO220, 200), A::SUBTENSAO_220,
       {"FF 09 53 00 08 C8 00 2C FE", kPausa}, M::ID_WXSPINCTRLSUBTENSAO220, "200"},
      {"subtensao 220 de 0", Gira(M::ID_WXSPINCTRLSUBTENSAO220, 0), A::SUBTENSAO_220,
       {"FF 09 53 00 08 00 00 64 FE", kPausa}, M::ID_WXSPINCTRLSUBTENSAO220, "200"},
      {"sobretensao 220", Gira(M::ID_WXSPINCTRLSOBRETENSAO220, 255), A::SOBRETENSAO_220,
       {"FF 09 53 00 10 FF 00 6B FE", kPausa}, M::ID_WXSPINCTRLSOBRETENSAO220, "255"},
      {"sobretensao 220 de 14", Gira(M::ID_WXSPINCTRLSOBRETENSAO220, 14), A::SOBRETENSAO_220,
       {"FF 09 53 00 10 0E 00 7A FE", kPausa}, M::ID_WXSPINCTRLSOBRETENSAO220, "255"},
  };
  for (const AcaoTabela& a : acoes) {
    ASSERT_NO_FATAL_FAILURE(Executa(a));
    // Every spinner shows the device's threshold.
    const auto guardados = dispositivo.Sim().Ajustes().limiares;
    for (size_t i = 0; i < Janela::Limiares().size(); ++i) {
      EXPECT_EQ(janela->Valor(Janela::Limiares()[i]), guardados[i]) << a.nome << ", threshold " << i;
    }
  }
}

// The warning line as one line of text: it wraps where the label is narrow.
std::string Aviso(const Janela& j) {
  std::string texto = j.Rotulo(M::ID_WXSTATICTEXTAVISO);
  for (char& c : texto) {
    if (c == '\n') c = ' ';
  }
  return texto;
}

// A threshold the device refuses is said in the warning line, with what it
// keeps, and logged; the next setting it takes clears the line.
TEST_F(Limiares, RecusaDoDispositivoDitaNoAviso) {
  const std::string recusa = "O dispositivo não aceitou SOBRETENSÃO EM 220V = 50: mantém 245.";
  const AcaoTabela recusado = {"sobretensao 220 de 50", Gira(M::ID_WXSPINCTRLSOBRETENSAO220, 50),
                               A::SOBRETENSAO_220, {"FF 09 53 00 10 32 00 9E FE", kPausa},
                               M::ID_WXSPINCTRLSOBRETENSAO220, "245"};
  ASSERT_NO_FATAL_FAILURE(Executa(recusado));
  EXPECT_EQ(Aviso(*janela), recusa);
  EXPECT_EQ(zqxtest::Conta(janela->Log(), "[ControladorEnlace::Passo]" + recusa), 1);

  const AcaoTabela aceito = {"sobretensao 220 de 250", Gira(M::ID_WXSPINCTRLSOBRETENSAO220, 250),
                             A::SOBRETENSAO_220, {"FF 09 53 00 10 FA 00 66 FE", kPausa},
                             M::ID_WXSPINCTRLSOBRETENSAO220, "250"};
  ASSERT_NO_FATAL_FAILURE(Executa(aceito));
  EXPECT_EQ(Aviso(*janela), "");
}

}  // namespace
