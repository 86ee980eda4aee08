// The model table "Upsconstraints.xml": model names (and power ratings) by the
// model code of the device status record. Read anew for every status record, so
// an edit shows without a restart.
#ifndef ZQX_FRAMEWORK_UPSCONSTRAINTS_H
#define ZQX_FRAMEWORK_UPSCONSTRAINTS_H

#include <wx/string.h>

class wxXmlNode;

class UpsConstraints {
 public:
  // An empty table.
  UpsConstraints();
  // Deletes the element tree.
  ~UpsConstraints();

  UpsConstraints(const UpsConstraints&) = delete;
  UpsConstraints& operator=(const UpsConstraints&) = delete;

  // Reads `filename` into the table, replacing what it held. A missing file
  // empties the table silently; a malformed one empties it too (the XML library
  // may report it). Always true.
  bool Load(const wxString& filename);
  // Writes the table to `filename`. Always true.
  bool Save(const wxString& filename);
  // The "nome" of model `modelo`; "Nobreak Desconhecido" for a listed model
  // without one; empty when the model is not listed or no table is loaded.
  wxString getName(int modelo) const;
  // The "valor" of the model's "potencia" element ("0" without one); empty when
  // the model is not listed, no table is loaded, or the model has no "potencia".
  wxString getPotencia(int modelo) const;

 private:
  // The "modelo" element for `modelo`, or null.
  const wxXmlNode* Procura(int modelo) const;

  // Root element of the loaded document, owned; null when empty.
  wxXmlNode* RaizXML;
};

#endif
