// Signed packages in the real window against the simulated device, on a PC
// that trusts a key (ZQX_CHAVES names a folder holding the public key that
// Debian's minisign made): an unsigned or altered package is refused by
// every way in, with a box that says why, a failed update in the history and
// nothing sent; a package minisign signed is flashed byte for byte, with the
// key in the update's history row.
#include <cstdlib>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "BootLoaderDlg.h"
#include "Bootloader.h"
#include "dispositivo_simulado.h"
#include "file_util.h"
#include "firmware_dialogos.h"
#include "historico_lido.h"
#include "minisign_teste.h"
#include "monitor_janela.h"
#include "srec_cat.h"

namespace {

using zqxtest::Dispositivo;
using zqxtest::ExpectArquivo;
using zqxtest::ExpectMensagem;
using zqxtest::Janela;
using zqxtest::kEspera;
using zqxtest::Mensagem;
using zqxtest::PumpFor;
using zqxtest::PumpUntil;
using M = MonitorFrm;

// Upper limit in ms, two minutes, for a whole update to finish. The wait ends as soon as its
// condition holds, so a quick update does not pay for it.
constexpr int kEsperaAtualizacao = 120000;

// The fixture writes its files by relative name, while the window's boxes and history quote full
// paths. Both agree only as long as the working directory stays the same during a test.
std::string Caminho(const std::string& nome) { return wxGetCwd().utf8_string() + "/" + nome; }

// Expects the question for a secret key's password: answers `senha`, after
// `durante` has run while the question is up.
class ExpectSenha : public wxExpectModalBase<wxPasswordEntryDialog, ExpectSenha> {
 public:
  ExpectSenha(std::string senha, std::function<void()> durante)
      : senha_(std::move(senha)), durante_(std::move(durante)) {}

 protected:
  int OnInvoked(wxPasswordEntryDialog* pergunta) const override {
    // Runs before the answer is given, while the builder is still waiting for the password, so
    // `durante_` can change files between the writing of the package and its signing.
    durante_();
    pergunta->SetValue(wxString::FromUTF8(senha_));
    // Becomes the result of the dialog's ShowModal, as if OK had been pressed.
    return wxID_OK;
  }

 private:
  std::string senha_;
  std::function<void()> durante_;
};

// The package builder open over a window, model 5 typed; closed with it.
class Construtor {
 public:
  Construtor() : pai_(new wxFrame(nullptr, wxID_ANY, "Monitor")) {
    pai_->Show();
    dialogo_ = new BootLoaderDlg(pai_);
    dialogo_->Show();
    // Caixa searches inside `dialogo_`, so this has to follow its creation.
    Caixa(BootLoaderDlg::ID_WXEDIT1)->SetValue("5");
  }
  ~Construtor() {
    // The dialog is a child of this frame and goes with it. Deletion is deferred, so the
    // destructor pumps until no top-level window is left and the next test starts with none.
    pai_->Destroy();
    PumpUntil([] { return wxTopLevelWindows.IsEmpty(); }, kEspera);
  }
  Construtor(const Construtor&) = delete;
  Construtor& operator=(const Construtor&) = delete;

  wxTextCtrl* Caixa(int id) const {
    // The search is limited to this dialog, so an equal id in another window is not picked up. An
    // id that is not a text box gives null.
    return dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(id, dialogo_));
  }
  // The "Carregar imagem" button clicked: the choices and boxes follow.
  void Carrega() const {
    // The event is processed synchronously: Carrega returns after the button's handler, and the
    // modal dialogs it opens, are done. That lets wxTEST_DIALOG wrap the call and the checks
    // follow directly.
    wxCommandEvent clique(wxEVT_BUTTON, BootLoaderDlg::ID_WXBUTTON1);
    clique.SetEventObject(wxWindow::FindWindowById(BootLoaderDlg::ID_WXBUTTON1, dialogo_));
    dialogo_->GetEventHandler()->ProcessEvent(clique);
  }
  bool Aberto() const { return dialogo_->IsShown(); }

 private:
  wxFrame* pai_;
  BootLoaderDlg* dialogo_;
};

// Builds three packages from the same image: one signed, one signed and then changed, one with no
// signature. It also makes the key folder and names it in ZQX_CHAVES, which has to happen before a
// test opens its window.
class AssinaturaJanela : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixed seed gives the same 512 bytes in each run, so a failed comparison with the flash
    // can be repeated.
    std::mt19937 gerador(20270103);
    binario_.resize(512);
    for (uint8_t& b : binario_) b = static_cast<uint8_t>(gerador());
    const std::vector<std::string> srec = zqxtest::SRecCat(binario_, 32, "firmware");
    ASSERT_FALSE(srec.empty());
    Bootloader pacote;
    // Model 5, version 2.15: the same version the box at the end of a successful update reports.
    ASSERT_TRUE(pacote.Criar("firmware.srec", 5, 2, 15));
    ASSERT_TRUE(pacote.Save("firmware.zqx"));
    ASSERT_TRUE(pacote.Save("alterado.zqx"));
    ASSERT_TRUE(pacote.Save("sem-assinatura.zqx"));
    // A signature left by an earlier run in this directory would make the package something other
    // than unsigned.
    std::remove("sem-assinatura.zqx.minisig");
    // The empty password lets this key sign without a question, so tests that use it expect no
    // password dialog.
    ASSERT_EQ(zqxtest::GeraChaves("linha", ""), 0);
    for (const char* nome : {"firmware.zqx", "alterado.zqx"}) {
      ASSERT_EQ(zqxtest::AssinaComMinisign(nome, "linha", "", "firmware 15"), 0);
    }
    // One extra byte after signing: the .minisig file is still there but no longer matches, which
    // gives the "altered" refusal rather than the "not signed" one.
    std::ofstream("alterado.zqx", std::ios::app) << " ";
    // The folder is rebuilt each time with this one public key, so keys from earlier runs are not
    // trusted.
    ASSERT_EQ(std::system("rm -rf chaves && mkdir chaves && cp linha.pub chaves/"), 0);
    setenv("ZQX_CHAVES", "chaves", 1);
    id_ = zqxtest::IdDaChave("linha");
  }
  // The variable belongs to the whole process; left set, it would make later tests run with
  // trusted keys too.
  void TearDown() override { unsetenv("ZQX_CHAVES"); }

  static zqxsim::Configuracao Config() {
    zqxsim::Configuracao cfg = Dispositivo::Padrao();
    cfg.atrasoCabecalhoMs = 100;
    return cfg;
  }

  std::vector<uint8_t> binario_;
  std::string id_;
};

TEST_F(AssinaturaJanela, SemAssinaturaOuAlteradoRecusadoSemNadaEnviado) {
  Dispositivo d(Config());
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  ASSERT_TRUE(j.Conecta());
  // Connecting has already exchanged frames, and the history may hold rows from other tests, so
  // both checks count from here.
  const size_t quadrosAntes = d.Quadros().size();
  const size_t registradas = zqxtest::HistoricoLido().size();
  const struct {
    const char* caso;
    void (*clica)(const Janela& j);
    const char* arquivo;
    std::string motivo;
  } casos[] = {
      {"HABILITAR BOOTLOADER", [](const Janela& j) { j.Clica(M::ID_WXBUTTON13); },
       "sem-assinatura.zqx", "não está assinado: falta "},
      {"ATUALIZAR FIRMWARE", [](const Janela& j) { j.Clica(M::ID_WXBUTTON14); },
       "sem-assinatura.zqx", "não está assinado: falta "},
      {"Bootloader > Gravar", [](const Janela& j) { j.Menu(M::ID_MNU_GRAVAR); },
       "sem-assinatura.zqx", "não está assinado: falta "},
      {"ATUALIZAR FIRMWARE, altered", [](const Janela& j) { j.Clica(M::ID_WXBUTTON14); },
       "alterado.zqx", "foi alterado depois de assinado pela chave "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::vector<Mensagem> caixas;
    // The expectations are met in order: the file choice is answered with the package, then the
    // refusal is recorded in `caixas`. A dialog that is missing or not expected fails the test.
    wxTEST_DIALOG(c.clica(j), ExpectArquivo(Caminho(c.arquivo)), ExpectMensagem(&caixas));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].titulo, "Bootloader");
    EXPECT_NE(caixas[0].texto.find("O arquivo " + Caminho(c.arquivo)), std::string::npos)
        << caixas[0].texto;
    EXPECT_NE(caixas[0].texto.find(c.motivo), std::string::npos) << caixas[0].texto;
  }
  // Gives anything sent late time to reach the device, so that the check below does not pass
  // merely by looking too early.
  PumpFor(300);
  // Only measurement polls may have reached the device since.
  for (size_t i = quadrosAntes; i < d.Quadros().size(); ++i) {
    EXPECT_NE(d.Quadros()[i].tipo, zqxsim::TipoQuadro::SREC) << "unit " << i;
  }
  EXPECT_EQ(j.Log().find("Mudando Velocidade"), std::string::npos);
  EXPECT_EQ(j.Status(), "Pronto");

  // Rows may appear after the boxes have closed, so wait for all four. They are then matched by
  // position: row `registradas` + i belongs to case i, in the order of the clicks.
  ASSERT_TRUE(PumpUntil(
      [&] { return zqxtest::HistoricoLido().size() >= registradas + std::size(casos); }, kEspera));
  const std::vector<AcaoHistorico> acoes = zqxtest::HistoricoLido();
  for (size_t i = 0; i < std::size(casos); ++i) {
    const AcaoHistorico& recusa = acoes[registradas + i];
    SCOPED_TRACE(casos[i].caso);
    EXPECT_EQ(recusa.comando, "flash");
    EXPECT_EQ(recusa.codigo, 4) << "as zqx flash exits";
    EXPECT_NE(recusa.mensagem.find(casos[i].motivo), std::string::npos) << recusa.mensagem;
    EXPECT_EQ(recusa.pedido["pacote"], Caminho(casos[i].arquivo));
  }
  // Index 1 is the second case, the button that updates without enabling the bootloader first; its
  // row must record that choice.
  EXPECT_EQ(acoes[registradas + 1].pedido["semHabilitar"], true) << "ATUALIZAR FIRMWARE";
}

TEST_F(AssinaturaJanela, AssinadoGravadoComAChaveNoHistorico) {
  Dispositivo d(Config());
  ASSERT_TRUE(d.Iniciado()) << d.Erro();
  Janela j(zqxtest::Portas(d.Porta()));
  ASSERT_TRUE(j.Conecta());
  ASSERT_TRUE(j.Mede());
  const size_t registradas = zqxtest::HistoricoLido().size();
  std::vector<Mensagem> desligue, gravado;
  bool terminou = false;
  // The wait sits inside the block because the dialog expectations last only as long as the macro.
  // Waiting after it would leave the final box, shown when the update ends, unanswered.
  wxTEST_DIALOG(
      {
        j.Clica(M::ID_WXBUTTON13);
        terminou = PumpUntil([&] { return !gravado.empty(); }, kEsperaAtualizacao);
      },
      ExpectArquivo(Caminho("firmware.zqx")), ExpectMensagem(&desligue), ExpectMensagem(&gravado));
  // Checked before `gravado[0]` is read, which would be out of range if the update had timed out.
  ASSERT_TRUE(terminou) << j.Log();
  EXPECT_EQ(gravado[0].texto, "Firmware gravado: versão 2.15");
  uint32_t inicio = 1;
  EXPECT_EQ(d.Sim().Flash(&inicio), binario_) << "the device's flash, byte for byte";
  EXPECT_NE(j.Log().find("foi assinado pela chave " + id_), std::string::npos) << j.Log();

  ASSERT_TRUE(PumpUntil([&] { return zqxtest::HistoricoLido().size() > registradas; }, kEspera));
  // The wait above ends once a row has been added, so the last one is this update's.
  const AcaoHistorico gravacao = zqxtest::HistoricoLido().back();
  EXPECT_EQ(gravacao.comando, "flash");
  EXPECT_EQ(gravacao.codigo, 0) << gravacao.mensagem;
  EXPECT_EQ(gravacao.pedido["chave"], id_);
}

// The package builder signs the package it writes when a secret key is
// typed: minisign checks the signature; a key that cannot sign is told in a
// box, and the dialog stays open.
TEST_F(AssinaturaJanela, ConstrutorAssinaOPacoteQueGrava) {
  const Construtor construtor;
  std::remove("novo.zqx");

  construtor.Caixa(BootLoaderDlg::ID_WXEDIT5)
      ->SetValue(wxString::FromUTF8(Caminho("nao-existe.key")));
  // First round, with a key path that does not exist: the package is still written, and the single
  // box has to report both the key's failure and the missing signature.
  std::vector<Mensagem> falhas;
  wxTEST_DIALOG(construtor.Carrega(), ExpectArquivo(Caminho("firmware.srec")),
                ExpectArquivo(Caminho("novo.zqx")), ExpectMensagem(&falhas));
  ASSERT_EQ(falhas.size(), 1u);
  EXPECT_NE(falhas[0].texto.find("não pôde ser lida"), std::string::npos) << falhas[0].texto;
  EXPECT_NE(falhas[0].texto.find("O pacote foi gravado sem assinatura."), std::string::npos);
  EXPECT_FALSE(wxFileExists("novo.zqx.minisig"));
  EXPECT_TRUE(construtor.Aberto()) << "stays open";

  // Second round in the same dialog, which shows that it is still usable after the failure. The
  // unsigned package from the first round is removed so that the file checked is a new one.
  construtor.Caixa(BootLoaderDlg::ID_WXEDIT5)->SetValue(wxString::FromUTF8(Caminho("linha.key")));
  std::remove("novo.zqx");
  std::vector<Mensagem> vistas;
  wxTEST_DIALOG(construtor.Carrega(), ExpectArquivo(Caminho("firmware.srec")),
                ExpectArquivo(Caminho("novo.zqx")),
                ExpectMensagem(&vistas));
  ASSERT_EQ(vistas.size(), 1u);
  EXPECT_NE(vistas[0].texto.find("Assinatura escrita em " + Caminho("novo.zqx.minisig") +
                                 ", chave " + id_),
            std::string::npos)
      << vistas[0].texto;
  std::string minisign;
  EXPECT_EQ(zqxtest::ConfereComMinisign("novo.zqx", "linha", &minisign), 0) << minisign;
  // minisign prints the signature's trusted comment when it verifies, so this finds the package's
  // name inside the signed data.
  EXPECT_NE(minisign.find("file:novo.zqx"), std::string::npos) << minisign;
}

// What the builder signs is the package it wrote, from memory: a package
// changed on disk while the key's password is asked gets no signature that
// matches it, and the bytes written verify.
TEST_F(AssinaturaJanela, ConstrutorAssinaOQueGravouNaoOQueEstaNoDisco) {
  // A key with a password makes the builder stop and ask, and that pause is where the file gets
  // changed.
  ASSERT_EQ(zqxtest::GeraChaves("protegida", "segredo"), 0);
  const Construtor construtor;
  construtor.Caixa(BootLoaderDlg::ID_WXEDIT5)
      ->SetValue(wxString::FromUTF8(Caminho("protegida.key")));
  std::remove("trocado.zqx");
  std::string escrito;
  auto troca = [&] {
    // The copy has to be taken before the append: `escrito` keeps the bytes the builder wrote,
    // while the file on disk ends up with an extra comment line.
    escrito = zqxtest::LeArquivo("trocado.zqx");
    std::ofstream("trocado.zqx", std::ios::app) << "<!-- trocado -->\n";
  };
  std::vector<Mensagem> vistas;
  wxTEST_DIALOG(construtor.Carrega(), ExpectArquivo(Caminho("firmware.srec")),
                ExpectArquivo(Caminho("trocado.zqx")), ExpectSenha("segredo", troca),
                ExpectMensagem(&vistas));
  ASSERT_EQ(vistas.size(), 1u);
  EXPECT_NE(vistas[0].texto.find("Assinatura escrita em"), std::string::npos) << vistas[0].texto;
  // Shows that the package was already on disk when the password was asked; otherwise the two
  // checks below would compare nothing useful.
  ASSERT_NE(escrito.find("<BootloaderZQX"), std::string::npos) << "the package was written";

  std::string minisign;
  EXPECT_NE(zqxtest::ConfereComMinisign("trocado.zqx", "protegida", &minisign), 0)
      << "the file changed on disk is not signed: " << minisign;
  // Pairs the saved bytes with the signature made for trocado.zqx under a new name. Each temporary
  // stream closes at the end of its statement, so both files are complete before minisign reads
  // them.
  std::ofstream("escrito.zqx", std::ios::trunc) << escrito;
  std::ofstream("escrito.zqx.minisig", std::ios::trunc) << zqxtest::LeArquivo("trocado.zqx.minisig");
  EXPECT_EQ(zqxtest::ConfereComMinisign("escrito.zqx", "protegida", &minisign), 0)
      << "the bytes the builder wrote are: " << minisign;
}

}  // namespace
