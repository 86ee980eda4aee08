/*
 * Turns the text of a minisign key file into raw bytes and back, and puts reading failures into
 * words. LeChave runs the steps in order and stops at the first that fails: split into lines,
 * check the comment line, decode the data line and compare its size. Nothing is kept between calls
 * except libsodium's own start-up, which Base64 requires before it decodes.
 */
#include "TextoMinisign.h"

#include <cstdio>
#include <cstring>

#include <sodium.h>

bool TextoMinisign::Linhas(const std::string& texto, std::size_t quantas,
                           std::vector<std::string>* linhas) {
  linhas->clear();
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    // With "a\nb\n" the second pass sets inicio to 4, the text's size, so the final LF adds no
    // empty third line.
    std::size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(inicio, fim - inicio);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    linhas->push_back(std::move(linha));
    // Stops at the first line too many, so a long text is not split to its end; `*linhas` then
    // holds quantas + 1 lines.
    if (linhas->size() > quantas) return false;
    inicio = fim + 1;
  }
  return linhas->size() == quantas;
}

bool TextoMinisign::Comentario(const std::string& linha, const char* prefixo, std::size_t maximo,
                               std::string* resto) {
  // The prefix is compared first below: a match proves the line has at least n bytes, so size() -
  // n cannot wrap around.
  const std::size_t n = std::strlen(prefixo);
  // A CR left inside the line could not be written back as it was read.
  if (linha.compare(0, n, prefixo) != 0 || linha.size() - n > maximo ||
      linha.find('\r') != std::string::npos) {
    return false;
  }
  *resto = linha.substr(n);
  return true;
}

LeituraMinisign TextoMinisign::Base64(const std::string& linha, std::size_t tamanho,
                                      std::vector<unsigned char>* bytes) {
  if (!IniciaSodium()) return LeituraMinisign::BASE64;
  // Room for whatever the line could hold, so that a long one reads as too
  // long rather than as not base64.
  bytes->assign(linha.size() / 4 * 3 + 3, 0);
  std::size_t n = 0;
  // Given an end pointer, the decoder stops at a foreign character and still reports success; only
  // comparing `fim` with the line's end catches trailing text.
  const char* fim = nullptr;
  if (sodium_base642bin(bytes->data(), bytes->size(), linha.data(), linha.size(), nullptr, &n,
                        &fim, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      fim != linha.data() + linha.size()) {
    bytes->clear();
    return LeituraMinisign::BASE64;
  }
  // Drops the spare room: 56 characters without padding get 45 bytes and decode to 42.
  bytes->resize(n);
  return n == tamanho ? LeituraMinisign::OK : LeituraMinisign::TAMANHO;
}

LeituraMinisign TextoMinisign::LeChave(const std::string& texto, std::size_t tamanho,
                                       std::vector<unsigned char>* dados) {
  std::vector<std::string> linhas;
  std::string comentario;
  // linhas[0] is read only once Linhas has confirmed two lines.
  if (!Linhas(texto, 2, &linhas) ||
      !Comentario(linhas[0], PREFIXO_COMENTARIO, MAXIMO_COMENTARIO, &comentario)) {
    return LeituraMinisign::LINHAS;
  }
  return Base64(linhas[1], tamanho, dados);
}

std::string TextoMinisign::ParaBase64(const std::vector<unsigned char>& bytes) {
  IniciaSodium();
  std::string texto(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(&texto[0], texto.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts a closing NUL: 3 bytes give 5, cut here to 4 characters.
  texto.resize(std::strlen(texto.c_str()));
  return texto;
}

std::string TextoMinisign::TextoId(const Id& id) {
  std::string texto;
  char digitos[3];
  // Last byte first, since the number is little-endian: 01 followed by seven 00 prints as
  // "0000000000000001".
  for (std::size_t i = id.size(); i-- > 0;) {
    std::snprintf(digitos, sizeof digitos, "%02X", id[i]);
    texto += digitos;
  }
  return texto;
}

std::string TextoMinisign::Mensagem(LeituraMinisign leitura) {
  switch (leitura) {
    case LeituraMinisign::OK: break;
    case LeituraMinisign::LINHAS:
      return "as linhas não são as de um arquivo do minisign (comentário ou dados faltando, "
             "linhas a mais ou longas demais)";
    case LeituraMinisign::BASE64: return "a linha de dados não é base64";
    case LeituraMinisign::TAMANHO: return "a linha de dados tem o tamanho errado (curta ou longa)";
    case LeituraMinisign::ALGORITMO: return "o algoritmo não é Ed25519 do minisign";
  }
  return std::string();
}

bool TextoMinisign::IniciaSodium() {
  // sodium_init is safe to call from several threads and again: 1 means done
  // before.
  return sodium_init() >= 0;
}
