// sonda_serial: the Windows Serial at the command of a test that runs it under
// Wine. It reads one command a line on standard input and answers each with
// one line on standard output; its log goes to "ZQXLog.txt" in the working
// folder (LogMaster too), complete once the program has ended.
//
//   detecta                   the names DetectaSeriais lists, space-separated
//   conecta NOME VELOC        Conecta's result
//   reconecta VELOC           Reconecta's result
//   desconecta                Desconecta's result
//   conectado                 1 or 0
//   velocidade VELOC          SetBaudrate's result
//   escreve [HEX...]          Write's result for the bytes given in hex
//   le N MS                   GetChar until N bytes came, it returned -2 or MS
//                             ms passed: the bytes in hex, then "|" and the
//                             last value GetChar returned
//   sair                      ends the program
// A line it does not know is answered "?".
#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hex_bytes.h"
#include "Log.h"
#include "Serial.h"

namespace {

std::string Detecta() {
  ListaSeriais* lista = Serial::DetectaSeriais();
  std::string nomes;
  for (ListaSeriais::compatibility_iterator no = lista->GetFirst(); no; no = no->GetNext()) {
    if (!nomes.empty()) nomes += ' ';
    nomes += no->GetData()->utf8_string();
    delete no->GetData();
  }
  delete lista;
  return nomes;
}

std::string Le(Serial& porta, size_t n, int ms) {
  std::vector<uint8_t> bytes;
  int ultimo = -1;
  const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (bytes.size() < n && std::chrono::steady_clock::now() < fim) {
    ultimo = porta.GetChar();
    if (ultimo == -2) break;
    if (ultimo >= 0) {
      bytes.push_back(static_cast<uint8_t>(ultimo));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return zqxtest::TextoHex(bytes) + "|" + std::to_string(ultimo);
}

// The answer to one command line.
std::string Executa(Serial& porta, const std::string& linha) {
  std::istringstream palavras(linha);
  std::string comando;
  palavras >> comando;
  std::string nome;
  int n = 0, ms = 0;
  if (comando == "detecta") return Detecta();
  if (comando == "conecta" && palavras >> nome >> n) {
    return std::to_string(porta.Conecta(nome.c_str(), n));
  }
  if (comando == "reconecta" && palavras >> n) return std::to_string(porta.Reconecta(n));
  if (comando == "desconecta") return std::to_string(porta.Desconecta());
  if (comando == "conectado") return porta.EstaConectado() ? "1" : "0";
  if (comando == "velocidade" && palavras >> n) return std::to_string(porta.SetBaudrate(n));
  if (comando == "escreve") {
    std::string resto;
    std::getline(palavras, resto);
    const std::vector<uint8_t> bytes = zqxtest::Hex(resto);
    return std::to_string(porta.Write(bytes.data(), static_cast<int>(bytes.size())));
  }
  if (comando == "le" && palavras >> n >> ms) return Le(porta, static_cast<size_t>(n), ms);
  return "?";
}

}  // namespace

int main() {
  Log log("ZQXLog.txt", nullptr);
  LogMaster = &log;
  {
    Serial porta(&log);
    for (std::string linha; std::getline(std::cin, linha) && linha != "sair";) {
      if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      std::cout << Executa(porta, linha) << std::endl;
    }
  }
  LogMaster = nullptr;
  return 0;
}
