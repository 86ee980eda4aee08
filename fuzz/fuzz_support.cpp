#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/init.h>
#include <wx/log.h>

namespace {

std::vector<std::string>& Rascunhos() {
  static std::vector<std::string> nomes;
  return nomes;
}

void RemoveRascunhos() {
  for (const std::string& nome : Rascunhos()) std::remove(nome.c_str());
}

std::string CriaRascunho() {
  const char* tmp = std::getenv("TMPDIR");
  std::string modelo =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zqxfuzz-XXXXXX";
  const int fd = mkstemp(&modelo[0]);
  if (fd < 0) {
    std::perror("mkstemp");
    std::abort();
  }
  close(fd);
  return modelo;
}

}  // namespace

namespace zqxfuzz {

wxString NomeRascunho(Rascunho r) { return wxString::FromUTF8(Rascunhos().at(r).c_str()); }

wxString EscreveRascunho(Rascunho r, const uint8_t* dados, size_t tamanho) {
  const std::string& nome = Rascunhos().at(r);
  std::FILE* f = std::fopen(nome.c_str(), "wb");
  const bool ok = f != nullptr && std::fwrite(dados, 1, tamanho, f) == tamanho;
  if (f != nullptr && std::fclose(f) != 0) Falha(__FILE__, __LINE__, "fclose", nome);
  if (!ok) Falha(__FILE__, __LINE__, "fwrite", nome);
  return NomeRascunho(r);
}

void Falha(const char* arquivo, int linha, const char* condicao, const std::string& detalhe) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n  %s\n", arquivo, linha, condicao,
               detalhe.c_str());
  std::abort();
}

}  // namespace zqxfuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // The XML classes need the toolkit's base initialised; it lives until exit.
  static wxInitializer toolkit;
  if (!toolkit.IsOk()) {
    std::fprintf(stderr, "wxWidgets failed to initialise\n");
    std::abort();
  }
  // No log target is created on demand and nothing is logged: the XML reader's
  // parse errors would otherwise print one message per input.
  wxLog::DontCreateOnDemand();
  wxLog::EnableLogging(false);
  Rascunhos() = {CriaRascunho(), CriaRascunho()};
  std::atexit(RemoveRascunhos);
  return 0;
}
