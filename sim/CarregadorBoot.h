// The bootloader's side of a firmware transfer: the header it announces itself
// with, and the records it takes into the flash. Pacing (XOFF when a line is
// taken, XON when ready for the next) belongs to Dispositivo, which owns the
// clock.
#ifndef ZQX_SIM_CARREGADORBOOT_H
#define ZQX_SIM_CARREGADORBOOT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LeitorSRecord.h"
#include "MemoriaFlash.h"

namespace zqxsim {

class CarregadorBoot {
 public:
  static constexpr size_t kTamanhoCabecalho = 70;
  // Header offsets the monitor reads.
  static constexpr size_t kPosicaoModelo = 67;
  static constexpr size_t kPosicaoHardware = 68;

  // The 70-byte header: a text banner padded with blanks in bytes 0 to 66, the
  // model code in byte 67, the hardware version in 68 and the running firmware
  // version in 69. The banner holds no zero byte: a zero ends the monitor's
  // read loop for that step, which would only slow the header down.
  static std::vector<uint8_t> Cabecalho(uint8_t modelo, uint8_t hardware, uint8_t firmware);

  enum class Resultado {
    NADA,      // the character did not end a record
    ACEITO,    // a valid record was taken (data records written to the flash)
    RECUSADO,  // the record was malformed, had a bad checksum, or its data fell
               // outside the flash (MemoriaFlash::Escreve refused it)
    FIM        // a valid end record (S7, S8 or S9): the image is complete
  };

  // `flash` is not owned and must outlive this object.
  explicit CarregadorBoot(MemoriaFlash& flash) : flash(flash) {}

  // A new transfer begins: erases the flash and drops any partial record.
  void Inicia();
  // Takes one character of the line; when it ends a record, the record is in
  // `registro` and the result says what became of it.
  Resultado Recebe(uint8_t c, RegistroS& registro);
  // A record has started and not yet ended.
  bool EmAndamento() const { return leitor.EmAndamento(); }
  // Drops a partial record (the line fell silent in the middle of one) and
  // returns its characters.
  std::string Abandona() { return leitor.Reinicia(); }

 private:
  MemoriaFlash& flash;
  LeitorSRecord leitor;
};

}  // namespace zqxsim

#endif
