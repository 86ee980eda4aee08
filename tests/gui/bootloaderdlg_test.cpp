// The package builder dialog: the numbers read from its boxes, both file
// choices and their cancellation, the package it saves and the confirmation
// that says so, images that are not S-records, the question before saving
// over a file, the failures it tells the technician about (and stays open
// after), its layout under GTK's fonts, and its opening from the main
// window's menu.
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "BootLoaderDlg.h"
#include "Bootloader.h"
#include "firmware_dialogos.h"
#include "monitor_janela.h"

namespace {

using zqxtest::ExpectArquivo;
using zqxtest::ExpectMensagem;
using zqxtest::Mensagem;
using zqxtest::PumpUntil;
using D = BootLoaderDlg;

const std::vector<std::string> kImagem = {"S00600004844521B", "S1050000AABB95", "S70500000000FA"};

std::string Caminho(const std::string& nome) { return wxGetCwd().utf8_string() + "/" + nome; }

void EscreveImagem(const std::string& nome, const std::vector<std::string>& linhas) {
  std::ofstream f(nome, std::ios::binary);
  for (const std::string& l : linhas) f << l << "\n";
}

// Every line of a package, from the first.
std::vector<std::string> Linhas(Bootloader& b) {
  std::vector<std::string> linhas;
  for (int i = 0; i < b.getLinhas(); ++i) linhas.push_back(b.getLine().utf8_string());
  return linhas;
}

// Answers the dialog's ShowModal: `age` drives the dialog while it is "open"
// and returns what ShowModal returns.
class ExpectConstrutor : public wxExpectModalBase<wxDialog, ExpectConstrutor> {
 public:
  explicit ExpectConstrutor(std::function<int(D*)> age) : age_(std::move(age)) {}

 protected:
  int OnInvoked(wxDialog* dialogo) const override {
    D* construtor = dynamic_cast<D*>(dialogo);
    if (construtor == nullptr) return wxID_NONE;  // reported as an unexpected dialog
    return age_(construtor);
  }
  wxString GetDefaultDescription() const override { return "BootLoaderDlg"; }

 private:
  std::function<int(D*)> age_;
};

// Expects a Yes/No question, answers `resposta` and keeps its text.
class ExpectPergunta : public wxExpectModalBase<wxMessageDialog, ExpectPergunta> {
 public:
  ExpectPergunta(int resposta, std::vector<Mensagem>* vistas) : resposta_(resposta), vistas_(vistas) {}

 protected:
  int OnInvoked(wxMessageDialog* caixa) const override {
    vistas_->push_back({caixa->GetMessage().utf8_string(), caixa->GetCaption().utf8_string(),
                        static_cast<int>(caixa->GetMessageDialogStyle())});
    return resposta_;
  }

 private:
  int resposta_;
  std::vector<Mensagem>* vistas_;
};

std::string Gravado(const std::string& nome, int linhas) {
  return "Pacote gravado em " + Caminho(nome) + " com " + std::to_string(linhas) + " linhas.";
}

std::string LeTudo(const std::string& nome) {
  std::ifstream f(nome, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class Construtor : public ::testing::Test {
 protected:
  void SetUp() override {
    wxSetAssertHandler(zqxtest::AssercaoFalha);
    for (const char* f : {"imagem.srec", "pacote.zqx", "longa.srec", "ruim.srec"}) std::remove(f);
    EscreveImagem("imagem.srec", kImagem);
    pai_ = new wxFrame(nullptr, wxID_ANY, "Monitor");
    pai_->Show();
    dialogo_ = new D(pai_);
    dialogo_->Show();
  }
  void TearDown() override {
    if (dialogo_) dialogo_->Destroy();
    pai_->Destroy();
    PumpUntil([] { return wxTopLevelWindows.IsEmpty(); }, zqxtest::kEspera);
    EXPECT_EQ(inesperados_.Quantos(), 0) << "a dialog nobody expected was shown";
  }

  D* Dialogo() const { return dialogo_.get(); }
  wxTextCtrl* Caixa(int id) const {
    return dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(id, dialogo_.get()));
  }
  void Preenche(const char* modelo, const char* hardware, const char* firmware) const {
    Caixa(D::ID_WXEDIT1)->SetValue(wxString::FromUTF8(modelo));
    Caixa(D::ID_WXEDIT2)->SetValue(wxString::FromUTF8(hardware));
    Caixa(D::ID_WXEDIT3)->SetValue(wxString::FromUTF8(firmware));
  }
  // "Carrega Arquivo", as a click delivers it.
  void Carrega() const {
    wxCommandEvent clique(wxEVT_BUTTON, D::ID_WXBUTTON1);
    clique.SetEventObject(wxWindow::FindWindowById(D::ID_WXBUTTON1, dialogo_.get()));
    dialogo_->GetEventHandler()->ProcessEvent(clique);
  }
  // The dialog has destroyed itself.
  bool Fechou() const {
    return PumpUntil([this] { return !dialogo_; }, zqxtest::kEspera);
  }
  // Still open a while later.
  bool Aberto() const {
    zqxtest::PumpFor(200);
    return dialogo_ && dialogo_->IsShown();
  }

  zqxtest::ContaDialogos inesperados_;
  wxFrame* pai_ = nullptr;
  wxWeakRef<D> dialogo_;
};

TEST_F(Construtor, ComecaComZerosEOTitulo) {
  EXPECT_EQ(Dialogo()->GetTitle(), "BootLoader");
  EXPECT_EQ(Dialogo()->GetName(), "dialog");
  for (int id : {D::ID_WXEDIT1, D::ID_WXEDIT2, D::ID_WXEDIT3}) {
    EXPECT_EQ(Caixa(id)->GetValue(), "0") << "box " << id;
  }
  EXPECT_EQ(Dialogo()->Modelo(), 0);
  EXPECT_EQ(Dialogo()->Hardware(), 0);
  EXPECT_EQ(Dialogo()->Firmware(), 0);
}

// Each box's leading base-10 number goes into the saved package; a confirmed
// save closes the dialog.
TEST_F(Construtor, GravaOPacoteComOsNumerosDasCaixas) {
  const struct {
    const char* modelo;
    const char* hardware;
    const char* firmware;
    int m, h, f;
  } casos[] = {
      {"0", "0", "0", 0, 0, 0},
      {"12abc", "abc", " 7", 12, 0, 7},
      {"-3", "+2", "99999999999", -3, 2, INT_MAX},
  };
  for (const auto& c : casos) {
    const std::string caso = std::string(c.modelo) + "/" + c.hardware + "/" + c.firmware;
    if (!dialogo_) {
      dialogo_ = new D(pai_);
      dialogo_->Show();
    }
    std::remove("pacote.zqx");
    Preenche(c.modelo, c.hardware, c.firmware);
    EXPECT_EQ(Dialogo()->Modelo(), c.m) << caso;
    EXPECT_EQ(Dialogo()->Hardware(), c.h) << caso;
    EXPECT_EQ(Dialogo()->Firmware(), c.f) << caso;
    std::vector<Mensagem> vistas;
    wxTEST_DIALOG(Carrega(), ExpectArquivo(Caminho("imagem.srec")),
                  ExpectArquivo(Caminho("pacote.zqx")), ExpectMensagem(&vistas));
    ASSERT_TRUE(Fechou()) << caso;
    ASSERT_EQ(vistas.size(), 1u) << caso;
    EXPECT_EQ(vistas[0].texto, Gravado("pacote.zqx", 3)) << caso;
    EXPECT_EQ(vistas[0].titulo, "BootLoader") << caso;
    EXPECT_TRUE(vistas[0].estilo & wxICON_INFORMATION) << caso;

    Bootloader pacote;
    ASSERT_TRUE(pacote.Load("pacote.zqx")) << caso;
    EXPECT_EQ(pacote.getModelo(), c.m) << caso;
    EXPECT_EQ(pacote.getHardware(), c.h) << caso;
    EXPECT_EQ(pacote.getLinhas(), 4) << caso;  // the three lines and the empty one after them
    std::vector<std::string> esperadas = kImagem;
    esperadas.push_back("");
    EXPECT_EQ(Linhas(pacote), esperadas) << caso;
  }
}

TEST_F(Construtor, CancelarAImagemNaoMudaNada) {
  Preenche("5", "2", "15");
  wxTEST_DIALOG(Carrega(), ExpectArquivo(Caminho("imagem.srec"), wxID_CANCEL));
  EXPECT_TRUE(Aberto());
  EXPECT_FALSE(wxFileExists("pacote.zqx"));
  EXPECT_EQ(Caixa(D::ID_WXEDIT1)->GetValue(), "5");
}

TEST_F(Construtor, CancelarAGravacaoNaoGravaEFicaAberto) {
  Preenche("5", "2", "15");
  wxTEST_DIALOG(Carrega(), ExpectArquivo(Caminho("imagem.srec")),
                ExpectArquivo(Caminho("pacote.zqx"), wxID_CANCEL));
  EXPECT_TRUE(Aberto());
  EXPECT_FALSE(wxFileExists("pacote.zqx"));
  EXPECT_EQ(Caixa(D::ID_WXEDIT3)->GetValue(), "15");

  // The next build works as the first would.
  std::vector<Mensagem> vistas;
  wxTEST_DIALOG(Carrega(), ExpectArquivo(Caminho("imagem.srec")),
                ExpectArquivo(Caminho("pacote.zqx")), ExpectMensagem(&vistas));
  ASSERT_TRUE(Fechou());
  Bootloader pacote;
  ASSERT_TRUE(pacote.Load("pacote.zqx"));
  EXPECT_EQ(pacote.getModelo(), 5);
}

// An image that cannot be built, or a package that cannot be written, is told
// in a message box; nothing is written and the dialog stays open for another
// try. A failed image build asks for no destination.
TEST_F(Construtor, FalhasViramMensagemEODialogoFicaAberto) {
  EscreveImagem("sumiu.srec", kImagem);
  std::ofstream("longa.srec") << kImagem[0] << "\n" << std::string(300, 'A') << "\n";
  // A folder where the package should go: the save fails.
  wxMkdir("pasta.zqx");
  std::vector<Mensagem> vistas;

  wxTEST_DIALOG(Carrega(), ExpectArquivo(Caminho("sumiu.srec"), wxID_OK,
                                         [] { std::remove("sumiu.srec"); }),
                ExpectMensagem(&vistas));
  wxTEST_DIALOG(Carrega(), ExpectArquivo(Caminho("longa.srec")), ExpectMensagem(&vistas));
  wxTEST_DIALOG(Carrega(), ExpectArquivo(Caminho("imagem.srec")),
                ExpectArquivo(Caminho("pasta.zqx")), ExpectMensagem(&vistas));

  ASSERT_EQ(vistas.size(), 3u);
  EXPECT_EQ(vistas[0].texto, "Não foi possível ler a imagem " + Caminho("sumiu.srec"));
  EXPECT_EQ(vistas[1].texto, "Linha 2 da imagem tem 300 caracteres; o máximo é 255");
  EXPECT_EQ(vistas[2].texto, "Não foi possível gravar o pacote " + Caminho("pasta.zqx") + ".");
  for (const Mensagem& m : vistas) {
    EXPECT_EQ(m.titulo, "BootLoader") << m.texto;
    EXPECT_TRUE(m.estilo & wxICON_ERROR) << m.texto;
  }
  EXPECT_TRUE(Aberto());
  EXPECT_TRUE(wxDirExists("pasta.zqx"));
  EXPECT_FALSE(wxFileExists("pacote.zqx"));
  wxRmdir("pasta.zqx");
}

// An image that is not made of S-records is refused at its first bad line,
// before any destination is asked for: no package can flash from it.
TEST_F(Construtor, ImagemQueNaoESRecordERecusadaPelaLinha) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    std::string mensagem;
  } casos[] = {
      {"the model table",
       {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<modelos>", "</modelos>"},
       "Linha 1 da imagem não é um S-record: não começa com \"S\".\n"
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\nNenhum pacote foi gerado."},
      {"a damaged record",
       {kImagem[0], kImagem[1], "S1050000AABB96", kImagem[2]},
       "Linha 3 da imagem não é um S-record: a soma de verificação não confere.\n"
       "S1050000AABB96\nNenhum pacote foi gerado."},
      {"no end record",
       {kImagem[0], kImagem[1]},
       "A imagem não tem o registro final S7.\nNenhum pacote foi gerado."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EscreveImagem("ruim.srec", c.linhas);
    std::vector<Mensagem> vistas;
    wxTEST_DIALOG(Carrega(), ExpectArquivo(Caminho("ruim.srec")), ExpectMensagem(&vistas));
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].texto, c.mensagem);
    EXPECT_TRUE(vistas[0].estilo & wxICON_ERROR);
    EXPECT_TRUE(Aberto());
    EXPECT_FALSE(wxFileExists("pacote.zqx"));
  }
}

// Saving over an existing file asks first: No goes back to the choice of a
// name (here cancelled, the old file intact), Yes replaces it.
TEST_F(Construtor, GravarPorCimaPerguntaAntes) {
  std::ofstream("pacote.zqx") << "antigo";
  std::vector<Mensagem> perguntas, vistas;
  wxTEST_DIALOG(Carrega(), ExpectArquivo(Caminho("imagem.srec")),
                ExpectArquivo(Caminho("pacote.zqx")), ExpectPergunta(wxID_NO, &perguntas),
                ExpectArquivo(Caminho("pacote.zqx"), wxID_CANCEL));
  EXPECT_TRUE(Aberto());
  EXPECT_EQ(LeTudo("pacote.zqx"), "antigo");

  wxTEST_DIALOG(Carrega(), ExpectArquivo(Caminho("imagem.srec")),
                ExpectArquivo(Caminho("pacote.zqx")), ExpectPergunta(wxID_YES, &perguntas),
                ExpectMensagem(&vistas));
  ASSERT_TRUE(Fechou());
  ASSERT_EQ(perguntas.size(), 2u);
  for (const Mensagem& p : perguntas) {
    EXPECT_EQ(p.texto, "O arquivo " + Caminho("pacote.zqx") + " já existe.\nDeseja substituí-lo?");
    EXPECT_TRUE(p.estilo & wxYES_NO);
  }
  ASSERT_EQ(vistas.size(), 1u);
  EXPECT_EQ(vistas[0].texto, Gravado("pacote.zqx", 3));
  Bootloader pacote;
  ASSERT_TRUE(pacote.Load("pacote.zqx"));
  EXPECT_EQ(pacote.getLinhas(), 4);
}

// The dialog's own close box destroys it.
TEST_F(Construtor, FecharDestroiODialogo) {
  Dialogo()->Close();
  EXPECT_TRUE(Fechou());
}

// Every text fits its control at the dialog's font, every row lies inside the
// group box, nothing overlaps and everything is inside the dialog.
TEST_F(Construtor, LayoutSemTextoCortado) {
  zqxtest::PumpFor(200);
  const wxSize cliente = Dialogo()->GetClientSize();
  const wxRect grupo = wxWindow::FindWindowById(D::ID_WXSTATICBOX1, Dialogo())->GetRect();
  EXPECT_TRUE(wxRect(wxPoint(0, 0), cliente).Contains(grupo));
  std::vector<wxRect> controles;
  for (int id : {D::ID_WXBUTTON1, D::ID_WXEDIT1, D::ID_WXEDIT2, D::ID_WXEDIT3, D::ID_WXSTATICTEXT1,
                 D::ID_WXSTATICTEXT2, D::ID_WXSTATICTEXT3}) {
    wxWindow* w = wxWindow::FindWindowById(id, Dialogo());
    ASSERT_NE(w, nullptr) << id;
    EXPECT_EQ(w->GetFont().GetPointSize(), 9) << id;
    const wxRect r = w->GetRect();
    EXPECT_TRUE(grupo.Contains(r)) << "control " << id << " outside the group box";
    w->SetMinSize(wxDefaultSize);
    w->InvalidateBestSize();
    const wxSize natural = w->GetBestSize();
    if (dynamic_cast<wxTextCtrl*>(w) != nullptr) {
      // An entry's best size is wider than a number needs; the text must fit.
      const wxSize texto = w->GetTextExtent("-2147483648");
      EXPECT_GE(r.width, texto.x) << "control " << id << " clips its text";
      EXPECT_GE(r.height, 29) << "control " << id << " too short for GTK to draw its text";
    } else {
      EXPECT_GE(r.width, natural.x) << "control " << id << " clips its text";
      EXPECT_GE(r.height, natural.y) << "control " << id << " clips its text";
    }
    for (const wxRect& outro : controles) EXPECT_FALSE(r.Intersects(outro)) << "control " << id;
    controles.push_back(r);
  }
}

// From the main window: "Criar" opens the dialog modally over it; a saved
// package closes it and leaves the main window alone on screen.
TEST(MenuCriar, AbreOConstrutorSobreAJanela) {
  zqxtest::ContaDialogos inesperados;
  std::remove("pacote.zqx");
  EscreveImagem("imagem.srec", kImagem);
  zqxtest::Janela j;
  wxWindow* pai = nullptr;
  wxString titulo;
  std::vector<Mensagem> vistas;
  wxTEST_DIALOG(
      {
        wxCommandEvent menu(wxEVT_MENU, MonitorFrm::ID_MNU_CRIAR);
        j.Frame()->GetEventHandler()->ProcessEvent(menu);
      },
      ExpectConstrutor([&](D* d) {
        pai = d->GetParent();
        titulo = d->GetTitle();
        dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(D::ID_WXEDIT1, d))->SetValue("9");
        wxCommandEvent clique(wxEVT_BUTTON, D::ID_WXBUTTON1);
        d->GetEventHandler()->ProcessEvent(clique);
        return wxID_OK;
      }),
      ExpectArquivo(Caminho("imagem.srec")),
      ExpectArquivo(Caminho("pacote.zqx")), ExpectMensagem(&vistas));
  EXPECT_EQ(vistas.size(), 1u);
  EXPECT_EQ(pai, j.Frame());
  EXPECT_EQ(titulo, "BootLoader");
  EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.GetCount() == 1; }, zqxtest::kEspera));
  Bootloader pacote;
  ASSERT_TRUE(pacote.Load("pacote.zqx"));
  EXPECT_EQ(pacote.getModelo(), 9);
  EXPECT_TRUE(j.Frame()->IsEnabled());
  EXPECT_EQ(inesperados.Quantos(), 0);
}

}  // namespace
