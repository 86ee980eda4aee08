// Intel HEX, the image format most ARM and AVR toolchains write by default,
// read into the bytes it places (MapaMemoria), so the package builder can
// turn it into the S-records the device's bootloader takes. One record a
// line:
//
//   : 10 0100 00 214601360121470136007EFE09D21901 40
//   | |  |    |  |                                checksum
//   | |  |    |  data
//   | |  |    type: 00 data, 01 end of file, 02 extended segment address,
//   | |  |          03 start segment address, 04 extended linear address,
//   | |  |          05 start linear address
//   | |  offset of the first data byte
//   | data bytes
//   start code
//
// written without the blanks, every byte as two hex digits (either case). The
// checksum makes the low byte of the sum of every byte after the ':' zero. A
// data byte lands at the base the last 02 record (segment * 16) or 04 record
// (upper 16 bits) set, plus the offset.
#ifndef ZQX_FRAMEWORK_LEITORINTELHEX_H
#define ZQX_FRAMEWORK_LEITORINTELHEX_H

#include <cstdint>
#include <vector>

#include <wx/string.h>

class MapaMemoria;

class LeitorIntelHex {
 public:
  // Results of Le, in Leitura::resultado.
  enum {
    IHEX_OK = 0,
    IHEX_VAZIA = -1,          // an empty line before the end-of-file record (the empty
                              // last line a final line end leaves is none)
    IHEX_SEM_INICIO = -2,     // the line does not start with ':'
    IHEX_NAO_HEX = -3,        // a character after the ':' is not a hex digit
    IHEX_IMPAR = -4,          // an odd number of hex digits: half a byte
    IHEX_TAMANHO = -5,        // the data length disagrees with the bytes on the line
    IHEX_CHECKSUM = -6,       // the checksum does not match the bytes
    IHEX_TIPO = -7,           // a record type other than 00 to 05
    IHEX_TAMANHO_TIPO = -8,   // a length the type cannot have (01: 0; 02, 04: 2; 03, 05: 4)
    IHEX_DEPOIS_DO_FIM = -9,  // a line that is not empty after the end-of-file record
    IHEX_SEGMENTO = -10,      // data running past the end of its 64 KiB segment (02), which
                              // tools read two ways: wrapped to the segment's start or not
    IHEX_ALEM_DO_FIM = -11,   // data running past address 0xFFFFFFFF
    IHEX_CONFLITO = -12,      // data giving an address another value than an earlier record
    IHEX_SEM_FIM = -13,       // (the whole image) no end-of-file record: a cut file
    IHEX_SEM_DADOS = -14,     // (the whole image) no data byte: nothing to flash
  };

  // What Le found.
  struct Leitura {
    // IHEX_OK or the first fault.
    int resultado = IHEX_OK;
    // The line at fault, counted from 1, and its text; 0 and empty when the
    // read went well or for a fault of the whole image.
    int linha = 0;
    wxString texto;
    // The start address of the last 03 record (segment * 16 + offset) or 05
    // record, when there is one.
    bool temInicio = false;
    uint32_t inicio = 0;
  };

  // Reads the image `linhas` (as LinhasImagem::Separa gives them) into
  // `*mapa` (never null), stopping at the first fault, in line order: the
  // line's form (IHEX_VAZIA to IHEX_TAMANHO_TIPO, checked in that order),
  // then where its data goes (IHEX_SEGMENTO to IHEX_CONFLITO); after the
  // lines, IHEX_SEM_FIM and then IHEX_SEM_DADOS. On a fault `*mapa` holds the
  // data of the lines before it and is worth nothing.
  static Leitura Le(const std::vector<wxString>& linhas, MapaMemoria* mapa);

  // The technician's words for a failed read (resultado not IHEX_OK), in
  // Portuguese, as ProvaPacote::RecusaImagem words an S-record image's faults: the
  // line's number, what is wrong and the line itself.
  static wxString Mensagem(const Leitura& leitura);
  // What is wrong, for one of the faults of the enumeration.
  static wxString Motivo(int resultado);

 private:
  // Checks the form of one line (IHEX_VAZIA to IHEX_TAMANHO_TIPO) and puts
  // its bytes after the ':' in `*bytes`.
  static int VerificaRegistro(const wxString& linha, std::vector<uint8_t>* bytes);
};

#endif
