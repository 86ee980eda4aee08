// The proof that a firmware package can be sent whole before a byte of it
// goes out: every path that builds, shows or flashes a package asks this one
// checker (the window's "Gravar", "HABILITAR BOOTLOADER" and "ATUALIZAR
// FIRMWARE", the package builder, `zqx flash` with or without
// --sem-habilitar, `zqx pacote criar` and `zqx pacote info`), so that a
// package the device cannot take whole is refused the same way everywhere.
//
// The bootloader erases the flash when it sends its header and writes each
// record as it takes it, so a package that fails half way leaves a device
// that runs nothing. A package is proved when:
//   - its "Linhas" is the number of line elements it holds (a line deleted
//     or added by hand leaves a hole or a stray record in the flash);
//   - every line that is sent (all but the empty ones, which are never sent)
//     is a well-formed S-record (SRecord::Le) of at most
//     Bootloader::TAMANHO_LINHA characters;
//   - a data record (S1, S2, S3) stays inside its type's address space, and
//     writes no address another data record writes (the flash would keep
//     whichever came last);
//   - S0, the header, is the first record and at address 0 (a data record
//     whose type was changed to S0 would be taken and dropped: the checksum
//     does not cover the type);
//   - a count record (S5, S6) carries no data and counts the data records
//     before it;
//   - exactly one end record, the last line sent, carrying no data: S7, the
//     only one the update stops after (S8 and S9 restart the device where
//     they stand). An image about to be converted (Fim::QUALQUER) may end in
//     S8 or S9 instead;
//   - at least one data byte (a package of no data erases the flash and
//     writes nothing).
#ifndef ZQX_FRAMEWORK_PROVAPACOTE_H
#define ZQX_FRAMEWORK_PROVAPACOTE_H

#include <vector>

#include <wx/string.h>

class Bootloader;

class ProvaPacote {
 public:
  // Why a package cannot be sent; NENHUMA when it can.
  enum class Falha {
    NENHUMA,
    CONTAGEM,       // "Linhas" is not the number of line elements
    LONGA,          // a line longer than Bootloader::TAMANHO_LINHA
    REGISTRO,       // not a well-formed S-record (`detalhe`: SRecord::Le's result)
    ENDERECO,       // a data record runs past its type's last address
    SOBREPOSICAO,   // a data record writes an address line `outra` writes
    CABECALHO,      // S0 not as the first record, or not at address 0
    CONTADOR,       // S5/S6 with data, or counting other than the `outra` data records before it
    FIM_REINICIA,   // S8 or S9 where the end must be S7
    FIM_COM_DADOS,  // the end record carries data
    DEPOIS_DO_FIM,  // a line is sent after the end record of line `outra`
    SEM_FIM,        // no end record
    SEM_DADOS,      // no data byte at all
  };

  // Which end records a list of lines may have: S7 for a package (the only
  // one the update stops after), or any of S7, S8, S9 for an image that is
  // converted before it is packed.
  enum class Fim { S7, QUALQUER };

  struct Resultado {
    Falha falha = Falha::NENHUMA;
    // The line at fault, counted from 1; 0 for a fault of the whole package
    // (CONTAGEM, SEM_FIM, SEM_DADOS).
    int linha = 0;
    // SOBREPOSICAO: the earlier line; DEPOIS_DO_FIM: the end record's line;
    // CONTADOR: the data records before the count record; CONTAGEM: the line
    // elements held.
    int outra = 0;
    // REGISTRO: SRecord::Le's result; CONTADOR: the count the record says.
    int detalhe = 0;
    // The text of `linha` (empty when it is 0); CONTAGEM: what "Linhas" says.
    wxString texto;
    // The lines the update sends (the non-empty ones up to the end record):
    // when proved, every record of the package.
    int registros = 0;
    // The end record's line (0 when none) and type ('7', '8' or '9').
    int linhaFim = 0;
    char tipoFim = 0;

    bool Provado() const { return falha == Falha::NENHUMA; }
  };

  // Proves the package `pacote` (not changed; its read cursor is not moved):
  // its count, then its lines as Linhas(..., Fim::S7). A package that is not
  // loaded is SEM_FIM.
  static Resultado Prova(const Bootloader& pacote);
  // Proves the lines `linhas` of an image or package, in order, stopping at
  // the first fault (the order of the rules above, line by line).
  static Resultado Linhas(const std::vector<wxString>& linhas, Fim fim);

  // What is wrong, in the technician's words, as it follows "a linha N" (or
  // the package's name for a fault of the whole): "é um registro S8 ou S9,
  // que reinicia o dispositivo onde está; o registro final da gravação é o
  // S7". Empty for NENHUMA.
  static wxString Motivo(const Resultado& resultado);
  // The refusal of the package file `caminho`, naming it and the line:
  // "O pacote de firmware X não pode ser gravado: a linha 12 ...". Ends with
  // a full stop, and the start of the line's text on a line of its own.
  static wxString RecusaPacote(const Resultado& resultado, const wxString& caminho);
  // The refusal of an image, for the package builder: "Linha 12 da imagem
  // ..." as LinhasImagem::Mensagem words it, or "A imagem ..." for a fault
  // of the whole image.
  static wxString RecusaImagem(const Resultado& resultado);
};

#endif
