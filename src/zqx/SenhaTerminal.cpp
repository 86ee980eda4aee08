#include "SenhaTerminal.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

#ifdef _WIN32

// The console itself, not standard input: a redirected input is not where a
// person types.
SenhaTerminal::Resultado Le(const std::string& pergunta, std::string* senha) {
  HANDLE entrada = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  HANDLE saida = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  DWORD modo = 0;
  if (entrada == INVALID_HANDLE_VALUE || saida == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(entrada, &modo)) {
    if (entrada != INVALID_HANDLE_VALUE) CloseHandle(entrada);
    if (saida != INVALID_HANDLE_VALUE) CloseHandle(saida);
    return SenhaTerminal::Resultado::SEM_TERMINAL;
  }
  DWORD n = 0;
  WriteConsoleA(saida, pergunta.data(), static_cast<DWORD>(pergunta.size()), &n, nullptr);
  SetConsoleMode(entrada, (modo | ENABLE_LINE_INPUT) & ~ENABLE_ECHO_INPUT);
  std::wstring linha;
  bool fim = false;
  wchar_t c;
  while (linha.size() <= SenhaTerminal::MAXIMO && ReadConsoleW(entrada, &c, 1, &n, nullptr) && n == 1) {
    if (c == L'\n') {
      fim = true;
      break;
    }
    if (c != L'\r') linha += c;
  }
  SetConsoleMode(entrada, modo);
  WriteConsoleA(saida, "\r\n", 2, &n, nullptr);
  CloseHandle(entrada);
  CloseHandle(saida);
  if (!fim || linha.size() > SenhaTerminal::MAXIMO) return SenhaTerminal::Resultado::FALHOU;
  // UTF-8, as a Linux terminal would have typed it: the same password opens
  // the same key on both.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, linha.data(), static_cast<int>(linha.size()),
                                        nullptr, 0, nullptr, nullptr);
  senha->assign(static_cast<std::size_t>(bytes), '\0');
  if (bytes > 0) {
    WideCharToMultiByte(CP_UTF8, 0, linha.data(), static_cast<int>(linha.size()), &(*senha)[0],
                        bytes, nullptr, nullptr);
  }
  SecureZeroMemory(&linha[0], linha.size() * sizeof(wchar_t));
  return SenhaTerminal::Resultado::OK;
}

#else

// Ctrl-C while the password is typed, seen by the read it interrupts.
volatile std::sig_atomic_t interrompida = 0;
extern "C" void AoInterromperSenha(int) { interrompida = 1; }

// The controlling terminal itself, not standard input: a redirected input is
// not where a person types.
SenhaTerminal::Resultado Le(const std::string& pergunta, std::string* senha) {
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return SenhaTerminal::Resultado::SEM_TERMINAL;
  termios antes{};
  if (tcgetattr(tty, &antes) != 0) {
    close(tty);
    return SenhaTerminal::Resultado::SEM_TERMINAL;
  }
  if (write(tty, pergunta.data(), pergunta.size()) < 0) {
    close(tty);
    return SenhaTerminal::Resultado::FALHOU;
  }
  // Ctrl-C must not end the program with the terminal left without echo:
  // without SA_RESTART it ends the read below, the terminal is put back, and
  // then the signal goes on to do what it did before.
  struct sigaction aoInterromper {}, anterior {};
  aoInterromper.sa_handler = AoInterromperSenha;
  sigemptyset(&aoInterromper.sa_mask);
  interrompida = 0;
  sigaction(SIGINT, &aoInterromper, &anterior);
  termios semEco = antes;
  semEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  semEco.c_lflag |= ICANON;
  // TCSAFLUSH: what was typed ahead, before the question, is not the password.
  tcsetattr(tty, TCSAFLUSH, &semEco);
  bool fim = false;
  char c;
  while (!interrompida && senha->size() <= SenhaTerminal::MAXIMO && read(tty, &c, 1) == 1) {
    if (c == '\n') {
      fim = true;
      break;
    }
    if (c != '\r') *senha += c;
  }
  tcsetattr(tty, TCSAFLUSH, &antes);
  if (write(tty, "\n", 1) < 0) fim = false;
  close(tty);
  sigaction(SIGINT, &anterior, nullptr);
  if (interrompida) raise(SIGINT);
  return fim && senha->size() <= SenhaTerminal::MAXIMO ? SenhaTerminal::Resultado::OK
                                                       : SenhaTerminal::Resultado::FALHOU;
}

#endif

}  // namespace

SenhaTerminal::Resultado SenhaTerminal::Pede(const std::string& pergunta, std::string* senha) {
  senha->clear();
  const Resultado resultado = Le(pergunta, senha);
  if (resultado != Resultado::OK) senha->clear();
  return resultado;
}
