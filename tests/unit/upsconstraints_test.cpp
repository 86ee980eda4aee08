// The model table: which entry a model code finds, and what a missing,
// malformed or saved table gives.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include "wxlog_capture.h"
#include "UpsConstraints.h"

namespace {

// A relative name, so the file lands in the working directory. Tests overwrite one another's copy,
// so each one that loads it writes its own content first.
const char* const TABELA = "Upsconstraints.xml";

// The stream is a temporary that dies at the end of the statement, which flushes and closes the
// file before the caller's next line loads it. Binary mode keeps the bytes exactly as given.
void Escreve(const std::string& nome, const std::string& conteudo) {
  std::ofstream(nome, std::ios::binary) << conteudo;
}

// One lookup: the document to load, the code to ask for, and the two texts expected back, both
// held as UTF-8.
struct CasoTabela {
  const char* caso;
  const char* xml;
  int codigo;
  const char* nome;
  const char* potencia;
};

// Three entries with a second table between the first and the last. The lookup finds 1, goes down
// into the inner table for 2, and does not come back out for 3. The save test reuses it because
// this shape is easy to lose.
const char* const ANINHADA =
    "<modelos>"
    " <modelo id=\"1\" nome=\"QCA 600\"/>"
    " <modelos><modelo id=\"2\" nome=\"QCA 800\"/></modelos>"
    " <modelo id=\"3\" nome=\"QCA 1000\"/>"
    "</modelos>";

// Codes are compared as text: 7 is sought as "7", so "07" and "7.0" differ from it. Two kinds of
// absence must stay apart: a code with no entry gives "", while an entry without nome gives
// "Nobreak Desconhecido". Likewise an entry without potencia gives "", but a potencia without
// valor gives "0".
const CasoTabela CASOS[] = {
    {"listed code", "<modelos><modelo id=\"7\" nome=\"QCA 1200\"><potencia valor=\"1200\"/></modelo></modelos>", 7,
     "QCA 1200", "1200"},
    {"leading zero never matches", "<modelos><modelo id=\"07\" nome=\"QCA 1200\"/></modelos>", 7, "", ""},
    {"leading blank never matches", "<modelos><modelo id=\" 7\" nome=\"QCA 1200\"/></modelos>", 7, "", ""},
    {"decimal point never matches", "<modelos><modelo id=\"7.0\" nome=\"QCA 1200\"/></modelos>", 7, "", ""},
    {"negative code as %d prints it", "<modelos><modelo id=\"-1\" nome=\"Teste\"/></modelos>", -1, "Teste", ""},
    {"no nome", "<modelos><modelo id=\"7\"/></modelos>", 7, "Nobreak Desconhecido", ""},
    {"empty nome stays empty", "<modelos><modelo id=\"7\" nome=\"\"/></modelos>", 7, "", ""},
    {"unlisted code", "<modelos><modelo id=\"7\" nome=\"QCA 1200\"/></modelos>", 9, "", ""},
    {"modelo without id never matches", "<modelos><modelo nome=\"QCA 1200\"/></modelos>", 0, "", ""},
    {"names are case-sensitive", "<modelos><Modelo id=\"7\" nome=\"QCA 1200\"/></modelos>", 7, "", ""},
    {"root single modelo", "<modelo id=\"4\" nome=\"QCA 900\"/>", 4, "QCA 900", ""},
    {"root of another name", "<tabela><modelo id=\"4\" nome=\"QCA 900\"/></tabela>", 4, "", ""},
    {"comments, text and other elements stepped over",
     "<modelos><!-- x --><nota/>texto<modelo id=\"5\" nome=\"QCA 700\"/></modelos>", 5, "QCA 700", ""},
    {"nested: before", ANINHADA, 1, "QCA 600", ""},
    {"nested: inside", ANINHADA, 2, "QCA 800", ""},
    {"nested: after is never reached", ANINHADA, 3, "", ""},
    {"duplicate ids: first wins",
     "<modelos><modelo id=\"6\" nome=\"Primeiro\"/><modelo id=\"6\" nome=\"Segundo\"/></modelos>", 6, "Primeiro",
     ""},
    {"potencia without valor", "<modelos><modelo id=\"8\" nome=\"QCA 2000\"><potencia/></modelo></modelos>", 8,
     "QCA 2000", "0"},
    {"potencia is text, unconverted",
     "<modelos><modelo id=\"8\"><potencia valor=\" 2000 VA\"/></modelo></modelos>", 8, "Nobreak Desconhecido",
     " 2000 VA"},
    {"first potencia wins",
     "<modelos><modelo id=\"8\"><outro valor=\"1\"/><potencia valor=\"2\"/><potencia valor=\"3\"/></modelo></modelos>",
     8, "Nobreak Desconhecido", "2"},
    {"accented names read as UTF-8",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><modelos><modelo id=\"9\" nome=\"Comutação 3000\"/></modelos>", 9,
     "Comutação 3000", ""},
};

TEST(UpsConstraints, LookupByCode) {
  for (const CasoTabela& c : CASOS) {
    Escreve(TABELA, c.xml);
    UpsConstraints tabela;
    ASSERT_TRUE(tabela.Load(TABELA)) << c.caso;
    // The expected text is decoded explicitly as UTF-8, so the accented row does not depend on the
    // locale.
    EXPECT_EQ(tabela.getName(c.codigo), wxString::FromUTF8(c.nome)) << c.caso;
    EXPECT_EQ(tabela.getPotencia(c.codigo), wxString::FromUTF8(c.potencia)) << c.caso;
  }
}

TEST(UpsConstraints, EmptyTableFindsNothing) {
  UpsConstraints tabela;
  EXPECT_EQ(tabela.getName(0), "");
  EXPECT_EQ(tabela.getPotencia(0), "");
  // With nothing loaded there is no document to write, and Save says so by returning false.
  EXPECT_FALSE(tabela.Save("vazia.xml"));
}

// The table is read at every status record: a missing file must not bring up a
// dialog each time.
TEST(UpsConstraints, MissingFileIsAnEmptyTableSilently) {
  Escreve(TABELA, "<modelos><modelo id=\"7\" nome=\"QCA 1200\"/></modelos>");
  UpsConstraints tabela;
  ASSERT_TRUE(tabela.Load(TABELA));
  ASSERT_EQ(tabela.getName(7), "QCA 1200");

  zqxtest::LogCapture log;
  // Load returns true here too, so its result cannot tell a missing file from a good one; only the
  // lookups show that the table is empty.
  EXPECT_TRUE(tabela.Load("nao-existe.xml"));
  EXPECT_EQ(tabela.getName(7), "") << "the earlier table must be gone";
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
}

TEST(UpsConstraints, MalformedFileIsAnEmptyTable) {
  Escreve(TABELA, "<modelos><modelo id=\"7\" nome=\"QCA 1200\"/></modelos>");
  UpsConstraints tabela;
  ASSERT_TRUE(tabela.Load(TABELA));
  // Both elements are left open, so the parse fails after an entry for code 7 has already been
  // read; that entry must not be kept.
  Escreve("quebrada.xml", "<modelos><modelo id=\"7\" nome=\"QCA 1200\">");
  wxLogNull semMensagens;  // the library reports the parse failure
  EXPECT_TRUE(tabela.Load("quebrada.xml"));
  EXPECT_EQ(tabela.getName(7), "");
}

TEST(UpsConstraints, SavedTableLoadsBackTheSame) {
  Escreve(TABELA, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + ANINHADA);
  UpsConstraints origem;
  ASSERT_TRUE(origem.Load(TABELA));
  ASSERT_TRUE(origem.Save("copia.xml"));
  EXPECT_EQ(origem.getName(2), "QCA 800") << "saving leaves the table as it was";

  UpsConstraints copia;
  ASSERT_TRUE(copia.Load("copia.xml"));
  // Codes 1 and 2 have names, while 0, 3 and 4 give "". Code 3 matters most: a copy saved without
  // the nesting would find it, and the comparison would fail.
  for (int codigo = 0; codigo <= 4; ++codigo) EXPECT_EQ(copia.getName(codigo), origem.getName(codigo)) << codigo;

  zqxtest::LogCapture log;
  EXPECT_FALSE(origem.Save("nao-existe/copia.xml"));
  EXPECT_TRUE(log.Messages().empty());
}

// The sample table the demo ships with parses and names its models.
TEST(UpsConstraints, SampleTableNamesItsModels) {
  const char* fonte = std::getenv("ZQX_SOURCE_DIR");
  ASSERT_NE(fonte, nullptr);
  const wxString amostra = wxString::FromUTF8(fonte) + "/data/Upsconstraints.xml";
  // Needed before Load, which would accept a missing file as an empty table.
  ASSERT_TRUE(wxFileExists(amostra));
  zqxtest::LogCapture log;
  UpsConstraints tabela;
  ASSERT_TRUE(tabela.Load(amostra));
  EXPECT_TRUE(log.Messages().empty());
  // Both name checks are needed: an unlisted code gives "", and an entry without nome gives the
  // placeholder.
  for (int codigo = 1; codigo <= 8; ++codigo) {
    EXPECT_FALSE(tabela.getName(codigo).empty()) << codigo;
    EXPECT_NE(tabela.getName(codigo), "Nobreak Desconhecido") << codigo;
    EXPECT_FALSE(tabela.getPotencia(codigo).empty()) << codigo;
  }
  EXPECT_EQ(tabela.getName(0), "");
}

}  // namespace
