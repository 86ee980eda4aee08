// The package builder dialog: the numbers read from its boxes, both file
// choices and their cancellation, the package it saves and the confirmation
// that says so, images that are not S-records, Intel HEX and binary images
// (the image choice's filter, the binary's address box), the question before
// saving over a file, the failures it tells the technician about (and stays
// open after), its layout under GTK's fonts, and its opening from the main
// window's menu.
#include <climits>
#include <cstdint>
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
#include "dpi_ambiente.h"
#include "firmware_dialogos.h"
#include "historico_lido.h"
#include "monitor_janela.h"
#include "pasta_temporaria.h"
#include "srecord_texto.h"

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
  EXPECT_EQ(Caixa(D::ID_WXEDIT4)->GetValue(), "0x00000000");
  uint32_t endereco = 1;
  EXPECT_TRUE(Dialogo()->Endereco(&endereco));
  EXPECT_EQ(endereco, 0u);
}

// The image choice, titled for what it does, offers the extensions
// toolchains give their images first, then every file.
TEST_F(Construtor, AEscolhaDaImagemOfereceOsFormatos) {
  wxString filtro, titulo;
  wxTEST_DIALOG(Carrega(),
                ExpectArquivo(Caminho("imagem.srec"), wxID_CANCEL, {}, &filtro, &titulo));
  EXPECT_EQ(titulo, "Escolher imagem S-record");
  EXPECT_EQ(filtro.utf8_string(),
            "Imagens de firmware (*.srec;*.s19;*.s28;*.s37;*.mot;*.hex;*.bin)|"
            "*.srec;*.s19;*.s28;*.s37;*.mot;*.hex;*.bin|Todos os arquivos (*.*)|*.*");
}

// An Intel HEX image and a raw binary at the address typed become S3
// records of 16 data bytes and an S7; the address box is read only for a
// binary.
TEST_F(Construtor, HexEBinarioViramRegistrosS3) {
  using zqxtest::IntelHex;
  using zqxtest::SRecord;
  zqxtest::PastaTemporaria pasta;
  ASSERT_FALSE(pasta.Pasta().empty());
  std::vector<uint8_t> bytes(20);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0x30 + i);
  const std::vector<uint8_t> primeiros(bytes.begin(), bytes.begin() + 16);
  const std::vector<uint8_t> resto(bytes.begin() + 16, bytes.end());
  const struct {
    const char* arquivo;
    std::string conteudo;
    const char* endereco;  // typed in the box
    std::vector<std::string> linhas;
  } casos[] = {
      {"firmware.bin", std::string(bytes.begin(), bytes.end()), "0x08001000",
       {SRecord('3', 4, 0x08001000, primeiros), SRecord('3', 4, 0x08001010, resto),
        SRecord('7', 4, 0x08001000, {})}},
      {"decimal.BIN", std::string(bytes.begin(), bytes.begin() + 3), "4096",
       {SRecord('3', 4, 0x1000, {0x30, 0x31, 0x32}), SRecord('7', 4, 0x1000, {})}},
      {"firmware.hex",
       IntelHex(0x04, 0, {0x00, 0x02}) + "\r\n" + IntelHex(0x00, 0x0010, bytes) + "\r\n" +
           IntelHex(0x05, 0, {0x00, 0x02, 0x00, 0x11}) + "\r\n" + IntelHex(0x01, 0, {}) + "\r\n",
       "não é lido", {SRecord('3', 4, 0x20010, primeiros), SRecord('3', 4, 0x20020, resto),
                      SRecord('7', 4, 0x20011, {})}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    if (!dialogo_) {
      dialogo_ = new D(pai_);
      dialogo_->Show();
    }
    const std::string imagem = pasta.Caminho(c.arquivo), destino = pasta.Caminho("pacote.zqx");
    std::ofstream(imagem, std::ios::binary) << c.conteudo;
    std::remove(destino.c_str());
    Preenche("5", "2", "15");
    Caixa(D::ID_WXEDIT4)->SetValue(wxString::FromUTF8(c.endereco));
    std::vector<Mensagem> vistas;
    wxString tituloDestino;
    wxTEST_DIALOG(Carrega(), ExpectArquivo(imagem),
                  ExpectArquivo(destino, wxID_OK, {}, nullptr, &tituloDestino),
                  ExpectMensagem(&vistas));
    ASSERT_TRUE(Fechou());
    EXPECT_EQ(tituloDestino, "Salvar pacote de firmware");
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].texto, "Pacote gravado em " + destino + " com " +
                                   std::to_string(c.linhas.size()) + " linhas.");
    Bootloader pacote;
    ASSERT_TRUE(pacote.Load(wxString::FromUTF8(destino.c_str())));
    EXPECT_EQ(pacote.getModelo(), 5);
    EXPECT_EQ(Linhas(pacote), c.linhas);
  }
}

// A binary needs the address where it starts: without a valid one nothing
// is built, no destination is asked, and the dialog stays open to fix it.
TEST_F(Construtor, BinarioSemEnderecoValidoNaoEGerado) {
  zqxtest::PastaTemporaria pasta;
  ASSERT_FALSE(pasta.Pasta().empty());
  const std::string imagem = pasta.Caminho("firmware.bin");
  std::ofstream(imagem, std::ios::binary) << "firmware";
  for (const char* endereco : {"0x1G", "", "0x100000000", "-16"}) {
    SCOPED_TRACE(endereco);
    Caixa(D::ID_WXEDIT4)->SetValue(wxString::FromUTF8(endereco));
    std::vector<Mensagem> vistas;
    wxTEST_DIALOG(Carrega(), ExpectArquivo(imagem), ExpectMensagem(&vistas));
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].texto, std::string("O endereço \"") + endereco +
                                   "\" não é um endereço de 32 bits: escreva onde a imagem binária "
                                   "começa, em hexadecimal (0x08000000) ou decimal.\n"
                                   "Nenhum pacote foi gerado.");
    EXPECT_TRUE(vistas[0].estilo & wxICON_ERROR);
    EXPECT_TRUE(Aberto());
  }
  EXPECT_EQ(Caixa(D::ID_WXEDIT4)->GetValue(), "-16") << "the box keeps what was typed";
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
  EXPECT_EQ(vistas[1].texto, Caminho("longa.srec") + ": Linha 2 da imagem tem 300 caracteres; o máximo é 255");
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

// With a history, each package built and each one refused is an action of
// it: what was asked, and the lines or the reason.
TEST_F(Construtor, CadaPacoteNoHistorico) {
  std::remove(Historico::ArquivoPadrao().c_str());
  Historico historico(Historico::Resolve(std::string()), "zqx-monitor");
  dialogo_->RegistraEm(&historico);
  std::ofstream("longa.srec") << kImagem[0] << "\n" << std::string(300, 'A') << "\n";
  Preenche("5", "2", "15");
  std::vector<Mensagem> vistas;
  wxTEST_DIALOG(Carrega(), ExpectArquivo(Caminho("longa.srec")), ExpectMensagem(&vistas));
  wxTEST_DIALOG(Carrega(), ExpectArquivo(Caminho("imagem.srec")),
                ExpectArquivo(Caminho("pacote.zqx")), ExpectMensagem(&vistas));
  ASSERT_TRUE(Fechou());
  const std::vector<AcaoHistorico> acoes = zqxtest::HistoricoLido();
  ASSERT_EQ(acoes.size(), 2u);
  // The refused image first: both may start in one millisecond, and the
  // history then keeps the order they were written in. Which row came
  // first is told, not thrown on, when it is not so.
  ASSERT_EQ(acoes[0].codigo, 4) << "the first row read is "
                                << acoes[0].Objeto().dump();
  EXPECT_EQ(acoes[0].comando, "pacote");
  EXPECT_EQ(acoes[0].mensagem,
            Caminho("longa.srec") + ": Linha 2 da imagem tem 300 caracteres; o máximo é 255");
  const auto campo = [](const nlohmann::ordered_json& objeto, const char* nome) {
    return objeto.contains(nome) ? objeto.at(nome) : nlohmann::ordered_json();
  };
  EXPECT_EQ(campo(acoes[0].pedido, "imagem"), Caminho("longa.srec"));
  EXPECT_EQ(acoes[1].codigo, 0);
  EXPECT_EQ(campo(acoes[1].pedido, "pacote"), Caminho("pacote.zqx"));
  EXPECT_EQ(campo(acoes[1].pedido, "firmware"), 15);
  EXPECT_EQ(campo(acoes[1].confirmado, "linhas"), static_cast<int>(kImagem.size()));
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
    EXPECT_EQ(vistas[0].texto, Caminho("ruim.srec") + ": " + c.mensagem);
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

// Every text fits its control at the dialog's font, every row lies inside
// its group box, nothing overlaps and everything is inside the dialog, at
// the screen's DPI.
TEST_F(Construtor, LayoutSemTextoCortado) {
  zqxtest::ConfereDpiDoAmbiente(Dialogo());
  zqxtest::PumpFor(200);
  const wxRect cliente(wxPoint(0, 0), Dialogo()->GetClientSize());
  const struct {
    int id;
    int grupo;
  } controles[] = {
      {D::ID_WXBUTTON1, D::ID_WXSTATICBOX1},     {D::ID_WXEDIT1, D::ID_WXSTATICBOX1},
      {D::ID_WXEDIT2, D::ID_WXSTATICBOX1},       {D::ID_WXEDIT3, D::ID_WXSTATICBOX1},
      {D::ID_WXSTATICTEXT1, D::ID_WXSTATICBOX1}, {D::ID_WXSTATICTEXT2, D::ID_WXSTATICBOX1},
      {D::ID_WXSTATICTEXT3, D::ID_WXSTATICBOX1}, {D::ID_WXEDIT4, D::ID_WXSTATICBOX2},
      {D::ID_WXSTATICTEXT4, D::ID_WXSTATICBOX2}, {D::ID_WXEDIT5, D::ID_WXSTATICBOX3},
      {D::ID_WXSTATICTEXT5, D::ID_WXSTATICBOX3},
  };
  std::vector<wxRect> vistos;
  for (int id : {D::ID_WXSTATICBOX1, D::ID_WXSTATICBOX2, D::ID_WXSTATICBOX3}) {
    wxWindow* grupo = wxWindow::FindWindowById(id, Dialogo());
    ASSERT_NE(grupo, nullptr) << id;
    EXPECT_TRUE(cliente.Contains(grupo->GetRect())) << "group box " << id << " outside the dialog";
    for (const wxRect& outro : vistos) EXPECT_FALSE(grupo->GetRect().Intersects(outro)) << id;
    vistos.push_back(grupo->GetRect());
  }
  vistos.clear();
  for (const auto& c : controles) {
    wxWindow* w = wxWindow::FindWindowById(c.id, Dialogo());
    ASSERT_NE(w, nullptr) << c.id;
    EXPECT_EQ(w->GetFont().GetPointSize(), 9) << c.id;
    const wxRect r = w->GetRect();
    const wxRect grupo = wxWindow::FindWindowById(c.grupo, Dialogo())->GetRect();
    EXPECT_TRUE(grupo.Contains(r)) << "control " << c.id << " outside its group box";
    w->SetMinSize(wxDefaultSize);
    w->InvalidateBestSize();
    const wxSize natural = w->GetBestSize();
    if (dynamic_cast<wxTextCtrl*>(w) != nullptr) {
      // An entry's best size is wider than a number needs; the text must fit.
      const wxSize texto = w->GetTextExtent("-2147483648");
      EXPECT_GE(r.width, texto.x) << "control " << c.id << " clips its text";
      EXPECT_GE(r.height, zqxtest::AlturaMinimaComTexto(w))
          << "control " << c.id << " too short for its text";
    } else {
      EXPECT_GE(r.width, natural.x) << "control " << c.id << " clips its text";
      EXPECT_GE(r.height, natural.y) << "control " << c.id << " clips its text";
    }
    for (const wxRect& outro : vistos) EXPECT_FALSE(r.Intersects(outro)) << "control " << c.id;
    vistos.push_back(r);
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
