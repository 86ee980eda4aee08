// The window honest about its link to the device: a port that does not open
// leaves it disconnected and says why; "CONECTA" shows nothing of the device
// connected before; the port choice follows the ports the machine has while
// disconnected and its tip says what the machine says of the chosen one; the
// serial-number box says what it accepts. A lost link and a device that does
// not answer: tests/unit/painel_monitor_test.cpp.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/stattext.h>

#include "AvisosJanela.h"
#include "PortasDisponiveis.h"
#include "pasta_temporaria.h"
#include "processo_na_porta.h"
#include "teste_com_dispositivo.h"
#include "Serial.h"

namespace {

using zqxtest::Janela;
using zqxtest::kEspera;
using zqxtest::PumpFor;
using zqxtest::PumpUntil;
using M = MonitorFrm;

const int kCaixasMedicao[] = {M::ID_WXEDIT6,  M::ID_WXEDIT7,  M::ID_WXEDIT8,  M::ID_WXEDIT9,
                              M::ID_WXEDIT11, M::ID_WXEDIT12, M::ID_WXEDIT13, M::ID_WXEDIT14};
const int kRotulosDiagrama[] = {M::ID_WXSTATICTEXT10, M::ID_WXSTATICTEXT11, M::ID_WXSTATICTEXT15,
                                M::ID_WXSTATICTEXT16, M::ID_WXSTATICTEXT17, M::ID_WXSTATICTEXT12};

// The message above the port, as one line (the window wraps it to its width).
std::string Aviso(const Janela& j) {
  std::string texto = j.Rotulo(M::ID_WXSTATICTEXTAVISO);
  for (char& c : texto) {
    if (c == '\n') c = ' ';
  }
  return texto;
}

std::string Utf8(const wxString& s) { return s.utf8_string(); }

// Every measurement box empty and every protection and diagram label at
// "---": nothing that reads as a live value. Reports each control that shows
// something else.
void ExpectSemLeitura(const Janela& j) {
  for (int id : kCaixasMedicao) EXPECT_EQ(j.Texto(id), "") << "measurement box " << id;
  EXPECT_EQ(j.Rotulo(M::ID_WXSTATICTEXT14), "---");
  for (int id : kRotulosDiagrama) EXPECT_EQ(j.Rotulo(id), "---") << "diagram label " << id;
}

class Enlace : public zqxtest::TesteComDispositivo {};

// ---------------------------------------------------------------- a port that does not open

TEST_F(Enlace, PortaQueNaoAbreDeixaDesconectadoEDizPorque) {
  // Another program holding the device's port.
  Serial outroPrograma(nullptr);
  ASSERT_EQ(outroPrograma.Conecta(dispositivo.Porta().c_str(), 2400), 0);
  const struct {
    const char* caso;
    wxArrayString portas;
    std::string aviso;
  } casos[] = {
      {"no port selected", wxArrayString(),
       "Nenhuma porta selecionada: escolha a porta do dispositivo."},
      {"no such port", zqxtest::Portas("/dev/nao-existe-zqx"),
       "Não foi possível abrir a porta /dev/nao-existe-zqx: ela não existe neste computador."},
      {"held by another program", zqxtest::Portas(dispositivo.Porta()),
       "Não foi possível abrir a porta " + dispositivo.Porta() +
           ": está em uso por outro programa."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Janela j(c.portas);
    j.Clica(M::ID_WXBUTTON1);
    EXPECT_EQ(j.Rotulo(M::ID_WXBUTTON1), "CONECTA");
    EXPECT_TRUE(j.Habilitado(M::ID_WXCHOICE1));
    for (int id : Janela::BotoesHabilitacao()) {
      // The hidden ones start enabled, which shows nowhere.
      if (j.Controle(id)->IsShown()) {
        EXPECT_FALSE(j.Habilitado(id)) << j.Rotulo(id);
      }
    }
    EXPECT_EQ(j.Status(), "Pronto");
    EXPECT_EQ(Aviso(j), c.aviso);
    EXPECT_NE(j.Log().find("[UpsMaster::UpsMaster]Falha ao abrir porta"), std::string::npos);
    // Disconnected for good: no poll starts, nothing reaches the device.
    j.Tique(M::ID_WXTIMER2);
    PumpFor(300);
    EXPECT_EQ(j.Status(), "Pronto");
    EXPECT_TRUE(dispositivo.Quadros().empty());
  }

  // A program that opened the port plainly is named, with its PID, on the
  // warning line.
  outroPrograma.Desconecta();
  {
    const zqxtest::ProcessoNaPorta outro(dispositivo.Porta());
    ASSERT_GT(outro.Pid(), 0);
    Janela j(zqxtest::Portas(dispositivo.Porta()));
    j.Clica(M::ID_WXBUTTON1);
    EXPECT_EQ(j.Rotulo(M::ID_WXBUTTON1), "CONECTA");
    EXPECT_EQ(Aviso(j), "Não foi possível abrir a porta " + dispositivo.Porta() +
                            ": está em uso por " + outro.Nome() + ".");
    EXPECT_NE(j.Log().find("[Serial::Conecta]Porta em uso por " + outro.Nome()),
              std::string::npos);
  }
  ASSERT_EQ(outroPrograma.Conecta(dispositivo.Porta().c_str(), 2400), 0);

  // The other program lets go: the same window connects, and the message goes.
  Janela j(zqxtest::Portas(dispositivo.Porta()));
  j.Clica(M::ID_WXBUTTON1);
  ASSERT_FALSE(Aviso(j).empty());
  outroPrograma.Desconecta();
  ASSERT_TRUE(j.Conecta());
  EXPECT_EQ(j.Rotulo(M::ID_WXBUTTON1), "DESCONECTA");
  EXPECT_EQ(Aviso(j), "");
}

// A long port name (a by-id link, a deep path) is read whole: the message
// wraps inside the name where it must and fits its label.
// Port names of a fixed length in a folder of the test's own: one that fits the
// warning line whole, one so long that only its ends can show. Neither may
// overflow the line; the shortened one is read whole in the tool tip.
TEST_F(Enlace, AvisoComNomeLongoCabeNaLinha) {
  zqxtest::PastaTemporaria pasta("/tmp");
  ASSERT_FALSE(pasta.Pasta().empty());
  const std::string fim = "-if00-port0";
  const struct {
    const char* caso;
    size_t tamanho;
    bool inteiro;
  } casos[] = {{"cabe_inteiro", 80, true}, {"encurtado", 300, false}};
  for (const auto& c : casos) {
    // Folders of 40 characters (a file name may not pass 255), then the name.
    std::string pastas = pasta.Pasta().u8string();
    while (c.tamanho - pastas.size() > 120) pastas += "/" + std::string(39, 'b');
    std::filesystem::create_directories(pastas);
    const std::string porta = pastas + "/usb-FTDI_" +
                              std::string(c.tamanho - pastas.size() - 10 - fim.size(), 'A') + fim;
    ASSERT_EQ(porta.size(), c.tamanho) << c.caso;
    std::ofstream(porta) << "not a serial port";
    Janela j(zqxtest::Portas(porta));
    j.Clica(M::ID_WXBUTTON1);
    const std::string esperado = "Não foi possível abrir a porta " + porta +
                                 ": ela não aceitou a configuração de porta serial.";
    wxStaticText* aviso = j.Controle<wxStaticText>(M::ID_WXSTATICTEXTAVISO);
    // Broken inside the name, the lines join without a blank: compare without any.
    const auto semBrancos = [](std::string t) {
      t.erase(std::remove_if(t.begin(), t.end(), [](char ch) { return ch == ' ' || ch == '\n'; }),
              t.end());
      return t;
    };
    const std::string mostrado = semBrancos(j.Rotulo(M::ID_WXSTATICTEXTAVISO));
    if (c.inteiro) {
      EXPECT_EQ(mostrado, semBrancos(esperado)) << c.caso;
      EXPECT_TRUE(aviso->GetToolTipText().empty()) << c.caso;
    } else {
      const std::string inicio = semBrancos("Não foi possível abrir a porta " + porta.substr(0, 20));
      const std::string final = semBrancos("A" + fim + ": ela não aceitou a configuração de porta serial.");
      EXPECT_EQ(mostrado.compare(0, inicio.size(), inicio), 0) << mostrado;
      EXPECT_NE(mostrado.find("…"), std::string::npos) << mostrado;
      EXPECT_TRUE(mostrado.size() >= final.size() &&
                  mostrado.compare(mostrado.size() - final.size(), final.size(), final) == 0)
          << mostrado;
      EXPECT_EQ(aviso->GetToolTipText().utf8_string(), esperado) << c.caso;
    }
    const wxRect r = aviso->GetRect();
    aviso->SetMinSize(wxDefaultSize);
    aviso->InvalidateBestSize();
    const wxSize natural = aviso->GetBestSize();
    EXPECT_LE(natural.x, r.width) << c.caso << ": " << j.Rotulo(M::ID_WXSTATICTEXTAVISO);
    EXPECT_LE(natural.y, r.height) << c.caso << ": " << j.Rotulo(M::ID_WXSTATICTEXTAVISO);
  }
}

// ---------------------------------------------------------------- a lost link

// "DESCONECTA" and "CONECTA" clear everything the previous device put on
// screen, until the new record comes. (A device that does not answer, and a
// poll that fails: tests/unit/painel_monitor_test.cpp.)
TEST_F(Enlace, ConectaNaoMostraODispositivoAnterior) {
  ASSERT_TRUE(dispositivo.Comando("set flags 5"));
  ASSERT_TRUE(dispositivo.Comando("set serial SN-ANTERIOR-0001"));
  Janela j(zqxtest::Portas(dispositivo.Porta()));
  ASSERT_TRUE(j.Conecta());
  ASSERT_TRUE(j.Mede());
  ASSERT_EQ(j.Texto(M::ID_WXEDIT3), "SERIAL: SN-ANTERIOR-0001");
  const auto apagado = [&] {
    for (int id : {M::ID_WXEDIT1, M::ID_WXEDIT2, M::ID_WXEDIT3}) {
      EXPECT_EQ(j.Texto(id), "") << "manufacturer box " << id;
    }
    for (int id : {M::ID_WXSTATICTEXT1, M::ID_WXSTATICTEXT2, M::ID_WXSTATICTEXT3,
                   M::ID_WXSTATICTEXT4}) {
      EXPECT_EQ(j.Rotulo(id), "---") << "flag label " << id;
    }
    for (int id : Janela::Limiares()) {
      EXPECT_EQ(j.TextoGiro(id), "") << "threshold " << id;
      EXPECT_FALSE(j.Habilitado(id)) << "threshold " << id;
    }
    ExpectSemLeitura(j);
  };
  j.Clica(M::ID_WXBUTTON1);
  ASSERT_EQ(j.Rotulo(M::ID_WXBUTTON1), "CONECTA");
  {
    SCOPED_TRACE("right after DESCONECTA");
    apagado();
  }

  // Another firmware now: nothing of the one before shows until its record.
  ASSERT_TRUE(dispositivo.Comando("set fw 21"));
  dispositivo.Sim().LimpaQuadros();
  j.Clica(M::ID_WXBUTTON1);
  {
    SCOPED_TRACE("right after CONECTA");
    apagado();
  }
  ASSERT_TRUE(j.EsperaPronto());
  const std::vector<zqxsim::Quadro> quadros = dispositivo.Quadros();
  ASSERT_FALSE(quadros.empty());
  EXPECT_EQ(quadros[0].bytes,
            (std::vector<uint8_t>{0xFF, 0x09, 0x53, 0x83, 0x00, 0x00, 0x00, 0xDF, 0xFE}));
  EXPECT_EQ(j.Texto(M::ID_WXEDIT1), "VERSÃO: 2.21");
  EXPECT_EQ(j.Valor(M::ID_WXSPINCTRL1), 100);
  EXPECT_EQ(j.Habilitados(Janela::Limiares()), Janela::LimiaresNaLista());
  EXPECT_EQ(Aviso(j), "");
  ASSERT_TRUE(j.Mede());
  EXPECT_EQ(j.Texto(M::ID_WXEDIT6), "Tensão: 220 V");
}

// ---------------------------------------------------------------- the port choice

// The ports the choice lists: its items but the last, which asks for a port
// on the network.
std::vector<std::string> Itens(const Janela& j) {
  std::vector<std::string> itens;
  for (const wxString& s : j.Controle<wxChoice>(M::ID_WXCHOICE1)->GetStrings()) {
    itens.push_back(Utf8(s));
  }
  if (itens.empty() || itens.back() != Utf8(PortasDisponiveis::ItemRede())) {
    ADD_FAILURE() << "the choice does not end with the question for a network port";
    return itens;
  }
  itens.pop_back();
  return itens;
}

std::string Escolhida(const Janela& j) {
  return Utf8(j.Controle<wxChoice>(M::ID_WXCHOICE1)->GetStringSelection());
}

TEST_F(Enlace, PortasPlugadasDepoisAparecemEAsRetiradasSaem) {
  std::vector<PortaSerial> maquina = {{"/dev/ttyS0", "UART 16550A, driver serial", {}}};
  const std::string longa = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  wxArrayString dadas = zqxtest::Portas("/dev/pts/97");
  dadas.Add(wxString::FromUTF8(longa));
  Janela j(dadas);
  j.Frame()->DetectaPortasCom([&] { return maquina; });
  wxChoice* choice = j.Controle<wxChoice>(M::ID_WXCHOICE1);
  // A name wider than the choice shows shortened in the middle, its ends
  // kept, inside the choice.
  ASSERT_EQ(Itens(j).size(), 3u);
  const std::string mostrada = Itens(j)[2];
  EXPECT_NE(mostrada.find("…"), std::string::npos) << mostrada;
  EXPECT_EQ(mostrada.rfind("/dev/", 0), 0u) << mostrada;
  EXPECT_EQ(mostrada.substr(mostrada.size() - 5), "port0") << mostrada;
  EXPECT_LE(choice->GetTextExtent(wxString::FromUTF8(mostrada)).x, choice->GetClientSize().x);
  ASSERT_EQ(Itens(j), (std::vector<std::string>{"/dev/ttyS0", "/dev/pts/97", mostrada}));
  ASSERT_EQ(Escolhida(j), "/dev/pts/97");

  // An adapter plugged in shows by itself within the timer's second, before
  // the names given on the command line; the choice stays where it was.
  maquina.push_back({"/dev/ttyUSB0", "FTDI FT232R USB UART, driver ftdi_sio", {}});
  ASSERT_TRUE(PumpUntil([&] { return Itens(j).size() == 4; }, kEspera));
  EXPECT_EQ(Itens(j),
            (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/pts/97", mostrada}));
  EXPECT_EQ(Escolhida(j), "/dev/pts/97");

  // The chosen port's tip says what the machine says of it, beside the name.
  wxCommandEvent escolha(wxEVT_CHOICE, M::ID_WXCHOICE1);
  choice->SetStringSelection("/dev/ttyUSB0");
  j.Frame()->GetEventHandler()->ProcessEvent(escolha);
  EXPECT_EQ(Utf8(choice->GetToolTipText()), "/dev/ttyUSB0\nFTDI FT232R USB UART, driver ftdi_sio");
  EXPECT_EQ(Utf8(j.Controle(M::ID_WXSTATICBOXPORTA)->GetToolTipText()),
            "/dev/ttyUSB0\nFTDI FT232R USB UART, driver ftdi_sio");

  // The chosen adapter pulled out: it goes, and nothing stays chosen.
  maquina.pop_back();
  j.Tique(M::ID_WXTIMER3);
  EXPECT_EQ(Itens(j), (std::vector<std::string>{"/dev/ttyS0", "/dev/pts/97", mostrada}));
  EXPECT_EQ(Escolhida(j), "");

  // A long name is read whole in the tip of the choice that shows it
  // shortened.
  choice->SetSelection(2);
  j.Frame()->GetEventHandler()->ProcessEvent(escolha);
  EXPECT_GT(choice->GetTextExtent(wxString::FromUTF8(longa)).x, choice->GetSize().x);
  EXPECT_EQ(Utf8(choice->GetToolTipText()), longa);
  // GTK shows the tip of the group box that covers the choice.
  EXPECT_EQ(Utf8(j.Controle(M::ID_WXSTATICBOXPORTA)->GetToolTipText()), longa);
  // Nothing chosen, no tip.
  choice->SetSelection(wxNOT_FOUND);
  j.Frame()->GetEventHandler()->ProcessEvent(escolha);
  EXPECT_EQ(choice->GetToolTip(), nullptr);
  EXPECT_EQ(j.Controle(M::ID_WXSTATICBOXPORTA)->GetToolTip(), nullptr);
}

TEST_F(Enlace, ConectadoAEscolhaNaoMuda) {
  std::vector<PortaSerial> maquina;
  Janela j(zqxtest::Portas(dispositivo.Porta()));
  j.Frame()->DetectaPortasCom([&] { return maquina; });
  ASSERT_TRUE(j.Conecta());
  maquina.push_back({"/dev/ttyUSB0", "", {}});
  j.Tique(M::ID_WXTIMER3);
  EXPECT_EQ(Itens(j), std::vector<std::string>{dispositivo.Porta()});
  EXPECT_EQ(Escolhida(j), dispositivo.Porta());

  // Disconnecting lists the machine's ports again at once.
  j.Clica(M::ID_WXBUTTON1);
  EXPECT_EQ(Itens(j), (std::vector<std::string>{"/dev/ttyUSB0", dispositivo.Porta()}));
  EXPECT_EQ(Escolhida(j), dispositivo.Porta());
}

// ---------------------------------------------------------------- the serial-number box

TEST_F(Enlace, CaixaDoNumeroDeSerieDizOQueAceita) {
  Janela j;
  const std::string dica = Utf8(j.Controle(M::ID_WXEDIT4)->GetToolTipText());
  EXPECT_EQ(dica, Utf8(AvisosJanela::DicaNumeroSerie()));
  for (const char* trecho : {"14 ou 16 caracteres", "ZQX0000000000002",
                             "ou 20 no formato NS12.34.567890123456", "sinais ASCII", "Enter"}) {
    EXPECT_NE(dica.find(trecho), std::string::npos) << trecho;
  }
}

}  // namespace
