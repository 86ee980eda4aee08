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
//   other  Motorola S-records (.srec, .s19, .s28, .s37, .mot and whatever
//          the toolchain chose): taken line by line as they are when they end
//          in S7; an image that ends in S9 or S8 (what srec_cat and objcopy
//          write for 16- and 24-bit address spaces) is converted as Intel HEX
//          is, its S9 or S8 address carried by the S7, since the bootloader
//          restarts the device at an S8 or S9.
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
  // in `*registros` (when not null), and in `*conversao` (when not null)
  // which S-records were converted into S3 and S7 ("S1, S9 convertidos em S3
  // e S7"; empty when the image was taken as it is or came in another
  // format). Returns false, `*pacote` then empty, with the technician's
  // message in `*erro` (never null) naming the file and the first fault,
  // with its line where it has one: the image cannot be read
  // (LinhasImagem::Le's sentence, which names it); otherwise "<caminho>: "
  // and the fault: Bootloader::CriarDeLinhas refuses its lines (a line too long, a
  // control character, data after the end record); ProvaPacote::Prova
  // refuses the package (RecusaImagem words it); LeitorIntelHex refuses an
  // Intel HEX image; an empty binary, or one that would run past address
  // 0xFFFFFFFF. The messages of the checks end with "Nenhum pacote foi
  // gerado.".
  static bool Empacota(const wxString& caminho, uint32_t enderecoBinario, int modelo,
                       int hardware, int firmware, Bootloader* pacote, wxString* erro,
                       int* registros = nullptr, wxString* conversao = nullptr);

 private:
  // Empacota's work on the image's `conteudo`, read already, in `formato`:
  // the same results, the fault in `*erro` without the file's name.
  static bool Monta(Formato formato, const std::string& conteudo, uint32_t enderecoBinario,
                    int modelo, int hardware, int firmware, Bootloader* pacote, wxString* erro,
                    int* registros, wxString* conversao);
  // The S-record lines of the Intel HEX or binary image `conteudo` in
  // `*linhas`; false with the message in `*erro`.
  static bool Converte(Formato formato, const std::string& conteudo, uint32_t enderecoBinario,
                       std::vector<wxString>* linhas, wxString* erro);
  // When the S-record package `*pacote` proves with an S8 or S9 end
  // (ProvaPacote::Fim::QUALQUER): its data as S3 records and an S7 carrying
  // the end's address in `*linhas`, what was converted in `*conversao` (when
  // not null), and true. False, nothing changed, for an S7 end or a fault.
  static bool ConverteSeReinicia(Bootloader* pacote, std::vector<wxString>* linhas,
                                 wxString* conversao);
};

#endif
