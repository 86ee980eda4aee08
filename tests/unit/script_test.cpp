// Command script files: the XML writers and GrupoComandoUPS::Load, and the text
// dump.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/xml/xml.h>

#include "ProtocoloUPS.h"
#include "ComandoUPS.h"
#include "CondicaoUPS.h"
#include "GrupoComandoUPS.h"
#include "log_conta.h"
#include "pty_peer.h"
#include "Serial.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The groups Load returned; deletes them and the list (which does not own them).
struct Carregado {
  // Where and why the reading stopped; empty when it read to the end. Before
  // `lista`: Load writes it.
  wxString recusa;
  GrupoComandoUPSList* lista;
  explicit Carregado(const wxString& arquivo) : lista(GrupoComandoUPS::Load(arquivo, &recusa)) {}
  // Load hands back a heap list whose groups are separate allocations, so the groups are deleted
  // first, while the list can still be walked, and then the list itself.
  ~Carregado() {
    for (GrupoComandoUPS* g : *lista) delete g;
    delete lista;
  }
  size_t Tamanho() const { return lista->GetCount(); }
  // The index must be below Tamanho(), which is why the tests assert the group count before they
  // call this or Comando.
  GrupoComandoUPS* Grupo(size_t i) const { return lista->Item(i)->GetData(); }
  // Follows the group's command chain `c` links from its root. When the chain is shorter than
  // that, the loop stops at its end and the result is null, which EsperaIgual reports as a failure
  // of its own.
  const ComandoUPS* Comando(size_t g, int c) const {
    const ComandoUPS* cmd = Grupo(g)->PegaRaiz();
    for (; cmd != nullptr && c > 0; --c) cmd = cmd->PegaProximo();
    return cmd;
  }
};

// Writes `corpo` inside a "Teste" root to `arquivo` and loads it.
std::unique_ptr<Carregado> Script(const std::string& corpo, const char* arquivo = "script.xml") {
  std::ofstream(arquivo) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Teste>\n"
                         << corpo << "\n</Teste>\n";
  // Returned by pointer because Carregado deletes through raw pointers in its destructor: a copy
  // of it would free the same groups twice.
  return std::make_unique<Carregado>(arquivo);
}

// The command must have a size of 0 or more: a size of -1 would put the end of the range before
// its start.
Bytes PacoteDe(const ComandoUPS* c) {
  return Bytes(c->PegaPacote(), c->PegaPacote() + c->PegaTamanho());
}

// Frames, replies, time-outs, retries, comments and conditions of two commands
// compared field by field.
void EsperaIgual(const ComandoUPS* a, const ComandoUPS* b, const std::string& onde) {
  // A failed ASSERT leaves just this function, and the calling test goes on with its next command.
  ASSERT_NE(a, nullptr) << onde;
  ASSERT_NE(b, nullptr) << onde;
  EXPECT_EQ(a->PegaTamanho(), b->PegaTamanho()) << onde;
  // Sizes 0 and -1 carry no frame bytes to compare, and -1 would give PacoteDe an invalid range.
  if (a->PegaTamanho() > 0) {
    EXPECT_EQ(PacoteDe(a), PacoteDe(b)) << onde;
  }
  EXPECT_EQ(a->PegaRespostaEsperada(), b->PegaRespostaEsperada()) << onde;
  EXPECT_EQ(a->PegaTimeout(), b->PegaTimeout()) << onde;
  EXPECT_EQ(a->PegaRetries(), b->PegaRetries()) << onde;
  EXPECT_EQ(a->PegaComentario(), b->PegaComentario()) << onde;
  const CondicaoUPS* ca = a->PegaCondicoes();
  const CondicaoUPS* cb = b->PegaCondicoes();
  // Walks both lists in step and stops at the end of the shorter one, so a difference in length
  // leaves one pointer non-null for the checks after the loop.
  for (int i = 0; ca != nullptr && cb != nullptr; ++i) {
    const std::string aqui = onde + " condition " + std::to_string(i);
    EXPECT_EQ(ca->PegaTipoPacote(), cb->PegaTipoPacote()) << aqui;
    EXPECT_EQ(ca->PegaPosicao(), cb->PegaPosicao()) << aqui;
    EXPECT_EQ(ca->PegaValorZQX(), cb->PegaValorZQX()) << aqui;
    EXPECT_EQ(ca->PegaValorSEC(), cb->PegaValorSEC()) << aqui;
    EXPECT_EQ(ca->PegaComentario(), cb->PegaComentario()) << aqui;
    ca = ca->PegaProxima();
    cb = cb->PegaProxima();
  }
  EXPECT_EQ(ca, nullptr) << onde << ": conditions lost on reading";
  EXPECT_EQ(cb, nullptr) << onde << ": conditions added on reading";
}

// Two groups are built in memory, written into one document, read back and compared with the
// originals. Between them they have commands with and without a frame, sizes of 0 and -1, byte and
// text conditions, accented comments and a comment with quotes, an ampersand and angle brackets,
// which must survive XML escaping.
TEST(Script, GroupsWrittenAndLoadedBackAreEqual) {
  const unsigned char ajuste[] = {0xFF, 0x09, 0x53, 0x00, 0x02, 0x64, 0x00, 0xC2, 0xFE};
  // Eight characters and a closing NUL: the command below is given a size of 8, which keeps the
  // NUL out of the frame.
  const unsigned char consulta[] = "^P003ST2";
  const unsigned char pausa = 0x5E;

  GrupoComandoUPS ajustes(SLOT_JIGA_CARGA, "Ajuste \"120 V\" & <limites>");
  // The size is passed as a count because the frame has zero bytes in its middle, so no terminator
  // could mark its end.
  ComandoUPS* cmd = new ComandoUPS(ajuste, 9, EST_ZQXRESP_OK, 200, 3, "subtensão 120V");
  // The cast gives the condition a byte value; the SEC condition further down passes a wxString in
  // the same place instead.
  cmd->AddCondicao(new CondicaoUPS(3, static_cast<unsigned char>(0x83), "status", EST_ZQXRESP_OK));
  cmd->AddCondicao(new CondicaoUPS(2, static_cast<unsigned char>(0x44), "dados", EST_ZQXDATA_OK));
  ajustes.AddComando(cmd);
  ajustes.AddComando(&pausa, 1, EST_TIMEOUT, 20, 0, "");

  GrupoComandoUPS firmware(SLOT_DUT, "firmware");
  firmware.AddComando(nullptr, -1, 0, 19200, 0, "19200");
  ComandoUPS* sec = new ComandoUPS(consulta, 8, EST_SECDATA_OK, 150, 2, "ST2");
  sec->AddCondicao(new CondicaoUPS(0, wxString("^D002OK"), "resposta", EST_SECDATA_OK));
  firmware.AddComando(sec);
  firmware.AddComando(nullptr, 0, EST_XON_OK, 400, 0, "espera XON");
  firmware.AddComando(&pausa, 1, EST_RAWDATA_OK, 50, 70, "cabeçalho");

  wxXmlDocument documento;
  wxXmlNode* raiz = new wxXmlNode(wxXML_ELEMENT_NODE, "Teste");
  // The document now owns the root, and through it the nodes added below, so nothing here deletes
  // what Salva returned.
  documento.SetRoot(raiz);
  // AddChild appends, so the groups keep their order.
  raiz->AddChild(ajustes.Salva());
  raiz->AddChild(firmware.Salva());
  ASSERT_TRUE(documento.Save("volta.xml"));

  Carregado lido("volta.xml");
  ASSERT_EQ(lido.Tamanho(), 2u);
  const GrupoComandoUPS* originais[] = {&ajustes, &firmware};
  for (size_t g = 0; g < 2; ++g) {
    const GrupoComandoUPS* original = originais[g];
    EXPECT_EQ(lido.Grupo(g)->PegaTestSlot(), original->PegaTestSlot()) << "group " << g;
    EXPECT_EQ(lido.Grupo(g)->PegaComentario(), original->PegaComentario()) << "group " << g;
    // The loop below follows the original's commands, so an extra command in the loaded group
    // would show up here and nowhere else. A missing one also stops the test at this point.
    ASSERT_EQ(lido.Grupo(g)->TotalEtapas(0), original->TotalEtapas(0)) << "group " << g;
    const ComandoUPS* o = original->PegaRaiz();
    for (int c = 0; o != nullptr; ++c, o = o->PegaProximo()) {
      EsperaIgual(lido.Comando(g, c), o, "group " + std::to_string(g) + " command " +
                                             std::to_string(c));
    }
  }
}

// Comments and SEC values are any text: one holding characters XML 1.0 cannot
// carry (control characters, non-characters) still loads back whole, and
// the file stays readable by a reader that knows nothing of the second
// attribute (it gets U+FFFD in their place). A text XML can hold is written
// as it is, backslashes included, with no second attribute.
TEST(Script, TextosQueOXMLNaoGuardaVoltamInteiros) {
  // Each character XML cannot hold becomes one U+FFFD, the bytes EF BF BD, in `legivel`. The
  // literals are split after an escape such as \x01 because a following "b" would be read as
  // another hex digit. The text with a NUL is built with its length, 5, since otherwise it would
  // end after "x".
  const struct {
    const char* nome;
    wxString texto;
    wxString legivel;  // what the plain attribute holds
  } casos[] = {
      {"SOH", wxString::FromUTF8("a\x01" "b"), wxString::FromUTF8("a\xEF\xBF\xBD" "b")},
      {"NUL and ESC", wxString("x\0y\x1Bz", 5), wxString::FromUTF8("x\xEF\xBF\xBDy\xEF\xBF\xBDz")},
      {"U+FFFE", wxString(wxUniChar(0xFFFE)), wxString(wxUniChar(0xFFFD))},
      {"backslash beside a control", wxString::FromUTF8("\\u0001\x02"),
       wxString::FromUTF8("\\u0001\xEF\xBF\xBD")},
      {"tab, line feed, CR", "a\tb\nc\rd", "a\tb\nc\rd"},
      {"backslash sequences in plain text", "C:\\u0041\\\\", "C:\\u0041\\\\"},
      {"accents", wxString::FromUTF8("subtensão"), wxString::FromUTF8("subtensão")},
  };
  const unsigned char quadro[] = "^P003ST2";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    GrupoComandoUPS grupo(SLOT_DUT, c.texto);
    ComandoUPS* cmd = new ComandoUPS(quadro, 8, EST_SECDATA_OK, 150, 2, c.texto);
    // The same text serves as SEC value and as comment. The loop over the nodes looks at the
    // comment attributes alone; the SEC value is checked by EsperaIgual after the reload.
    cmd->AddCondicao(new CondicaoUPS(0, c.texto, c.texto, EST_SECDATA_OK));
    grupo.AddComando(cmd);

    wxXmlDocument documento;
    wxXmlNode* raiz = new wxXmlNode(wxXML_ELEMENT_NODE, "Teste");
    documento.SetRoot(raiz);
    wxXmlNode* elemento = grupo.Salva();
    raiz->AddChild(elemento);
    const bool codificado = c.texto != c.legivel;
    // Goes down from group to command to condition, each being the first child of the one before,
    // so the three writers are checked by the same two lines.
    for (const wxXmlNode* no = elemento; no != nullptr; no = no->GetChildren()) {
      const wxString nome = no->GetName();
      // The default "?" makes a missing attribute fail instead of passing for an empty one.
      EXPECT_EQ(no->GetAttribute("Comentario", "?"), c.legivel) << nome;
      EXPECT_EQ(no->HasAttribute("ComentarioCodificado"), codificado) << nome;
    }
    ASSERT_TRUE(documento.Save("textos.xml"));

    Carregado lido("textos.xml");
    ASSERT_EQ(lido.Tamanho(), 1u);
    EXPECT_EQ(lido.Grupo(0)->PegaComentario(), c.texto);
    EsperaIgual(lido.Comando(0, 0), cmd, "command");
  }
}

TEST(Script, WritersPutAttributesInTheirOrder) {
  const unsigned char quadro[] = {255, 9, 83};
  GrupoComandoUPS g(SLOT_JIGA_FONTE, "g");
  ComandoUPS* cmd = new ComandoUPS(quadro, 3, EST_ZQXRESP_OK, 200, 3, "c");
  cmd->AddCondicao(new CondicaoUPS(3, static_cast<unsigned char>(131), "k", EST_ZQXRESP_OK));
  g.AddComando(cmd);
  g.AddComando(nullptr, -1, 0, 19200, 0, "r");
  // This node is never put into a document, so the test has to free it; deleting it also frees its
  // children and attributes.
  std::unique_ptr<wxXmlNode> grupo(g.Salva());

  // Turns the attributes into "name=value" texts in the order they are linked, so that comparing
  // the vectors checks order as well as content. Looking them up by name would not notice a
  // changed order.
  auto atributos = [](const wxXmlNode* no) {
    std::vector<std::string> r;
    for (const wxXmlAttribute* a = no->GetAttributes(); a != nullptr; a = a->GetNext()) {
      r.push_back((a->GetName() + "=" + a->GetValue()).utf8_string());
    }
    return r;
  };
  EXPECT_EQ(grupo->GetName(), "Grupo");
  EXPECT_EQ(atributos(grupo.get()), (std::vector<std::string>{"TestSlot=1", "Comentario=g"}));
  const wxXmlNode* c0 = grupo->GetChildren();
  ASSERT_NE(c0, nullptr);
  EXPECT_EQ(atributos(c0), (std::vector<std::string>{"Pacote=255 9 83", "Tamanho=3",
                                                     "RespostaEsperada=129", "Timeout=200",
                                                     "Retries=3", "Comentario=c"}));
  ASSERT_NE(c0->GetChildren(), nullptr);
  EXPECT_EQ(atributos(c0->GetChildren()),
            (std::vector<std::string>{"Posicao=3", "ValorSEC=", "ValorZQX=131", "Comentario=k",
                                      "TipoPacote=129"}));
  const wxXmlNode* c1 = c0->GetNext();
  ASSERT_NE(c1, nullptr);
  // A size of -1 is written as it is, next to an empty Pacote, and that keeps it distinct from a
  // command of size 0 when it is read back.
  EXPECT_EQ(atributos(c1), (std::vector<std::string>{"Pacote=", "Tamanho=-1",
                                                     "RespostaEsperada=0", "Timeout=19200",
                                                     "Retries=0", "Comentario=r"}));
  EXPECT_EQ(c1->GetNext(), nullptr);
}

TEST(Script, TwoGroupsOfTwoCommands) {
  const auto s = Script(
      "<Grupo TestSlot=\"2\" Comentario=\"um\">"
      "  <Comando Pacote=\"94\" Tamanho=\"1\" RespostaEsperada=\"32\" Timeout=\"20\"/>"
      "  <Comando Pacote=\"94\" Tamanho=\"1\" RespostaEsperada=\"32\" Timeout=\"20\"/>"
      "</Grupo>"
      "<Grupo Comentario=\"dois\">"
      "  <Comando Pacote=\"94\" Tamanho=\"1\"/><Comando Pacote=\"94\" Tamanho=\"1\"/>"
      "</Grupo>");
  ASSERT_EQ(s->Tamanho(), 2u);
  for (size_t g = 0; g < 2; ++g) EXPECT_EQ(s->Grupo(g)->TotalEtapas(0), 2) << "group " << g;
  EXPECT_EQ(s->Grupo(0)->PegaTestSlot(), SLOT_JIGA_CARGA);
  // The second group has no TestSlot attribute and falls to SLOT_DUT.
  EXPECT_EQ(s->Grupo(1)->PegaTestSlot(), SLOT_DUT);
  EXPECT_EQ(s->Grupo(1)->PegaComentario(), "dois");
}

TEST(Script, MissingAttributesReadAsZeroOrEmpty) {
  const auto s = Script("<Grupo><Comando Pacote=\"94\" Tamanho=\"1\" RespostaEsperada=\"129\"/>"
                        "<Comando/></Grupo>");
  ASSERT_EQ(s->Tamanho(), 1u);
  const ComandoUPS* c = s->Comando(0, 0);
  EXPECT_EQ(c->PegaTimeout(), 0);
  EXPECT_EQ(c->PegaRetries(), 0);
  EXPECT_EQ(c->PegaComentario(), "");
  EXPECT_EQ(PacoteDe(c), Bytes{94});
  // An element with no attributes is still a valid command, of size 0, and does not end the
  // reading.
  const ComandoUPS* nada = s->Comando(0, 1);
  EXPECT_EQ(nada->PegaTamanho(), 0);
  EXPECT_EQ(nada->PegaRespostaEsperada(), 0);
  EXPECT_EQ(s->Grupo(0)->PegaComentario(), "");
}

TEST(Script, CommandWithoutTimeoutOrRetriesSendsOnceAndFailsOnItsFirstQuietStep) {
  zqxtest::PtyPeer peer;
  ASSERT_TRUE(peer.Aberto());
  zqxtest::LogCapturado log("script_log.txt");
  Serial serial(LogMaster);
  ASSERT_EQ(serial.Conecta(peer.Porta().c_str(), 2400), 0);
  const auto s = Script("<Grupo><Comando Pacote=\"94\" Tamanho=\"1\" RespostaEsperada=\"129\"/>"
                        "</Grupo>");
  ASSERT_EQ(s->Tamanho(), 1u);
  GrupoComandoUPS* g = s->Grupo(0);
  // Nothing ever answers on the peer's side. The first step leaves the command running; with a
  // time-out of 0 the second one, finding no reply, already fails, and with 0 retries there is no
  // further attempt.
  EXPECT_EQ(g->Exec(&serial, -1), CMDUPS_EXEC);
  EXPECT_EQ(g->Exec(&serial, -1), CMDUPS_FALHOU);
  EXPECT_EQ(peer.Recebe(1), Bytes{94});
  // Recebe(1) takes a single byte and would not notice a repeated frame, so the count of sends
  // comes from the log.
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[Serial::Write]Enviando "), 1);
}

TEST(Script, PacoteGivesExactlyTamanhoBytes) {
  const struct {
    const char* pacote;
    const char* tamanho;
    Bytes bytes;
  } casos[] = {
      {"255 9 83 131 0 0 0 223 254", "3", {255, 9, 83}},       // extra numbers ignored
      {"1 2", "4", {1, 2, 0, 0}},                              // missing numbers are 0
      {"", "2", {0, 0}},
      {"   7    8  ", "2", {7, 8}},                            // runs of spaces
      {"0 255 1 254", "4", {0, 255, 1, 254}},                  // a byte's whole range
      {"1 2 999", "2", {1, 2}},                                // only Tamanho numbers count
      {"12abc +5 x9 -0", "4", {12, 5, 0, 0}},                  // strtol-like
      {"1 2 3", "0", {}},
      {"1 2 3", " +2 bytes", {1, 2}},
  };
  // In "12abc +5 x9 -0" each space-separated piece is one number: 12 stops at the letters, +5 is
  // 5, x9 has no leading digits and gives 0, and -0 is 0. In "1 2 999" with size 2 the 999 is not
  // reached, so it is not refused for exceeding a byte.
  for (const auto& c : casos) {
    const auto s = Script(std::string("<Grupo><Comando Pacote=\"") + c.pacote + "\" Tamanho=\"" +
                          c.tamanho + "\"/></Grupo>");
    // A refused number would end the reading and leave no group, so this check must come before
    // the command is fetched.
    ASSERT_EQ(s->Tamanho(), 1u) << c.pacote;
    EXPECT_EQ(PacoteDe(s->Comando(0, 0)), c.bytes) << "\"" << c.pacote << "\" " << c.tamanho;
  }
}

TEST(Script, NumbersReadLikeStrtol) {
  // Reading is decimal, so "0x1F" stops after its 0. Values beyond an int are held at its limits
  // and do not wrap: 99999999999 gives 2147483647. The lower limit is written as a subtraction
  // because 2147483648 is not an int literal. The XML parser turns the tab and line feed of "\t\n
  // 7" into spaces before the number is read.
  const struct {
    const char* texto;
    int valor;
  } casos[] = {
      {"200", 200},   {"  42", 42},   {"\t\n 7", 7},        {"+15", 15},
      {"-3", -3},     {"12.5", 12},   {"1,000", 1},         {"abc", 0},
      {"", 0},        {"- 4", 0},     {"0x1F", 0},          {"007", 7},
      {"99999999999", 2147483647},    {"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : casos) {
    // RespostaEsperada: a number read with no bound of its own (Timeout and
    // Retries have theirs).
    const auto s = Script(std::string("<Grupo><Comando Tamanho=\"0\" RespostaEsperada=\"") +
                          c.texto + "\"/></Grupo>");
    ASSERT_EQ(s->Tamanho(), 1u) << c.texto;
    EXPECT_EQ(s->Comando(0, 0)->PegaRespostaEsperada(), c.valor) << "\"" << c.texto << "\"";
  }
}

// Five conditions go in and three come out, in file order: the one of type 131 and the one without
// a type are dropped, and the reading goes on. Attributes are given in varying order, so they must
// be found by name.
TEST(Script, ConditionsByTheirType) {
  const auto s = Script(
      "<Grupo><Comando Tamanho=\"0\">"
      "<Condicao TipoPacote=\"133\" ValorSEC=\"^D002OK\" ValorZQX=\"9\" Posicao=\"4\"/>"
      "<Condicao TipoPacote=\"131\" ValorZQX=\"1\"/>"
      "<Condicao TipoPacote=\"129\" Posicao=\"3\" ValorZQX=\"131\" Comentario=\"c\"/>"
      "<Condicao TipoPacote=\"130\" Posicao=\"2\" ValorZQX=\"68\"/>"
      "<Condicao/>"
      "</Comando></Grupo>");
  ASSERT_EQ(s->Tamanho(), 1u);
  const CondicaoUPS* c = s->Comando(0, 0)->PegaCondicoes();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->PegaTipoPacote(), EST_SECDATA_OK);
  EXPECT_EQ(c->PegaValorSEC(), "^D002OK");
  // ValorZQX="9" was in the file, but a condition of type 133 takes its value from ValorSEC and
  // leaves the byte at 0.
  EXPECT_EQ(c->PegaValorZQX(), 0);
  c = c->PegaProxima();
  ASSERT_NE(c, nullptr);
  // The type 131 condition stood between these two and left no gap in the chain.
  EXPECT_EQ(c->PegaTipoPacote(), EST_ZQXRESP_OK);
  EXPECT_EQ(c->PegaPosicao(), 3);
  EXPECT_EQ(c->PegaValorZQX(), 131);
  EXPECT_EQ(c->PegaValorSEC(), "");
  EXPECT_EQ(c->PegaComentario(), "c");
  c = c->PegaProxima();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->PegaTipoPacote(), EST_ZQXDATA_OK);
  EXPECT_EQ(c->PegaProxima(), nullptr);
}

// The second group has a condition directly under it and no command. The first group is kept and
// the third, though valid, is not read, so the count is 1 and not 2.
TEST(Script, GroupWithoutCommandEndsTheReading) {
  const auto s = Script(
      "<Grupo Comentario=\"um\"><Comando Tamanho=\"0\"/></Grupo>"
      "<Grupo Comentario=\"vazio\"><Condicao TipoPacote=\"129\"/></Grupo>"
      "<Grupo Comentario=\"tres\"><Comando Tamanho=\"0\"/></Grupo>");
  ASSERT_EQ(s->Tamanho(), 1u);
  EXPECT_EQ(s->Grupo(0)->PegaComentario(), "um");
}

TEST(Script, CommandThatCannotBeBuiltEndsTheReading) {
  // The second of three groups holds a command of this size.
  const struct {
    const char* tamanho;
    // Groups expected in the list: 3 when the size is accepted, 1 when it is not. With 129, the
    // second group is dropped together with the good command before it, and the third is never
    // reached. The accepted range has its two ends here, -1 and 128, each with its neighbour
    // outside.
    size_t grupos;
  } casos[] = {{"128", 3}, {"-1", 3}, {"129", 1}, {"100000", 1}, {"-2", 1}};
  for (const auto& c : casos) {
    const auto s = Script(std::string("<Grupo Comentario=\"um\"><Comando Tamanho=\"1\"/></Grupo>"
                                      "<Grupo><Comando Tamanho=\"0\"/><Comando Tamanho=\"") +
                          c.tamanho + "\"/></Grupo><Grupo><Comando Tamanho=\"0\"/></Grupo>");
    ASSERT_EQ(s->Tamanho(), c.grupos) << "Tamanho " << c.tamanho;
    EXPECT_EQ(s->Grupo(0)->PegaComentario(), "um") << "Tamanho " << c.tamanho;
  }
}

// A number that does not fit a byte was once cut to its low 8 bits, and the
// device got a frame other than written: now the reading stops at its group,
// saying at which line and why. Here the second group, on line 4.
TEST(Script, NumberBeyondAByteEndsTheReadingNamingTheLine) {
  const struct {
    const char* comando;
    const char* recusa;
  } casos[] = {
      {"<Comando Tamanho=\"2\" Pacote=\"255 295\"/>",
       "linha 4: o número 295 de Pacote não cabe em um byte (0 a 255)"},
      {"<Comando Tamanho=\"1\" Pacote=\"-1\"/>",
       "linha 4: o número -1 de Pacote não cabe em um byte (0 a 255)"},
      {"<Comando Tamanho=\"0\"><Condicao TipoPacote=\"129\" ValorZQX=\"256\"/></Comando>",
       "linha 4: o número 256 de ValorZQX não cabe em um byte (0 a 255)"},
      {"<Comando Tamanho=\"130\"/>", "linha 4: Tamanho 130 fora de -1 a 128"},
      {"", "linha 4: grupo sem comandos"},
  };
  for (const auto& c : casos) {
    const auto s = Script(std::string("<Grupo Comentario=\"um\"><Comando Tamanho=\"0\"/></Grupo>\n"
                                      "<Grupo>") +
                          c.comando + "</Grupo>\n<Grupo><Comando Tamanho=\"0\"/></Grupo>");
    EXPECT_EQ(s->Tamanho(), 1u) << c.recusa;
    EXPECT_EQ(s->recusa.utf8_string(), c.recusa);
  }
  // The largest byte value is accepted and leaves the refusal text empty.
  EXPECT_EQ(Script("<Grupo><Comando Tamanho=\"1\" Pacote=\"255\"/></Grupo>")->recusa, "");
}

// An unknown element hides what it contains: the group inside Nota is not loaded, and the command
// inside Extra is not counted, so the group's first and only command is the one with byte 5.
TEST(Script, OtherElementsAreSkippedWithTheirContent) {
  const auto s = Script(
      "<Nota><Grupo><Comando Tamanho=\"0\"/></Grupo></Nota>"
      "<Grupo TestSlot=\"7\"><Extra><Comando Tamanho=\"0\"/></Extra>"
      "<Comando Tamanho=\"1\" Pacote=\"5\"/></Grupo>");
  ASSERT_EQ(s->Tamanho(), 1u);
  EXPECT_EQ(s->Grupo(0)->TotalEtapas(0), 1);
  EXPECT_EQ(PacoteDe(s->Comando(0, 0)), Bytes{5});
  EXPECT_EQ(s->Grupo(0)->PegaTestSlot(), SLOT_DUT);  // 7 names no slot
}

// Three causes, one result: a file that does not exist, one with an unclosed element, and a
// well-formed one with another root name. Load must still return a list and not null, because
// Carregado's destructor walks it.
TEST(Script, UnreadableScriptGivesAnEmptyList) {
  std::ofstream("quebrado.xml") << "<Teste><Grupo><Comando Tamanho=\"0\"></Grupo>";
  std::ofstream("outra_raiz.xml") << "<Script><Grupo><Comando Tamanho=\"0\"/></Grupo></Script>";
  for (const char* arquivo : {"nao_existe.xml", "quebrado.xml", "outra_raiz.xml"}) {
    Carregado lido(arquivo);
    EXPECT_EQ(lido.Tamanho(), 0u) << arquivo;
  }
}

// The number passed to Salva becomes the group's id, while commands are numbered from 0. Every
// byte is followed by a space, the last one too, hence "255 9 83 " with its trailing blank.
// Time-outs, retries and comments do not appear in this form.
TEST(Script, TextDump) {
  const unsigned char pausa = 94;
  const unsigned char quadro[] = {255, 9, 83};
  GrupoComandoUPS g(SLOT_DUT, "");
  g.AddComando(quadro, 3, EST_ZQXRESP_OK, 200, 3, "");
  g.AddComando(&pausa, 1, EST_TIMEOUT, 20, 0, "");
  g.AddComando(nullptr, -1, 0, 19200, 0, "");
  std::ostringstream out;
  g.Salva(out, 4);
  EXPECT_EQ(out.str(),
            "<Grupo id=4>\n"
            "<Comando id=0 Tamanho=3 Resposta=129 Pacote=\"255 9 83 \"></Comando>\n"
            "<Comando id=1 Tamanho=1 Resposta=32 Pacote=\"94 \"></Comando>\n"
            "<Comando id=2 Tamanho=-1 Resposta=0 Pacote=\"\"></Comando>\n"
            "</Grupo>\n");

  // A group with no commands still gets its opening and closing lines.
  GrupoComandoUPS vazio(SLOT_DUT, "");
  std::ostringstream so_grupo;
  vazio.Salva(so_grupo, 0);
  EXPECT_EQ(so_grupo.str(), "<Grupo id=0>\n</Grupo>\n");
}

}  // namespace
