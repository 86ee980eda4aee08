// The device's emulated program memory, as the bootloader writes it.
#ifndef ZQX_SIM_MEMORIAFLASH_H
#define ZQX_SIM_MEMORIAFLASH_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zqxsim {

class MemoriaFlash {
 public:
  // Erased flash reads as this value, so gaps between written blocks do too.
  static constexpr uint8_t kApagado = 0xFF;

  // Widest span, from the lowest to the highest address written, that the
  // memory holds (the image a test or --flash-out gets is never larger).
  static constexpr uint32_t kExtensaoMaxima = 16u * 1024 * 1024;

  // Writes `dados` from `endereco` on; later writes to the same address win.
  // Returns false, writing nothing, when the block runs past 0xFFFFFFFF or
  // would widen the written span beyond kExtensaoMaxima.
  bool Escreve(uint32_t endereco, const std::vector<uint8_t>& dados);
  // Erases everything.
  void Apaga() { bytes.clear(); }
  bool Vazia() const { return bytes.empty(); }
  // The contents from the lowest to the highest address written, gaps filled
  // with kApagado; `inicio` (may be null) receives the lowest address. Empty,
  // with `inicio` 0, when nothing was written.
  std::vector<uint8_t> Imagem(uint32_t* inicio) const;
  // Writes Imagem() to `caminho` as a binary file. Returns 0, or -1 when the
  // file cannot be written (a partial file may be left).
  int Salva(const std::string& caminho) const;

 private:
  // Written bytes by address.
  std::map<uint32_t, uint8_t> bytes;
};

}  // namespace zqxsim

#endif
