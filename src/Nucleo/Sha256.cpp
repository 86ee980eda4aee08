/*
 * Message bytes gather in a 64-byte buffer; each time it fills, Comprime folds that block into
 * eight 32-bit words, which start from fixed values and are printed at the end as the digest. Hex
 * feeds its padding through Acrescenta too, so the tail of a message takes the same path as the
 * rest. The order is therefore the Acrescenta calls first, then Hex once; De does both for bytes
 * already in memory.
 */
#include "Sha256.h"

#include <algorithm>
#include <cstring>

namespace {

const uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Rotates right. `n` must stay within 1 to 31, since 0 would shift by 32, which is undefined for a
// 32-bit value.
uint32_t Rot(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

Sha256::Sha256()
    : estado{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab,
             0x5be0cd19},
      pendente{},
      emPendente(0),
      total(0) {}

void Sha256::Comprime(const uint8_t* bloco) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    // Bytes 61 62 63 80 give 0x61626380 on any machine. The casts come before the shifts so that a
    // byte of 0x80 or more does not reach the sign bit of an int.
    w[i] = uint32_t(bloco[4 * i]) << 24 | uint32_t(bloco[4 * i + 1]) << 16 |
           uint32_t(bloco[4 * i + 2]) << 8 | uint32_t(bloco[4 * i + 3]);
  }
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 = Rot(w[i - 15], 7) ^ Rot(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = Rot(w[i - 2], 17) ^ Rot(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t v[8];
  std::memcpy(v, estado, sizeof v);
  for (int i = 0; i < 64; ++i) {
    const uint32_t s1 = Rot(v[4], 6) ^ Rot(v[4], 11) ^ Rot(v[4], 25);
    const uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
    const uint32_t t1 = v[7] + s1 + ch + K[i] + w[i];
    const uint32_t s0 = Rot(v[0], 2) ^ Rot(v[0], 13) ^ Rot(v[0], 22);
    const uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    // The ranges overlap, hence memmove. It overwrites v[7] and shifts the rest, so t1, s0 and maj
    // must be computed before it; v[4] then holds the old v[3].
    std::memmove(v + 1, v, 7 * sizeof v[0]);
    v[4] += t1;
    v[0] = t1 + s0 + maj;
  }
  for (int i = 0; i < 8; ++i) estado[i] += v[i];
}

void Sha256::Acrescenta(const void* dados, size_t tamanho) {
  const uint8_t* p = static_cast<const uint8_t*>(dados);
  total += tamanho;
  while (tamanho > 0) {
    // With 60 bytes pending and 10 given, 4 complete the block and the next pass stores the other
    // 6.
    const size_t n = std::min(tamanho, sizeof pendente - emPendente);
    std::memcpy(pendente + emPendente, p, n);
    emPendente += n;
    p += n;
    tamanho -= n;
    if (emPendente == sizeof pendente) {
      Comprime(pendente);
      emPendente = 0;
    }
  }
}

std::string Sha256::Hex() {
  // Taken before the padding, which also raises `total`.
  const uint64_t bits = total * 8;
  // The padding: one bit, zeros up to 56 bytes past a block's start, then the
  // message's length in bits, big-endian.
  const uint8_t um = 0x80;
  Acrescenta(&um, 1);
  // A 3-byte message gets 52 zeros. One of 60 bytes gets 3, which complete its block, then 56 more
  // in a new one.
  const uint8_t zero = 0;
  while (emPendente != 56) Acrescenta(&zero, 1);
  uint8_t comprimento[8];
  for (int i = 0; i < 8; ++i) comprimento[i] = uint8_t(bits >> (56 - 8 * i));
  // Fills the block from 56 to 64, so the last compression happens here and `estado` is final.
  Acrescenta(comprimento, sizeof comprimento);
  static const char digitos[] = "0123456789abcdef";
  std::string hex;
  for (uint32_t palavra : estado) {
    for (int i = 28; i >= 0; i -= 4) hex += digitos[(palavra >> i) & 0xF];
  }
  return hex;
}

std::string Sha256::De(const std::string& bytes) {
  Sha256 sha;
  sha.Acrescenta(bytes.data(), bytes.size());
  return sha.Hex();
}
