// A firmware image file read as the package builder reads it, whatever
// format it holds: its lines as toolchains and editors write them, and the
// words that name a bad line to the technician.
#ifndef ZQX_FRAMEWORK_LINHASIMAGEM_H
#define ZQX_FRAMEWORK_LINHASIMAGEM_H

#include <string>
#include <vector>

#include <wx/string.h>

class LinhasImagem {
 public:
  // The whole file `caminho` in `*conteudo` (replaced; never null). False when
  // it cannot be opened or read, is no regular file (a FIFO, a device: not
  // opened) or is larger than LIMITE_IMAGEM (not read whole), with "Não foi
  // possível ler a imagem" and the path (and for the last two why) in
  // `*erro` when `erro` is not null.
  static bool Le(const wxString& caminho, std::string* conteudo, wxString* erro);

  // The lines of `conteudo`, in order. A line feed ends a line; blanks at the
  // end of a line (spaces, tabs, and the CR of a CR LF end or of an editor's
  // doubled one) are no part of it, so the device gets exactly the record.
  // Every line feed starts another line, so a text that ends with one has a
  // last, empty line, and an empty text one empty line. A final DOS
  // end-of-file byte (0x1A) is no part of the image. Each byte is one
  // character (ISO 8859-1): nothing is lost or reinterpreted on the way to
  // the device.
  static std::vector<wxString> Separa(const std::string& conteudo);

  // "Linha N da imagem não é um <registro>: <motivo>." and, on the next
  // line, the start of `texto` (enough to recognise it, not a screenful),
  // when `texto` is not empty. For a fault of the whole image (`linha` 0):
  // "A imagem <motivo>.".
  static wxString Mensagem(int linha, const wxString& registro, const wxString& motivo,
                           const wxString& texto);
  // `frase` followed, on the next line, by the start of `texto` as Mensagem
  // shows it; `frase` alone when `texto` is empty.
  static wxString ComTrecho(const wxString& frase, const wxString& texto);
};

#endif
