// The readers of minisign's three files fed an arbitrary text: a signature
// (PACOTE.minisig), a public key (a trusted *.pub) and a secret key. A
// bench reads the first two from whatever reached it by mail or USB stick.
//
// Invariants: a signature that reads is written back (Texto) to a text that
// reads again to the same text; checking it against a key that reads, over
// the input itself, never passes by chance (the fuzzer cannot forge
// Ed25519), and never crashes; a secret key that reads is only parsed, never
// derived (a hostile file must not cost a gigabyte of scrypt).
#include <cstdint>
#include <string>

#include "AssinaturaMinisign.h"
#include "ChavePublicaMinisign.h"
#include "ChaveSecretaMinisign.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::string texto(reinterpret_cast<const char*>(dados), tamanho);

  AssinaturaMinisign assinatura;
  const bool assinaturaLida = AssinaturaMinisign::Le(texto, &assinatura) == LeituraMinisign::OK;
  if (assinaturaLida) {
    const std::string escrito = assinatura.Texto();
    AssinaturaMinisign relida;
    FUZZ_CHECK(AssinaturaMinisign::Le(escrito, &relida) == LeituraMinisign::OK,
               "a signature written back does not read: " + escrito);
    FUZZ_CHECK(relida.Texto() == escrito, "a signature changed on the way back: " + escrito);
    FUZZ_CHECK(relida.Id() == assinatura.Id(), "the key's number changed on the way back");
  }

  ChavePublicaMinisign publica;
  if (ChavePublicaMinisign::Le(texto, &publica) == LeituraMinisign::OK) {
    FUZZ_CHECK(TextoMinisign::TextoId(publica.Id()).size() == 16, "a key number not 16 digits");
  }
  // A public key made of the input's first line's bytes, whatever they are,
  // checked against the signature read: libsodium must refuse, not crash.
  if (assinaturaLida) {
    FUZZ_CHECK(assinatura.Verifica(texto, publica) != AssinaturaMinisign::Verificacao::OK,
               "a signature passed over its own text with a key the fuzzer made");
  }

  ChaveSecretaMinisign secreta;
  if (ChaveSecretaMinisign::Le(texto, &secreta) == LeituraMinisign::OK) {
    FUZZ_CHECK(!secreta.Aberta(), "a secret key opened by reading it");
  }
  return 0;
}
