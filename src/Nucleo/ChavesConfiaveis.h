// The public keys this PC trusts to sign firmware packages (and any other
// file a bench must not take unsigned): every "*.pub" file, in minisign's
// format, in
//   - "chaves" in the per-user folder (PastaUsuario::Caminho);
//   - the folder for every user of the PC: /etc/zqx-monitor/chaves on Linux,
//     %PROGRAMDATA%\zqx-monitor\chaves on Windows;
//   - the folder ZQX_CHAVES names, when it is set and not empty.
// A folder that does not exist trusts nothing. Trust is only ever added by
// a folder: none of them can take away what another trusts.
#ifndef ZQX_CHAVESCONFIAVEIS_H
#define ZQX_CHAVESCONFIAVEIS_H

#include <vector>

#include <wx/string.h>

#include "ChavePublicaMinisign.h"

class ChavesConfiaveis {
 public:
  // An empty set: nothing trusted.
  ChavesConfiaveis() = default;

  // The three folders above, in that order (the last only when ZQX_CHAVES
  // is set), whether they exist or not.
  static std::vector<wxString> Pastas();
  // The keys of the three folders, read now.
  static ChavesConfiaveis DaEstacao();
  // Adds the "*.pub" files of each folder in `pastas`. A file that cannot be
  // read as a public key is kept in Ilegiveis and still counts as trust
  // being asked for (Exigidas): a damaged key must not open a PC that its
  // owner meant to close.
  void Carrega(const std::vector<wxString>& pastas);

  // True when at least one "*.pub" file was found, readable or not: then
  // nothing is to be flashed without a signature by one of the keys.
  bool Exigidas() const { return !chaves.empty() || !ilegiveis.empty(); }
  // The trusted key whose number is `id`, and in `*arquivo` (when not null)
  // the file it came from; null when none is (owned by this set).
  const ChavePublicaMinisign* Procura(const TextoMinisign::Id& id, wxString* arquivo = nullptr) const;
  // The "*.pub" files that could not be read as keys, each with the reason.
  const std::vector<wxString>& Ilegiveis() const { return ilegiveis; }
  // The folders Carrega looked in, for a message that says where to put a key.
  const std::vector<wxString>& PastasLidas() const { return pastas; }

 private:
  void CarregaArquivo(const wxString& caminho);

  std::vector<ChavePublicaMinisign> chaves;
  // The file of each key, in the same order.
  std::vector<wxString> arquivos;
  std::vector<wxString> ilegiveis;
  std::vector<wxString> pastas;
};

#endif
