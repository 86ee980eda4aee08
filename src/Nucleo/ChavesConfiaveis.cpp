/*
 * Gathers minisign public keys from a list of folders and looks them up by key id. DaEstacao runs
 * Carrega over Pastas, and CarregaArquivo then either stores a file's key and path or notes why it
 * was refused. Carrega appends to what the set already holds, so loading a folder twice stores its
 * keys twice.
 */
#include "ChavesConfiaveis.h"

#include <algorithm>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "ConteudoArquivo.h"
#include "PastaUsuario.h"

namespace {

const char* const PASTA_CHAVES = "chaves";

wxString Subpasta(const wxString& base, const wxString& nome) {
  // DirName takes all of `base` as a folder, so its last component is not mistaken for a file
  // name.
  wxFileName pasta = wxFileName::DirName(base);
  pasta.AppendDir(nome);
  return pasta.GetPath();
}

// The folder every user of the PC shares.
wxString PastaDaMaquina() {
#ifdef __WINDOWS__
  wxString base;
  if (!wxGetEnv(wxT("PROGRAMDATA"), &base) || base.empty()) base = wxT("C:\\ProgramData");
  return Subpasta(Subpasta(base, wxT("zqx-monitor")), PASTA_CHAVES);
#else
  return wxT("/etc/zqx-monitor/chaves");
#endif
}

}  // namespace

std::vector<wxString> ChavesConfiaveis::Pastas() {
  std::vector<wxString> pastas = {Subpasta(PastaUsuario::Caminho(), PASTA_CHAVES),
                                  PastaDaMaquina()};
  wxString outra;
  if (wxGetEnv(wxT("ZQX_CHAVES"), &outra) && !outra.empty()) pastas.push_back(outra);
  return pastas;
}

ChavesConfiaveis ChavesConfiaveis::DaEstacao() {
  ChavesConfiaveis chaves;
  chaves.Carrega(Pastas());
  return chaves;
}

void ChavesConfiaveis::Carrega(const std::vector<wxString>& novas) {
  wxLogNull silencio;
  for (const wxString& pasta : novas) {
    // Recorded before the existence test, so PastasLidas names missing folders too.
    pastas.push_back(pasta);
    if (!wxDirExists(pasta)) continue;
    wxArrayString arquivos;
    // wxDIR_FILES alone keeps the search out of subfolders and skips hidden files.
    wxDir::GetAllFiles(pasta, &arquivos, wxT("*.pub"), wxDIR_FILES);
    // The same order on every PC, for the messages.
    arquivos.Sort();
    for (const wxString& arquivo : arquivos) CarregaArquivo(arquivo);
  }
}

void ChavesConfiaveis::CarregaArquivo(const wxString& caminho) {
  std::string texto;
  if (LeArquivo(caminho, &texto, TextoMinisign::MAXIMO_ARQUIVO) != Leitura::LIDO) {
    ilegiveis.push_back(caminho + wxString::FromUTF8(": não pôde ser lido"));
    return;
  }
  ChavePublicaMinisign chave;
  const LeituraMinisign leitura = ChavePublicaMinisign::Le(texto, &chave);
  if (leitura != LeituraMinisign::OK) {
    ilegiveis.push_back(caminho + wxT(": ") + wxString::FromUTF8(TextoMinisign::Mensagem(leitura)));
    return;
  }
  // Both vectors must grow together: Procura uses a key's index to find its file.
  chaves.push_back(chave);
  arquivos.push_back(caminho);
}

// With duplicate ids the first one loaded wins. The pointer refers into `chaves`, so a later
// Carrega can invalidate it.
const ChavePublicaMinisign* ChavesConfiaveis::Procura(const TextoMinisign::Id& id,
                                                     wxString* arquivo) const {
  auto achada = std::find_if(chaves.begin(), chaves.end(),
                             [&id](const ChavePublicaMinisign& c) { return c.Id() == id; });
  if (achada == chaves.end()) return nullptr;
  if (arquivo) *arquivo = arquivos[static_cast<std::size_t>(achada - chaves.begin())];
  return &*achada;
}
