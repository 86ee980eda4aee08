// zqx: the device from the command line. Everything is in Programa.
#include <wx/init.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "CodigoSaida.h"
#include "EnderecoServidor.h"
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

// The arguments as given, kept aside; in `argv` itself, which other users
// of the machine see as the process's title (ps), a server address's
// password is overwritten.
std::vector<std::string> TiraSenhas(int argc, char** argv) {
  std::vector<std::string> copia(argv, argv + argc);
  for (int i = 1; i < argc; ++i) {
    for (const std::string& senha : EnderecoServidor::Senhas(argv[i])) {
      if (char* onde = std::strstr(argv[i], senha.c_str())) std::memset(onde, '*', senha.size());
    }
  }
  return copia;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> argumentos = TiraSenhas(argc, argv);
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
  std::vector<const char*> ponteiros;
  for (const std::string& a : argumentos) ponteiros.push_back(a.c_str());
  ponteiros.push_back(nullptr);
  return Programa::Executa(argc, ponteiros.data(), std::cout, std::cerr, ErroNoTerminal());
}
