/*
 * Loads a firmware image into memory, cuts it into lines and words the messages about a bad one.
 * Le and Separa work in sequence: the first fills a string of bytes, the second turns it into
 * trimmed text lines. Mensagem builds its sentence and leaves the quoted excerpt to ComTrecho. No
 * state is kept between calls.
 */
#include "LinhasImagem.h"

#include <wx/strconv.h>

#include "ArquivoXML.h"

namespace {

// DOS editors and old tools end a text file with this byte.
const char FIM_DOS = '\x1A';

// At most this many characters of a bad line go into a message.
const size_t MOSTRA_LINHA = 60;

bool EhBrancoFinal(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

bool LinhasImagem::Le(const wxString& caminho, std::string* conteudo, wxString* erro) {
  const Leitura leitura = LeArquivo(caminho, conteudo, LIMITE_IMAGEM);
  if (leitura == Leitura::LIDO) return true;
  if (erro == nullptr) return false;
  *erro = wxString::Format(wxString::FromUTF8("Não foi possível ler a imagem %s"), caminho);
  // The plain failure keeps its short words; a refusal says why.
  if (leitura == Leitura::NAO_E_ARQUIVO || leitura == Leitura::GRANDE_DEMAIS)
    *erro += ": " + MotivoLeitura(leitura, caminho, LIMITE_IMAGEM);
  return false;
}

std::vector<wxString> LinhasImagem::Separa(const std::string& conteudo) {
  size_t tamanho = conteudo.size();
  if (tamanho > 0 && conteudo[tamanho - 1] == FIM_DOS) --tamanho;
  std::vector<wxString> linhas;
  size_t inicio = 0;
  for (;;) {
    size_t fim = conteudo.find('\n', inicio);
    if (fim == std::string::npos || fim > tamanho) fim = tamanho;
    size_t ultimo = fim;
    while (ultimo > inicio && EhBrancoFinal(conteudo[ultimo - 1])) --ultimo;
    // The explicit length matters: the piece lies inside the whole text and has no NUL at its end.
    linhas.emplace_back(conteudo.data() + inicio, wxConvISO8859_1, ultimo - inicio);
    // Only the last line has no line feed after it. "AB\r\n" gives "AB", then restarts at 4, the
    // end, and adds an empty line.
    if (fim == tamanho) break;
    inicio = fim + 1;
  }
  return linhas;
}

wxString LinhasImagem::Mensagem(int linha, const wxString& registro, const wxString& motivo,
                                const wxString& texto) {
  if (linha == 0) return wxString::FromUTF8("A imagem ") + motivo + ".";
  return ComTrecho(wxString::Format(wxString::FromUTF8("Linha %d da imagem não é um %s: %s."),
                                    linha, registro, motivo),
                   texto);
}

wxString LinhasImagem::ComTrecho(const wxString& frase, const wxString& texto) {
  if (texto.empty()) return frase;
  wxString mensagem = frase + "\n" + texto.Left(MOSTRA_LINHA);
  // A text of exactly 60 characters is shown whole; from 61 on the ellipsis marks the cut.
  if (texto.length() > MOSTRA_LINHA) mensagem += wxString::FromUTF8("…");
  return mensagem;
}
