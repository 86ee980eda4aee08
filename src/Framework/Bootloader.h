// A firmware package in memory: the lines of a firmware image (Motorola
// S-records) under a root that names the model, hardware and firmware versions
// it is meant for. Saved and loaded as XML (root "BootloaderZQX", one
// "LinhaFirmware" element per line).
#ifndef ZQX_FRAMEWORK_BOOTLOADER_H
#define ZQX_FRAMEWORK_BOOTLOADER_H

#include <wx/string.h>

class wxXmlNode;

class Bootloader {
 public:
  // Longest image line a package holds.
  static const int TAMANHO_LINHA = 255;

  Bootloader();
  // Deletes the package tree.
  ~Bootloader();

  Bootloader(const Bootloader&) = delete;
  Bootloader& operator=(const Bootloader&) = delete;

  // Builds a package in memory from the image file `filename` (LF or CR LF
  // lines). Returns false, and leaves the object without a package, when the
  // image cannot be read or holds a line longer than TAMANHO_LINHA; `erro`, when
  // not null, then receives a message for the technician.
  bool Criar(const wxString& filename, int modelo, int hardware, int firmware,
             wxString* erro = nullptr);
  // Writes the package to `filename`. False when there is no package or the
  // file could not be written.
  bool Save(const wxString& filename);
  // Replaces the package with the one in `filename`. False, leaving the object
  // without a package, when the file is missing, not XML or not a package.
  bool Load(const wxString& filename);

  // Root attributes read as base-10 numbers; 0 when missing, not a number, or
  // when there is no package.
  int getModelo() const;
  int getHardware() const;
  int getLinhas() const;
  // The line under the read cursor, then the cursor moves on; after the last
  // line the next call returns the first again. Empty when there is no package
  // or it has no lines.
  wxString getLine();
  // The next getLine starts at the first line.
  void Reset();
  // True when a package is loaded or built.
  bool Carregado() const { return RaizXML != nullptr; }

 private:
  int Atributo(const char* nome) const;

  // Root element of the package, owned; null without a package.
  wxXmlNode* RaizXML;
  // The line element the next getLine returns; null: start at the first line.
  wxXmlNode* LineXML;
};

#endif
