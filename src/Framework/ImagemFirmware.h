// The package builder's job, shared by the window's dialog and `zqx pacote
// criar`: a firmware image file, in the format its name says, read, turned
// into the S-records the device's bootloader takes and checked, as a package
// ready to be saved. A toolchain writes one of three:
//
//   *.hex  Intel HEX: converted, its data into S3 records of 16 data bytes
//          and an S7 record with its start address (03 or 05), else with its
//          lowest address, as GNU objcopy writes S-records;
//   *.bin  a raw binary, placed at an address the technician gives:
//          converted the same way, the S7 record carrying that address;
//   other  Motorola S-records, taken line by line as they are (.srec, .s19,
//          .s28, .s37, .mot and whatever the toolchain chose).
#ifndef ZQX_FRAMEWORK_IMAGEMFIRMWARE_H
#define ZQX_FRAMEWORK_IMAGEMFIRMWARE_H

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

class Bootloader;

class ImagemFirmware {
 public:
  enum Formato { SRECORD, INTEL_HEX, BINARIO };

  // The format of the image `caminho` by its extension, in any case: ".hex"
  // Intel HEX, ".bin" a raw binary, anything else S-records.
  static Formato FormatoDe(const wxString& caminho);

  // Builds in `*pacote` (never null; what it held is replaced) the package of
  // the image `caminho` for `modelo`, `hardware` and `firmware`;
  // `enderecoBinario` is where a raw binary starts (ignored for the other
  // formats). Returns true with the number of records the update will send
  // in `*registros` (when not null): every line but the empty one a final
  // line end leaves. Returns false, `*pacote` then empty, with the
  // technician's message in `*erro` (never null) naming the first fault: the
  // image cannot be read; an S-record image that Bootloader::CriarDeLinhas
  // refuses (a line too long, a control character, data after the end
  // record), or whose lines SRecord::VerificaPacote finds bad or without an
  // S7 record; an Intel HEX image LeitorIntelHex refuses; an empty binary, or
  // one that would run past address 0xFFFFFFFF. The messages of the checks
  // end with "Nenhum pacote foi gerado.".
  static bool Empacota(const wxString& caminho, uint32_t enderecoBinario, int modelo,
                       int hardware, int firmware, Bootloader* pacote, wxString* erro,
                       int* registros = nullptr);

 private:
  // The S-record lines of the Intel HEX or binary image `conteudo` in
  // `*linhas`; false with the message in `*erro`.
  static bool Converte(Formato formato, const std::string& conteudo, uint32_t enderecoBinario,
                       std::vector<wxString>* linhas, wxString* erro);
};

#endif
