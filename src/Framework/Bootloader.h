// A firmware package in memory: the lines of a firmware image (Motorola
// S-records) under a root that names the model, hardware and firmware versions
// it is meant for. Saved and loaded as XML:
//
//   <BootloaderZQX Modelo="5" Hardware="2" Firmware="14" Linhas="4">
//    <LinhaFirmware Conteudo="S0030000FC"/>
//    ...
//   </BootloaderZQX>
//
// Each line is kept as the image has it, less its line end and trailing
// blanks, so the device receives exactly the record. What the package knows
// of the lines is the order of the records: the transfer ends at the first
// end record (the line that starts with "S7"), so a data record after it
// would never reach the device.
#ifndef ZQX_FRAMEWORK_BOOTLOADER_H
#define ZQX_FRAMEWORK_BOOTLOADER_H

#include <string>
#include <vector>

#include <wx/string.h>

class wxXmlNode;

class Bootloader {
 public:
  // Longest image line a package holds. A valid S-record can be longer (up to
  // 514 characters); such an image is refused rather than cut, since a cut
  // line would flash a corrupt record.
  static constexpr int TAMANHO_LINHA = 255;

  // No package.
  Bootloader();
  // Deletes the package tree.
  ~Bootloader();

  Bootloader(const Bootloader&) = delete;
  Bootloader& operator=(const Bootloader&) = delete;

  // Builds a package in memory from the S-record image file `filename`,
  // replacing the one held (nothing is written to disk): the lines as
  // LinhasImagem::Separa reads them (LF or CR LF, blanks at the end and a
  // final DOS end-of-file byte dropped), then CriarDeLinhas. Returns false,
  // leaving the object without a package, when the image cannot be opened or
  // read (LinhasImagem::Le's message) or CriarDeLinhas refuses its lines.
  bool Criar(const wxString& filename, int modelo, int hardware, int firmware,
             wxString* erro = nullptr);
  // Builds a package in memory from the image `linhas`, replacing the one
  // held: one element per line in order (an image whose last line ended with
  // a terminator brings a last, empty line; "Linhas" counts them all). The
  // read cursor goes back to the first line.
  // Returns true when built. Returns false, leaving the object without a
  // package, when a line is longer than TAMANHO_LINHA, when a line holds a
  // control character other than tab and CR (XML cannot hold it, so the
  // saved package would never load again), or when a data record follows the
  // end record (two images joined, a misordered file: the device would keep
  // part of the image) (the message names the line, counted from 1); `erro`,
  // when not null, then receives a message for the technician, and is left
  // untouched on success.
  bool CriarDeLinhas(const std::vector<wxString>& linhas, int modelo, int hardware, int firmware,
                     wxString* erro = nullptr);
  // Writes the package to `filename` (UTF-8, indentation step 1). The package
  // in memory is unchanged. Returns false when there is no package or the file
  // could not be written (the XML library's own message is suppressed: the
  // caller reports the failure), true otherwise. `escrito`, when not null,
  // receives the bytes written, for a signature of exactly those bytes.
  bool Save(const wxString& filename, std::string* escrito = nullptr);
  // Replaces the package with the one in `filename`; the read cursor goes back
  // to the first line. Returns false, leaving the object without a package,
  // when the file is missing (silently), is no regular file or larger than
  // LIMITE_PACOTE, is not well-formed XML (the XML library reports where the
  // parse failed; `motivo`, when not null, gets CarregaRaizXML's reason with
  // the line) or its root is not "BootloaderZQX". Line elements are taken in
  // document order whatever their names.
  bool Load(const wxString& filename, wxString* motivo = nullptr);
  // The same from `conteudo`, the bytes of the package file `filename` read
  // whole beforehand (the file itself is not read again): the bytes whose
  // signature was checked are the bytes loaded.
  bool LoadConteudo(const std::string& conteudo, const wxString& filename,
                    wxString* motivo = nullptr);

  // Root attributes, read by TextoNumerico::LeInteiro; 0 when missing or when
  // there is no package. "Linhas" is whatever the file says: a package from
  // elsewhere may overstate or understate it, so nothing that walks or
  // measures the lines goes by it (see QuantasLinhas).
  int getModelo() const;
  int getHardware() const;
  int getLinhas() const;
  // The firmware version the package was built for. The update never reads
  // it; it is shown in a package's summary.
  int getFirmware() const;
  // The line elements the package really holds, each counted once (the
  // elements getLine walks before it starts over); 0 without a package.
  int QuantasLinhas() const;
  // The "Conteudo" of every line element, in order (empty for an element
  // without one): what getLine walks, read without moving the cursor. Empty
  // without a package.
  std::vector<wxString> Conteudos() const;
  // The text of the root's "Linhas" as the file has it; empty when missing or
  // without a package.
  wxString TextoLinhas() const;
  // The "Conteudo" of the line under the read cursor (empty when the element
  // has none), then the cursor moves on; after the last line the next call
  // returns the first again. Empty when there is no package or it has no lines.
  wxString getLine();
  // The next getLine starts at the first line.
  void Reset();
  // True when the next getLine returns the first line: nothing read since the
  // package came or since Reset, or the last line has just been read. A walk
  // of the lines that stops here reads each real line once, whatever
  // "Linhas" claims.
  bool NoInicio() const { return LineXML == nullptr; }
  // True when a package is loaded or built.
  bool Carregado() const { return RaizXML != nullptr; }
  // Deletes the package, if any, and clears the cursor, which pointed into
  // it: no package, as a new object.
  void Descarta();

  // Where the image ends, read from the line elements the package really
  // holds, each once (never from "Linhas", which is whatever the file says).
  // Line numbers count from 1; 0 means none.
  struct Fim {
    int linhaFinal;   // the first end record
    int dadosDepois;  // the first data record after it
  };
  Fim ProcuraFim() const;
  // The end record, after which the transfer stops: the line starts with "S7".
  static bool EhRegistroFinal(const wxString& linha);
  // A data record: the line starts with "S1", "S2" or "S3".
  static bool EhRegistroDados(const wxString& linha);

 private:
  // The root attribute `nome` read by TextoNumerico::LeInteiro; 0 without a
  // package.
  int Atributo(const char* nome) const;
  // Keeps the root just parsed only when it is a package's: Load's last step.
  bool AceitaRaiz();
  // Fills the empty root with one element per line. False, with a message in
  // `erro` (when not null), at the first line longer than TAMANHO_LINHA or
  // holding a character XML cannot.
  bool AdicionaLinhas(const std::vector<wxString>& linhas, wxString* erro);
  // False, with a message in `erro` (when not null), when a data record
  // follows the end record.
  bool FimEmOrdem(wxString* erro) const;

  // Root element of the package, owned; null without a package.
  wxXmlNode* RaizXML;
  // The line element the next getLine returns; null: start at the first line.
  // Points into RaizXML's tree, so it is cleared whenever that tree goes.
  wxXmlNode* LineXML;
};

#endif
