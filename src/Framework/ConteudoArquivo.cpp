#include "ConteudoArquivo.h"

#include <cstdio>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wxcrt.h>

Leitura LeArquivo(const wxString& filename, std::string* conteudo, size_t limite) {
  conteudo->clear();
  // Looked at before the open: a FIFO's open blocks until a writer comes,
  // and a device's read never ends.
  if (!wxFileName::FileExists(filename)) {
    return wxFileName::Exists(filename) ? Leitura::NAO_E_ARQUIVO : Leitura::AUSENTE;
  }
  // wxFopen takes the name as the system does: bytes here, UTF-16 on Windows.
  std::FILE* f = wxFopen(filename, "rb");
  if (f == nullptr) return Leitura::FALHA;
  char bloco[4096];
  size_t lidos;
  // The size is counted as read, not asked first: a file may grow meanwhile,
  // and some (under /proc) say they hold nothing.
  while (conteudo->size() <= limite && (lidos = std::fread(bloco, 1, sizeof bloco, f)) > 0)
    conteudo->append(bloco, lidos);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  if (conteudo->size() > limite) {
    conteudo->clear();
    return Leitura::GRANDE_DEMAIS;
  }
  return ok ? Leitura::LIDO : Leitura::FALHA;
}

wxString MotivoLeitura(Leitura leitura, const wxString& filename, size_t limite) {
  switch (leitura) {
    case Leitura::LIDO: return wxString();
    case Leitura::AUSENTE:
      return wxString::Format(wxString::FromUTF8("o arquivo %s não existe"), filename);
    case Leitura::NAO_E_ARQUIVO:
      return wxString::Format(wxString::FromUTF8("%s não é um arquivo comum (é uma pasta, um "
                                                 "dispositivo ou um FIFO)"),
                              filename);
    case Leitura::GRANDE_DEMAIS:
      return wxString::Format(wxString::FromUTF8("o arquivo %s tem mais de %lu MiB, mais que "
                                                 "qualquer arquivo deste tipo"),
                              filename, static_cast<unsigned long>(limite >> 20));
    case Leitura::FALHA: break;
  }
  return wxString::Format(wxString::FromUTF8("o arquivo %s não pôde ser lido"), filename);
}

bool EscreveArquivo(const wxString& caminho, const std::string& conteudo) {
  // The toolkit reports a failed open in a log dialog; the caller tells why.
  wxLogNull silencio;
  wxFile arquivo;
  if (!arquivo.Create(caminho, true)) return false;
  const bool inteiro = arquivo.Write(conteudo.data(), conteudo.size()) == conteudo.size();
  return arquivo.Close() && inteiro;
}
