// A whole file's bytes, read under a limit and written whole: the one
// reader of every file the programs take whole (images, packages, scripts,
// the model table, profiles, recipes, keys and signatures). What is signed,
// checked and parsed is the file exactly as it lay on disk when it was read
// once, never a second reading of it.
#ifndef ZQX_CONTEUDOARQUIVO_H
#define ZQX_CONTEUDOARQUIVO_H

#include <cstddef>
#include <string>

#include <wx/string.h>

// The largest file of each kind that is read, far above any real one: a
// 64 KiB firmware image is some 200 KiB of S-records and its package some
// 400 KiB; a script or a model table a few KiB. A larger file (a disk image
// picked by mistake, /dev/zero through a link) is refused before it is read
// whole, so it can neither exhaust the memory nor keep the program busy.
const size_t LIMITE_IMAGEM = size_t{16} << 20;
const size_t LIMITE_PACOTE = size_t{64} << 20;
const size_t LIMITE_SCRIPT = size_t{16} << 20;
const size_t LIMITE_TABELA = size_t{4} << 20;
const size_t LIMITE_PERFIL = size_t{1} << 20;
const size_t LIMITE_RECEITA = size_t{1} << 20;

// Why a file could not be read (LeArquivo, and CarregaRaizXML of ArquivoXML.h).
enum class Leitura {
  LIDO,            // read whole
  AUSENTE,         // no such file
  NAO_E_ARQUIVO,   // a directory, FIFO, device or socket: refused without opening
                   // (a FIFO's open would wait for a writer for ever)
  GRANDE_DEMAIS,   // more bytes than the limit: refused, at most limit + 1 read
  FALHA,           // the open or a read failed
};
// The whole regular file `filename` in `*conteudo` (which is replaced), when
// it holds at most `limite` bytes. Returns LIDO or why not; nothing is
// reported.
Leitura LeArquivo(const wxString& filename, std::string* conteudo, size_t limite);
// The technician's words for a `leitura` of `filename` other than LIDO
// ("o arquivo X tem mais de 16 MiB"; "X não é um arquivo comum").
wxString MotivoLeitura(Leitura leitura, const wxString& filename, size_t limite);

// Writes `conteudo` to `caminho`, replacing the file; false when it cannot
// be written whole (not reported: the caller reports it).
bool EscreveArquivo(const wxString& caminho, const std::string& conteudo);

#endif
