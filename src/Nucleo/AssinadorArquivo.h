// Signs a file for the benches that trust the firmware team's key: reads the
// secret key (minisign -G's), opens it with its password when it has one,
// and writes ARQUIVO.minisig beside the file, which stays as it is. The one
// signing step of `zqx pacote assinar` (a file read once) and of the package
// builder dialog (the bytes it wrote); each asks for the password its own way
// (the terminal, a dialog).
#ifndef ZQX_ASSINADORARQUIVO_H
#define ZQX_ASSINADORARQUIVO_H

#include <ctime>
#include <functional>
#include <string>

#include <wx/string.h>

class AssinadorArquivo {
 public:
  enum class Resultado {
    OK,
    ARQUIVO_ILEGIVEL,     // the file to sign cannot be read whole
    CHAVE_ILEGIVEL,       // the secret key's file cannot be read, or is not one
    SEM_SENHA,            // the key has a password and none was given (the
                          // question was cancelled or could not be asked)
    SENHA_ERRADA,         // the password does not open the key
    CHAVE_DANIFICADA,     // a key without password whose checksum fails
    CHAVE_CUSTO,          // the PC cannot derive the key (memory, limits)
    COMENTARIO_INVALIDO,  // the trusted comment holds a line break or is too long
    NAO_ESCRITO,          // the signature file cannot be written
  };

  // Asks for the key's password: true with `*senha` (never null) filled, or
  // false when the technician gave none. Called at most once, and only for a
  // key that has a password.
  using PedeSenha = std::function<bool(std::string* senha)>;

  // Signs `arquivo` with the secret key `chave` into `arquivo` + ".minisig",
  // with `comentario` as the trusted comment. Returns OK with `*id` (never
  // null) the key's number as minisign prints it; otherwise the refusal, and
  // no signature file is written. `*mensagem` (never null) gets the
  // sentence for the technician either way.
  static Resultado Assina(const wxString& arquivo, const wxString& chave,
                          const std::string& comentario, const PedeSenha& pedeSenha,
                          std::string* id, wxString* mensagem);
  // The same for `conteudo`, the bytes just written to `arquivo` (never
  // ARQUIVO_ILEGIVEL): they are signed as they are, and `arquivo` is not read,
  // so a file changed on disk after it was written gets no signature that
  // matches it.
  static Resultado AssinaConteudo(const wxString& arquivo, const std::string& conteudo,
                                  const wxString& chave, const std::string& comentario,
                                  const PedeSenha& pedeSenha, std::string* id,
                                  wxString* mensagem);

  // The trusted comment when none is given, as minisign writes its own: the
  // time of signing `agora` (seconds since 1970) and the file's name.
  static std::string ComentarioPadrao(const wxString& arquivo, std::time_t agora);
};

#endif
