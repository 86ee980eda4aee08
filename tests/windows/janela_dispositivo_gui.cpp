// The real window built for Windows, run under Wine by janela_wine_test
// against the simulated device it maps as a COM port of the Wine prefix: the
// first status record, a measurement poll, a setting and a firmware update
// through the package file, as a technician does them. This program checks
// what the window shows; janela_wine_test checks what reached the device.
//
// Environment: ZQX_PORTA, the port's name as the window lists it;
// ZQX_IMAGEM, the S-record image to build the package of (a Windows path).
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/filefn.h>

#include "Bootloader.h"
#include "firmware_dialogos.h"
#include "monitor_janela.h"

namespace {

using zqxtest::Janela;
using M = MonitorFrm;

// The update of a few kilobytes takes a while under Wine on a loaded machine.
constexpr int kEsperaAtualizacao = 300000;

std::string Ambiente(const char* nome) {
  const char* valor = std::getenv(nome);
  return valor != nullptr ? valor : "";
}

TEST(JanelaNoDispositivo, ConectaMedeAjustaEAtualizaOFirmware) {
  zqxtest::ContaDialogos inesperados;
  const std::string porta = Ambiente("ZQX_PORTA");
  ASSERT_FALSE(porta.empty()) << "ZQX_PORTA is not set";

  // The port is chosen from those the window found by itself.
  Janela j;
  ASSERT_TRUE(j.Controle<wxChoice>(M::ID_WXCHOICE1)->SetStringSelection(wxString::FromUTF8(porta)))
      << "the window did not list " << porta;
  ASSERT_TRUE(j.Conecta()) << j.Log();
  EXPECT_EQ(j.Texto(M::ID_WXEDIT1), "VERSÃO: 2.14");
  EXPECT_EQ(j.Texto(M::ID_WXEDIT3), "SERIAL: ZQX0000000000001");

  ASSERT_TRUE(j.Mede()) << j.Log();
  EXPECT_EQ(j.Texto(M::ID_WXEDIT6), "Tensão: 220.1 V");
  EXPECT_EQ(j.Texto(M::ID_WXEDIT11), "Corrente: 2.5 A");
  EXPECT_EQ(j.Texto(M::ID_WXEDIT14), "Pot: 550.25 VA");

  ASSERT_TRUE(j.Controle<wxChoice>(M::ID_WXCHOICE4)->SetStringSelection("REDE 2"));
  j.Clica(M::ID_WXBUTTON4);
  ASSERT_TRUE(j.EsperaPronto()) << j.Log();
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT3), "REDE 2");

  Bootloader pacote;
  ASSERT_TRUE(pacote.Criar(wxString::FromUTF8(Ambiente("ZQX_IMAGEM")), 5, 2, 15));
  const wxString arquivo = wxGetCwd() + wxT("\\firmware.zqx");
  ASSERT_TRUE(pacote.Save(arquivo));
  std::vector<zqxtest::Mensagem> caixas, gravado;
  bool atualizou = false;
  wxTEST_DIALOG(
      {
        j.Clica(M::ID_WXBUTTON13);
        atualizou = zqxtest::PumpUntil(
            [&] { return j.Status() == "Pronto" && j.Texto(M::ID_WXEDIT1) == "VERSÃO: 2.15"; },
            kEsperaAtualizacao);
      },
      zqxtest::ExpectArquivo(arquivo.utf8_string()), zqxtest::ExpectMensagem(&caixas),
      zqxtest::ExpectMensagem(&gravado));
  ASSERT_TRUE(atualizou) << j.Log();
  ASSERT_EQ(caixas.size(), 1u);
  EXPECT_EQ(caixas[0].texto, "Desligue o Nobreak");
  ASSERT_EQ(gravado.size(), 1u);
  EXPECT_EQ(gravado[0].texto, "Firmware gravado: versão 2.15");
  EXPECT_EQ(zqxtest::Conta(j.Log(), "Falha ao receber resposta do Bootloader"), 0);

  // Back at 2400 baud, the poll works again.
  ASSERT_TRUE(j.Mede()) << j.Log();
  EXPECT_EQ(j.Texto(M::ID_WXEDIT6), "Tensão: 220.1 V");
  EXPECT_EQ(inesperados.Quantos(), 0) << "a dialog nobody expected was shown";
}

}  // namespace
