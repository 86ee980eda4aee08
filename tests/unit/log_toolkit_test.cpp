// The toolkit's own messages reach our log in Portuguese, and nothing else.
#include <gtest/gtest.h>

#include <string>

#include <wx/log.h>

#include "LogDoToolkit.h"
#include "log_conta.h"

namespace {

// Checks LogDoToolkit first as a plain translator and then as the active wxWidgets target. Traduz
// gets a level and an English text and returns the Portuguese one, with a prefix chosen by the
// level. The second test installs the target, sends messages through the wxWidgets log functions
// and counts the lines that reach the captured log.
TEST(LogDoToolkit, TraduzAsFrasesConhecidas) {
  const struct {
    wxLogLevel nivel;
    const char* ingles;
    const char* portugues;
  } casos[] = {
      {wxLOG_Error, "XML parsing error: 'unclosed token' at line 1",
       "Erro: erro de leitura do XML: 'unclosed token' na linha 1"},
      {wxLOG_Error, "can't open file 'x.zqx' (error 2: No such file or directory)",
       "Erro: não foi possível abrir o arquivo 'x.zqx' (error 2: No such file or directory)"},
      {wxLOG_Warning, "File 'a.xml' doesn't exist.", "Aviso: o arquivo 'a.xml' não existe."},
      {wxLOG_Message, "something else", "something else"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(LogDoToolkit::Traduz(c.nivel, c.ingles).utf8_string(), c.portugues) << c.ingles;
  }
}

// Installed, the toolkit's errors become lines of our log; its debug
// messages do not.
TEST(LogDoToolkit, MensagensDoToolkitVaoParaONossoLog) {
  zqxtest::LogCapturado log("log_toolkit.txt");
  // SetActiveTarget hands back the previous target without deleting it, so it can be restored
  // below.
  wxLog* antes = wxLog::SetActiveTarget(nullptr);
  LogDoToolkit::Instala();
  wxLogError("XML parsing error: '%s' at line %d", "mismatched tag", 3);
  wxLogDebug("nothing for the technician");
  wxLog::FlushActive();
  // Restores the old target and deletes the one that was active, which now belongs to the caller.
  delete wxLog::SetActiveTarget(antes);
  EXPECT_EQ(zqxtest::ContaLinhas(
                log, "[wxWidgets]Erro: erro de leitura do XML: 'mismatched tag' na linha 3"),
            1);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "nothing for the technician"), 0);
  EXPECT_EQ(zqxtest::ContaLinhas(log, "[wxWidgets]"), 1);
}

}  // namespace
