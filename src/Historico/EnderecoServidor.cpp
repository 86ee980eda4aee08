#include "EnderecoServidor.h"

#include <cctype>

namespace {

struct Trecho {
  size_t inicio;
  size_t fim;
};

// Where each password sits in `uri`: after the "usuario:" of the user part,
// and as the value of each "password=" parameter of the query.
std::vector<Trecho> Trechos(const std::string& uri) {
  std::vector<Trecho> trechos;
  const size_t esquema = uri.find("://");
  if (esquema == std::string::npos) return trechos;
  const size_t autoridade = esquema + 3;
  const size_t fimAutoridade = uri.find_first_of("/?", autoridade);
  const size_t arroba = uri.rfind('@', fimAutoridade == std::string::npos ? uri.size() : fimAutoridade);
  if (arroba != std::string::npos && arroba >= autoridade) {
    const size_t doisPontos = uri.find(':', autoridade);
    if (doisPontos != std::string::npos && doisPontos < arroba)
      trechos.push_back({doisPontos + 1, arroba});
  }
  const size_t consulta = uri.find('?', autoridade);
  if (consulta == std::string::npos) return trechos;
  for (size_t p = consulta + 1; p < uri.size();) {
    const size_t fim = std::min(uri.find('&', p), uri.size());
    static const std::string chave = "password=";
    if (uri.compare(p, chave.size(), chave) == 0) trechos.push_back({p + chave.size(), fim});
    p = fim + 1;
  }
  return trechos;
}

// `texto` with its %-escapes read; a bad escape is kept as written.
std::string Decodifica(const std::string& texto) {
  std::string lido;
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '%' && i + 2 < texto.size() &&
        std::isxdigit(static_cast<unsigned char>(texto[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(texto[i + 2]))) {
      lido += static_cast<char>(std::stoi(texto.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      lido += texto[i];
    }
  }
  return lido;
}

void Troca(std::string& texto, const std::string& de, const std::string& para) {
  if (de.empty()) return;
  for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size())) {
    texto.replace(p, de.size(), para);
  }
}

}  // namespace

std::vector<std::string> EnderecoServidor::Senhas(const std::string& uri) {
  std::vector<std::string> senhas;
  for (const Trecho& t : Trechos(uri)) {
    if (t.fim > t.inicio) senhas.push_back(uri.substr(t.inicio, t.fim - t.inicio));
  }
  return senhas;
}

std::string EnderecoServidor::SemSenha(const std::string& uri) {
  std::string oculto = uri;
  const std::vector<Trecho> trechos = Trechos(uri);
  // From the end, so that each earlier place stays where it was found.
  for (auto t = trechos.rbegin(); t != trechos.rend(); ++t) {
    if (t->fim > t->inicio) oculto.replace(t->inicio, t->fim - t->inicio, OCULTA);
  }
  return oculto;
}

std::string EnderecoServidor::Filtra(const std::string& texto, const std::string& uri) {
  std::string filtrado = texto;
  Troca(filtrado, uri, SemSenha(uri));
  for (const std::string& senha : Senhas(uri)) {
    // As written (libpq quotes a token with a bad %-escape whole), then as
    // the server would read it.
    Troca(filtrado, senha, OCULTA);
    Troca(filtrado, Decodifica(senha), OCULTA);
  }
  return filtrado;
}
