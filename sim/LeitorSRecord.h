// The bootloader's line reader. The monitor sends each S-record without a line
// terminator, so the record's own count field says where it ends: "S", the type
// digit, two hex digits giving the count of bytes that follow (address, data
// and checksum), then count * 2 hex digits. Characters between records (a CR or
// LF from a sender that adds them) are skipped.
#ifndef ZQX_SIM_LEITORSRECORD_H
#define ZQX_SIM_LEITORSRECORD_H

#include <cstdint>
#include <string>
#include <vector>

namespace zqxsim {

struct RegistroS {
  // The type digit, '0' to '9'.
  char tipo = 0;
  uint32_t endereco = 0;
  std::vector<uint8_t> dados;
  // The characters as they arrived, "S" included.
  std::string texto;
  // Well formed: known type, hex digits only, a count that holds the address and
  // the checksum, and a checksum that matches (the ones' complement of the sum
  // of the count, address and data bytes).
  bool valido = false;

  // S1, S2, S3: data to be written at `endereco`.
  bool EhDados() const { return tipo == '1' || tipo == '2' || tipo == '3'; }
  // S7, S8, S9: the end record, after which the device restarts.
  bool EhFim() const { return tipo == '7' || tipo == '8' || tipo == '9'; }
};

class LeitorSRecord {
 public:
  // Takes one character. Returns true when it ends a record, well formed or
  // not; the record is then in `registro` (overwritten). A character that is
  // not a hex digit inside a record ends it as not valid; if that character is
  // an "S" it also starts the next record.
  bool Recebe(uint8_t c, RegistroS& registro);
  // A record has started and not yet ended.
  bool EmAndamento() const { return !texto.empty(); }
  // Drops a partial record. Returns its characters (empty when none).
  std::string Reinicia();

 private:
  // Fills `registro` from the complete `texto`.
  void Decodifica(RegistroS& registro) const;
  // Ends the current record as not valid.
  void Recusa(RegistroS& registro);

  // Characters of the record being read, "S" included; empty between records.
  std::string texto;
  // Characters the record will have in all, once its count is known (0 before).
  size_t esperado = 0;
};

}  // namespace zqxsim

#endif
