// What the three files of minisign's format share: a signature beside a
// package (PACOTE.minisig), a public key (the *.pub a PC trusts) and a secret
// key (the firmware team's, as `minisign -G` writes it). Each is a few lines of
// text: "untrusted comment: " and free text, then one line of standard base64
// (RFC 4648, with padding) holding bytes that start with a two-letter
// algorithm name. Lines end with LF; a CR before it is dropped, so that a file
// that crossed a Windows share or a mail client still reads.
#ifndef ZQX_TEXTOMINISIGN_H
#define ZQX_TEXTOMINISIGN_H

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// Why a key or signature file could not be read. The same answers serve the
// three readers, so the technician reads the same words for the same fault.
enum class LeituraMinisign {
  OK,
  LINHAS,          // not the lines the file must have: one missing, one too
                   // many, or a line without its "untrusted comment: " /
                   // "trusted comment: " start, or one past its length limit
  BASE64,          // the data line is not standard base64
  TAMANHO,         // the data line is base64 but decodes to a size (short or
                   // long) this kind of file never has
  ALGORITMO,       // the data names an algorithm other than Ed25519 (signature:
                   // "ED" prehashed or "Ed" over the file; key: "Ed"; secret key:
                   // scrypt "Sc" or none, and checksum "B2")
};

class TextoMinisign {
 public:
  static constexpr std::size_t TAMANHO_ID = 8;
  // The key's number that a signature carries, to say which key made it.
  using Id = std::array<unsigned char, TAMANHO_ID>;

  static constexpr const char* PREFIXO_COMENTARIO = "untrusted comment: ";
  static constexpr const char* PREFIXO_CONFIAVEL = "trusted comment: ";
  // Longest comment after its prefix: minisign's own limits.
  static constexpr std::size_t MAXIMO_COMENTARIO = 1024;
  static constexpr std::size_t MAXIMO_CONFIAVEL = 8192;
  // Longest file any reader takes: a signature with both comments at their
  // limit and its data lines, with room to spare. A longer file is none of ours.
  static constexpr std::size_t MAXIMO_ARQUIVO = 16384;

  // Splits `texto` into its lines, each without LF and without a CR before
  // it. Returns true with `*linhas` (never null) holding exactly `quantas`
  // lines; false when the text holds more or fewer (a last line without LF
  // counts; an empty text after the last LF does not).
  static bool Linhas(const std::string& texto, std::size_t quantas, std::vector<std::string>* linhas);
  // The text after `prefixo` in `linha`, at most `maximo` bytes long, into
  // `*resto` (never null). False when the line does not start with it, the
  // rest is longer, or it holds a CR.
  static bool Comentario(const std::string& linha, const char* prefixo, std::size_t maximo,
                         std::string* resto);
  // Decodes the base64 `linha` into `*bytes` (never null). Returns OK,
  // BASE64 (a character outside the alphabet, bad padding, or blanks), or
  // TAMANHO when it decodes to other than `tamanho` bytes.
  static LeituraMinisign Base64(const std::string& linha, std::size_t tamanho,
                                std::vector<unsigned char>* bytes);
  // Reads a key file's text `texto`: the line "untrusted comment: " (up to
  // MAXIMO_COMENTARIO after it), then base64 of `tamanho` bytes, into
  // `*dados` (never null). Returns OK, LINHAS, BASE64 or TAMANHO; the
  // algorithm is the caller's to check.
  static LeituraMinisign LeChave(const std::string& texto, std::size_t tamanho,
                                 std::vector<unsigned char>* dados);
  // `bytes` in standard base64 with padding.
  static std::string ParaBase64(const std::vector<unsigned char>& bytes);
  // The key number as minisign prints it (and writes it in a public key's
  // comment): 16 upper-case hex digits of the number read little-endian.
  static std::string TextoId(const Id& id);
  // The technician's words for a reading that failed (`leitura` not OK).
  static std::string Mensagem(LeituraMinisign leitura);

  // Makes libsodium ready (once per process, from any thread). False when it
  // cannot start (no randomness source): then nothing may be signed or
  // checked.
  static bool IniciaSodium();
};

#endif
