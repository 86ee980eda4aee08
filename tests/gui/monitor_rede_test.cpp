// The real window on ports on the network, given on its command line as a
// technician gives them: through Debian's ser2net on 127.0.0.1 in front of the
// simulated device the status record shows as on the device's own line; a
// host that does not resolve and a server that refuses say so above the
// port, and nothing opens a dialog. A network port is also typed in the
// window, through the port choice's last item: refused with its reason until
// it is one, then listed for the session and connected.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/textdlg.h>

#include "AvisosJanela.h"
#include "PortasDisponiveis.h"
#include "firmware_dialogos.h"
#include "servidor_ser2net.h"
#include "teste_com_dispositivo.h"

namespace {

using zqxtest::Janela;
using zqxtest::ServidorSer2net;
using M = MonitorFrm;

// The message above the port, as one line (the window wraps it to its width).
std::string Aviso(const Janela& j) {
  std::string texto = j.Rotulo(M::ID_WXSTATICTEXTAVISO);
  for (char& c : texto) {
    if (c == '\n') c = ' ';
  }
  return texto;
}

class Rede : public zqxtest::TesteComDispositivo {};

// Expects the question for a network port: keeps the text it proposed in
// `*propostos`, types `resposta` over it and answers `id`.
class ExpectEndereco : public wxExpectModalBase<wxTextEntryDialog, ExpectEndereco> {
 public:
  ExpectEndereco(std::string resposta, std::vector<std::string>* propostos, int id = wxID_OK)
      : resposta_(std::move(resposta)), propostos_(propostos), id_(id) {}

 protected:
  int OnInvoked(wxTextEntryDialog* pedido) const override {
    propostos_->push_back(pedido->GetValue().utf8_string());
    pedido->SetValue(wxString::FromUTF8(resposta_));
    return id_;
  }

 private:
  std::string resposta_;
  std::vector<std::string>* propostos_;
  int id_;
};

// The item `n` of the port choice chosen, as the toolkit delivers the choice.
void Escolhe(const Janela& j, int n) {
  wxChoice* escolha = j.Controle<wxChoice>(M::ID_WXCHOICE1);
  escolha->SetSelection(n);
  wxCommandEvent evento(wxEVT_CHOICE, M::ID_WXCHOICE1);
  evento.SetEventObject(escolha);
  evento.SetInt(n);
  escolha->GetEventHandler()->ProcessEvent(evento);
}

// The whole name of the port chosen: the choice may show it shortened, its
// tip has it whole on its first line.
std::string Escolhida(const Janela& j) {
  const wxString dica = j.Controle(M::ID_WXCHOICE1)->GetToolTipText();
  return dica.BeforeFirst('\n').utf8_string();
}

TEST_F(Rede, PortaDeRedeEscritaNaJanela) {
  ASSERT_TRUE(ServidorSer2net::Disponivel()) << "ser2net (scripts/install-deps)";
  ServidorSer2net servidor;
  std::string erro;
  ASSERT_TRUE(servidor.Inicia(dispositivo.Porta(), ServidorSer2net::RFC2217, &erro)) << erro;
  Janela j;
  j.Frame()->DetectaPortasCom([] { return std::vector<PortaSerial>{}; });
  wxChoice* escolha = j.Controle<wxChoice>(M::ID_WXCHOICE1);
  ASSERT_EQ(escolha->GetCount(), 1u) << "no port on this machine: only the question";
  EXPECT_EQ(escolha->GetString(0), PortasDisponiveis::ItemRede());

  // Typed without its TCP port, then with blanks around it.
  const std::string sem = "rfc2217://127.0.0.1";
  std::vector<std::string> propostos;
  std::vector<zqxtest::Mensagem> caixas;
  wxTEST_DIALOG(Escolhe(j, 0), ExpectEndereco(sem, &propostos),
                zqxtest::ExpectMensagem(&caixas),
                ExpectEndereco(" " + servidor.Nome() + " ", &propostos));
  EXPECT_EQ(propostos, (std::vector<std::string>{"rfc2217://", sem}))
      << "asked again with the text typed";
  ASSERT_EQ(caixas.size(), 1u);
  EXPECT_EQ(caixas[0].texto, AvisosJanela::PortaRedeRecusada(sem).utf8_string());
  EXPECT_NE(caixas[0].estilo & wxICON_ERROR, 0);
  ASSERT_EQ(escolha->GetCount(), 2u);
  EXPECT_EQ(escolha->GetSelection(), 0);
  EXPECT_EQ(Escolhida(j), servidor.Nome());

  ASSERT_TRUE(j.Conecta());
  EXPECT_EQ(j.Texto(M::ID_WXEDIT1), "VERSÃO: 2.14");
  j.Clica(M::ID_WXBUTTON1);
  ASSERT_EQ(j.Rotulo(M::ID_WXBUTTON1), "CONECTA");

  // Still listed after the disconnection reads the ports again; the question
  // cancelled leaves it chosen, and the list as it was.
  j.Tique(M::ID_WXTIMER3);
  wxTEST_DIALOG(Escolhe(j, 1), ExpectEndereco("tcp://outro:1", &propostos, wxID_CANCEL));
  EXPECT_EQ(escolha->GetCount(), 2u);
  EXPECT_EQ(escolha->GetSelection(), 0);
  EXPECT_EQ(Escolhida(j), servidor.Nome());
  EXPECT_EQ(caixas.size(), 1u);
}

TEST_F(Rede, StatusPorRfc2217ComoNaLinhaLocal) {
  ASSERT_TRUE(ServidorSer2net::Disponivel()) << "ser2net (scripts/install-deps)";
  ASSERT_TRUE(dispositivo.Comando("set fw 15"));
  ServidorSer2net servidor;
  std::string erro;
  ASSERT_TRUE(servidor.Inicia(dispositivo.Porta(), ServidorSer2net::RFC2217, &erro)) << erro;
  Janela j(zqxtest::Portas(servidor.Nome()));
  ASSERT_TRUE(j.Conecta());
  EXPECT_EQ(j.Texto(M::ID_WXEDIT1), "VERSÃO: 2.15");
  EXPECT_EQ(j.Valor(Janela::Limiares()[0]), 100);
  EXPECT_EQ(Aviso(j), "");
  EXPECT_NE(j.Log().find("[PortaRede]Servidor confirmou 2400 baud"), std::string::npos);
  for (const zqxsim::Quadro& q : dispositivo.Quadros()) {
    EXPECT_NE(q.tipo, zqxsim::TipoQuadro::INVALIDO) << "a byte at the wrong rate";
  }
}

TEST_F(Rede, NomeQueNaoResolveEServidorQueRecusaSaoDitos) {
  const std::string recusada =
      "rfc2217://127.0.0.1:" + std::to_string(ServidorSer2net::PortaSemServidor());
  const struct {
    std::string porta;
    std::string aviso;
  } casos[] = {
      {"rfc2217://zqx-nao-existe.invalid:2217",
       "Não foi possível abrir a porta rfc2217://zqx-nao-existe.invalid:2217: o nome do servidor "
       "não foi encontrado na rede."},
      {recusada, "Não foi possível abrir a porta " + recusada +
                     ": o servidor recusou a conexão ou não pôde ser alcançado."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.porta);
    Janela j(zqxtest::Portas(c.porta));
    j.Clica(M::ID_WXBUTTON1);
    EXPECT_EQ(j.Rotulo(M::ID_WXBUTTON1), "CONECTA");
    EXPECT_EQ(j.Status(), "Pronto");
    EXPECT_EQ(Aviso(j), c.aviso);
  }
}

}  // namespace
