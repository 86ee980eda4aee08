// Linked into the unit tests on Windows, which run without a wxApp: there the
// toolkit would show each log message (a file it could not remove, say) and
// each failed assertion in a message box that nobody closes, and the test
// would hang. Both go to standard error instead, as they do on Linux.
#include <cstdio>

#include <wx/debug.h>
#include <wx/log.h>

namespace {

void AssercaoNoStderr(const wxString& arquivo, int linha, const wxString& funcao,
                      const wxString& condicao, const wxString& mensagem) {
  std::fprintf(stderr, "wx assertion at %s:%d in %s: %s %s\n", static_cast<const char*>(arquivo.utf8_str()),
               linha, static_cast<const char*>(funcao.utf8_str()),
               static_cast<const char*>(condicao.utf8_str()), static_cast<const char*>(mensagem.utf8_str()));
}

const bool kSemCaixas = (wxLog::SetActiveTarget(new wxLogStderr), wxSetAssertHandler(AssercaoNoStderr), true);

}  // namespace
