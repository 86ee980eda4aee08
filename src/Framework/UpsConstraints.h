// The model table "Upsconstraints.xml": model names (and power ratings) by the
// model code of the device status record. Read anew for every status record, so
// an edit shows without a restart.
//
//   <modelos>
//    <modelo id="7" nome="NB 1200"><potencia valor="1200"/></modelo>
//   </modelos>
//
// "id" is the code exactly as "%d" prints it ("07", " 7" and "7.0" never match
// 7). The lookup enters every "modelos" it meets and never climbs back out, so
// an entry after a nested "modelos" is not found; of two entries with the same
// "id" the first wins.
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
  // empties the table silently (no dialog at every status record); a malformed
  // one (or one over LIMITE_TABELA, or no regular file) empties it too, and
  // `motivo`, when not null, says why (CarregaRaizXML's words, the parser's
  // line with them; empty otherwise). Nothing is reported here: the table is
  // read at every status record, and its caller says it once
  // (RegistroStatus::AvisoTabela). Always true.
  bool Load(const wxString& filename, wxString* motivo = nullptr);
  // Writes the table to `filename` (UTF-8, indentation step 1). False when no
  // table is loaded or the file could not be written, true otherwise.
  bool Save(const wxString& filename);
  // The "nome" of model `modelo`; "Nobreak Desconhecido" for a listed model
  // without one; empty when the model is not listed or no table is loaded.
  wxString getName(int modelo) const;
  // The "valor" of the model's first "potencia" element, unconverted ("0" when
  // it has none); empty when the model is not listed, no table is loaded, or
  // the model has no "potencia".
  wxString getPotencia(int modelo) const;

 private:
  // The first "modelo" element for `modelo` on the walk, or null; it belongs to
  // the tree.
  const wxXmlNode* Procura(int modelo) const;

  // Root element of the loaded document, owned; null when empty.
  wxXmlNode* RaizXML;
};

#endif
