// zqx: the device from the command line. Everything is in Programa.
#include <wx/init.h>

#include <cstdio>
#include <iostream>

#include "CodigoSaida.h"
#include "LogDoToolkit.h"
#include "Programa.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Whether standard error is a terminal, where a progress bar may redraw itself.
bool ErroNoTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The texts are UTF-8, like the window's.
  SetConsoleOutputCP(CP_UTF8);
#endif
  // wxString conversions and the XML classes need the toolkit's base; no
  // window is ever created.
  wxInitializer toolkit(argc, argv);
  if (!toolkit.IsOk()) {
    std::cerr << "zqx: wxWidgets não pôde ser iniciado\n";
    return SAIDA_DISPOSITIVO;
  }
  // The toolkit's English goes to the log; the terminal gets our sentences.
  LogDoToolkit::Instala();
  return Programa::Executa(argc, argv, std::cout, std::cerr, ErroNoTerminal());
}
