// Motorola S-records as a firmware image carries them and the device's
// bootloader takes them, one record a line:
//
//   S1 13 7AF0 0A0A0D0000000000000000000000000000 61
//   |  |  |    |                                  checksum
//   |  |  |    data
//   |  |  address: 2 bytes for S0, S1, S5, S9; 3 for S2, S6, S8; 4 for S3, S7
//   |  count: the bytes that follow it (address, data and checksum)
//   type (S4 is reserved and never used)
//
// written without the blanks, every byte as two hex digits (either case). The
// checksum is the ones' complement of the low byte of the sum of the count,
// address and data bytes. The update sends each line as it stands and stops
// after the S7 record, so a package is only worth building from an image of
// well-formed records that has one.
//
// ProvaPacote checks a package's lines with this class, record by record;
// the package builder writes with it the S-records of an image that came in
// another format.
#ifndef ZQX_FRAMEWORK_SRECORD_H
#define ZQX_FRAMEWORK_SRECORD_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "MapaMemoria.h"

class SRecord {
 public:
  // Results of VerificaLinha, and of Verificacao::resultado.
  enum {
    SREC_OK = 0,
    SREC_VAZIA = -1,      // the line is empty
    SREC_SEM_S = -2,      // it does not start with "S"
    SREC_TIPO = -3,       // the type is not a digit 0 to 9 other than 4
    SREC_NAO_HEX = -4,    // a character after the type is not a hex digit
    SREC_IMPAR = -5,      // an odd number of hex digits: half a byte
    SREC_CONTAGEM = -6,   // the count disagrees with the bytes on the line
    SREC_CURTO = -7,      // the count leaves no room for the type's address and checksum
    SREC_CHECKSUM = -8,   // the checksum does not match the bytes
  };

  // Checks one line, without its line end. Returns SREC_OK or the first fault
  // found, in the order of the enumeration (SREC_VAZIA to SREC_CHECKSUM).
  static int VerificaLinha(const wxString& linha);

  // What a well-formed record says.
  struct Campos {
    char tipo = 0;           // '0' to '9' (never '4')
    uint32_t endereco = 0;   // the type's address bytes, big-endian
    std::vector<uint8_t> dados;  // the bytes between the address and the checksum
  };
  // Reads `linha` into `*campos` (never null). Returns VerificaLinha's result;
  // `*campos` is filled only for SREC_OK.
  static int Le(const wxString& linha, Campos* campos);
  // The address bytes of record type `tipo` ('0' to '9'): 2 for S0, S1, S5,
  // S9; 3 for S2, S6, S8; 4 for S3, S7; 0 for S4 and anything else.
  static int BytesEndereco(char tipo);

  // What is wrong, for one of the faults of the enumeration.
  static wxString Motivo(int resultado);

  // One record of type `tipo` ('0' to '9' other than '4'): the count,
  // `endereco` in the type's address bytes, the `n` bytes of `dados` (not
  // kept; null when `n` is 0; at most 255 less the address and checksum
  // bytes) and the checksum, in upper-case hex, without a line end.
  static wxString Registro(char tipo, uint32_t endereco, const uint8_t* dados, size_t n);
  // The bytes of `mapa` as GNU objcopy writes an image with S3 records: each
  // run of consecutive addresses, lowest first, as S3 records of 16 data
  // bytes from its first address (its last record shorter when the run
  // ends), then the S7 end record carrying `inicio`, where the device starts
  // the firmware. Just the S7 record when `mapa` is empty.
  static std::vector<wxString> EscreveImagem(const MapaMemoria& mapa, uint32_t inicio);
};

#endif
