// The SHA-256 digest (FIPS 180-4) of a run of bytes, written as 64 lower-case
// hexadecimal digits: what a production run records of its recipe and of each
// file the recipe names, so a unit's history row says exactly which files
// made it.
#ifndef ZQX_SHA256_H
#define ZQX_SHA256_H

#include <cstddef>
#include <cstdint>
#include <string>

class Sha256 {
 public:
  Sha256();

  // Adds `tamanho` bytes from `dados` (not kept) to the message.
  void Acrescenta(const void* dados, size_t tamanho);
  // Ends the message and returns its digest in hexadecimal. The object is
  // spent afterwards: a further Acrescenta or Hex starts no new message.
  std::string Hex();

  // The digest of `bytes`, in hexadecimal.
  static std::string De(const std::string& bytes);

 private:
  // Runs the compression function on the 64 bytes in `bloco`.
  void Comprime(const uint8_t* bloco);

  uint32_t estado[8];
  // Bytes of the message not yet compressed (fewer than 64).
  uint8_t pendente[64];
  size_t emPendente;
  // Length of the message so far, in bytes.
  uint64_t total;
};

#endif
