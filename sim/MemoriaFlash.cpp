/*
 * Keeps the written bytes in a map sorted by address, so its first and last keys give the span
 * that Escreve limits and Imagem turns into one contiguous block for Salva.
 */
#include "MemoriaFlash.h"

#include <algorithm>
#include <fstream>

namespace zqxsim {

bool MemoriaFlash::Escreve(uint32_t endereco, const std::vector<uint8_t>& dados) {
  if (dados.empty()) return true;
  // Summed in 64 bits so that an overrun shows instead of wrapping: two bytes at 0xFFFFFFFF end at
  // 0x100000000.
  const uint64_t ultimo = uint64_t{endereco} + dados.size() - 1;
  if (ultimo > 0xFFFFFFFFu) return false;
  const uint64_t menor = bytes.empty() ? endereco : std::min<uint64_t>(bytes.begin()->first, endereco);
  const uint64_t maior = bytes.empty() ? ultimo : std::max<uint64_t>(bytes.rbegin()->first, ultimo);
  if (maior - menor + 1 > kExtensaoMaxima) return false;
  for (uint8_t b : dados) bytes[endereco++] = b;
  return true;
}

std::vector<uint8_t> MemoriaFlash::Imagem(uint32_t* inicio) const {
  std::vector<uint8_t> imagem;
  const uint32_t primeiro = bytes.empty() ? 0 : bytes.begin()->first;
  if (inicio) *inicio = primeiro;
  if (bytes.empty()) return imagem;
  // Both ends are included, hence the + 1: addresses 0x10 to 0x13 give 4 bytes.
  imagem.assign(static_cast<size_t>(bytes.rbegin()->first - primeiro) + 1, kApagado);
  for (const auto& [endereco, valor] : bytes) imagem[endereco - primeiro] = valor;
  return imagem;
}

int MemoriaFlash::Salva(const std::string& caminho) const {
  const std::vector<uint8_t> imagem = Imagem(nullptr);
  std::ofstream arquivo(caminho, std::ios::binary | std::ios::trunc);
  arquivo.write(reinterpret_cast<const char*>(imagem.data()),
                static_cast<std::streamsize>(imagem.size()));
  arquivo.close();
  // Tested after close(), so a failed open, write or final flush all give -1.
  return arquivo ? 0 : -1;
}

}  // namespace zqxsim
