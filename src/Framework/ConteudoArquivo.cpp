#include "ConteudoArquivo.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>

ConteudoArquivo::Leitura ConteudoArquivo::Le(const wxString& caminho, std::size_t maximo,
                                              std::string* conteudo) {
  conteudo->clear();
  // The toolkit reports a failed open in a log dialog; the caller tells why.
  wxLogNull silencio;
  if (!wxFileExists(caminho)) return wxDirExists(caminho) ? Leitura::ILEGIVEL : Leitura::AUSENTE;
  wxFile arquivo;
  if (!arquivo.Open(caminho, wxFile::read)) return Leitura::ILEGIVEL;
  const wxFileOffset tamanho = arquivo.Length();
  if (tamanho < 0) return Leitura::ILEGIVEL;
  if (static_cast<unsigned long long>(tamanho) > maximo) return Leitura::GRANDE;
  std::string bytes(static_cast<std::size_t>(tamanho), '\0');
  if (tamanho > 0 && arquivo.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    return Leitura::ILEGIVEL;
  }
  *conteudo = std::move(bytes);
  return Leitura::OK;
}

bool ConteudoArquivo::Escreve(const wxString& caminho, const std::string& conteudo) {
  wxLogNull silencio;
  wxFile arquivo;
  if (!arquivo.Create(caminho, true)) return false;
  const bool inteiro = arquivo.Write(conteudo.data(), conteudo.size()) == conteudo.size();
  return arquivo.Close() && inteiro;
}
