#include "MensagensErro.h"

namespace {

const std::string PREFIXO = "zqx: ";
// A warning beside the action ("zqx: aviso: ..."), not why it failed.
const std::string AVISO = "zqx: aviso: ";

// `linha` without the prefix when it has it; empty otherwise (and for a
// warning).
std::string Frase(const std::string& linha) {
  if (linha.compare(0, AVISO.size(), AVISO) == 0) return std::string();
  return linha.compare(0, PREFIXO.size(), PREFIXO) == 0 ? linha.substr(PREFIXO.size())
                                                        : std::string();
}

void Junta(std::string& frases, const std::string& frase) {
  if (frase.empty()) return;
  if (!frases.empty()) frases += ' ';
  frases += frase;
}

}  // namespace

MensagensErro::MensagensErro(std::ostream& d) : destino(d) {}

std::string MensagensErro::Frases() const {
  std::string todas = frases;
  // Works on a copy: the unfinished line stays in the buffer, so Guarda can still complete it and
  // it is not counted twice.
  Junta(todas, Frase(linha));
  return todas;
}

void MensagensErro::Guarda(char c) {
  if (c == '\n') {
    Junta(frases, Frase(linha));
    linha.clear();
  } else if (c == '\r') {
    // A progress bar redraws its line: what was there is no sentence.
    linha.clear();
  } else {
    linha += c;
  }
}

MensagensErro::int_type MensagensErro::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  Guarda(ch);
  destino.put(ch);
  return c;
}

std::streamsize MensagensErro::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) Guarda(s[i]);
  destino.write(s, n);
  return n;
}

int MensagensErro::sync() {
  destino.flush();
  return 0;
}
