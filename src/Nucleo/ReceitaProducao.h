// A production recipe: what a line does to every unit it is given, written
// once by an engineer and only run by the operators (`zqx producao`). The
// file (*.zqxreceita) is XML in UTF-8:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <zqxreceita versao="1" nome="Linha 3 - modelo 5">
//    <pacote arquivo="firmware-15.zqx" sha256="9f86d0...0f00a08"/>
//    <perfil arquivo="linha3.zqxperfil" sha256="60303a...5e2bd7d"/>
//    <numeroSerie prefixo="L3A" digitos="11" reserva="50"/>
//    <aceite medida="rede1-tensao" min="200" max="240"/>
//   </zqxreceita>
//
// `pacote` (at most one): the firmware package flashed when the unit's firmware
// version differs from the package's, always with sempre="sim"; a unit of
// another model or hardware fails before anything is sent. `perfil` (at most
// one): the settings profile applied as `zqx perfil aplicar` applies it.
// `numeroSerie` (at most one): the prefix and a counter of `digitos` zero-
// padded digits, 14 or 16 characters in all; `reserva` (0 when absent): how
// many numbers a station may hold for when the plant's server is away.
// Without it each unit keeps its serial number. `aceite` (any number): limits,
// both inclusive, on a reading of the last measurement poll, named as `zqx
// status --medicoes --json` names it with its object ("rede1-tensao",
// "saida-corrente"). File names are relative to the recipe's folder.
// `sha256` of `pacote` and `perfil`: the SHA-256 of the file, 64 hexadecimal
// digits; the file found must have it. It binds the files to the recipe, so
// signing the recipe signs the profile too (a profile has no signature of
// its own) and a package swapped for another signed one (an older firmware)
// is refused. A PC that trusts no key reads a recipe without it as before.
//
// Signed as a package is (`zqx producao assinar`): RECEITA.minisig beside
// it. On a PC that trusts a key (ChavesConfiaveis) a recipe is read only when
// a trusted key signed it unchanged, and only when it gives the SHA-256 of
// each file it names.
//
// Le reads the recipe and every file it names whole, once, before anything
// is opened: the bytes whose signature and digest were checked are the bytes
// parsed, and the package's are kept for every station to load
// (ControladorEnlace::CarregaPacote), so a file replaced on disk afterwards
// is never what reaches a unit. The SHA-256 of each goes into every unit's
// history row, to say which files made it.
#ifndef ZQX_RECEITAPRODUCAO_H
#define ZQX_RECEITAPRODUCAO_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "PerfilAjustes.h"
#include "VerificacaoAssinatura.h"

class Bootloader;
class ChavesConfiaveis;
class Medicoes;

class ReceitaProducao {
 public:
  static constexpr const char* RAIZ = "zqxreceita";
  static constexpr int VERSAO = 1;
  static constexpr const char* FILTRO = "*.zqxreceita";
  // Lengths of a whole serial number: the 14 characters the serial frame
  // sends as they are, and the 16 the status record holds (sent in the
  // frame's 20-character form, NumeroSerie::Quadro).
  static constexpr int TAMANHO_CURTO = 14;
  static constexpr int TAMANHO_LONGO = 16;

  // A file the recipe names: the path as written, the path read (resolved
  // against the recipe's folder), the bytes read and their SHA-256.
  struct Arquivo {
    std::string nome;
    wxString caminho;
    std::string conteudo;
    std::string sha256;
  };

  struct Pacote {
    Arquivo arquivo;
    // sempre="sim": flashed whatever firmware the unit runs.
    bool sempre = false;
    // The package's model, hardware and firmware versions.
    int modelo = 0;
    int hardware = 0;
    int firmware = 0;
  };

  struct Perfil {
    Arquivo arquivo;
    PerfilAjustes ajustes;
  };

  struct NumeroSerie {
    std::string prefixo;
    int digitos = 0;
    int reserva = 0;
    // The number `contador` (from 1) as the unit gets it: the prefix and the
    // counter with `digitos` digits. Empty when the counter does not fit.
    std::string Texto(long long contador) const;
    // The largest counter that fits in `digitos` digits.
    long long Maior() const;
    // The text the serial-number setting (`zqx set PORT numero-serie`) takes
    // for `numero` (a Texto): 14 characters as they are; 16 in the frame's
    // 20-character form, whose letters and separators at positions 0, 1, 4
    // and 7 the frame drops, so the record holds the 16 characters given.
    static std::string Quadro(const std::string& numero);
  };

  struct Aceite {
    std::string medida;
    double minimo = 0;
    double maximo = 0;
    // The line of the recipe, for a failure's message.
    int linha = 0;
  };

  // Reads the recipe `caminho` and every file it names into `*receita` (never
  // null; replaced only on success). False, with `*recusa` (never null) a
  // sentence naming the file and, where there is one, the line, when: the
  // recipe cannot be read or is not XML; its root is not <zqxreceita>; its
  // versao is not VERSAO; it has no nome; it holds an unknown element, a
  // second pacote, perfil or numeroSerie, an element without its required
  // attribute, an attribute value that is not what it takes (sempre other
  // than "sim" or "nao", digitos or reserva not a whole number, a prefix and
  // counter of another length than 14 or 16, a limit not a number or min
  // above max, an unknown measurement); a named package cannot be sent whole
  // (AtualizacaoFirmware::Carrega); a named profile is refused
  // (PerfilAjustes::Le); a sha256 that is not 64 hexadecimal digits, or not
  // the digest of the file found (the message gives both). Also, before any
  // of those, when the recipe's signature does not let it be used on this PC
  // (VerificacaoAssinatura against the keys this PC trusts, its sentence in
  // the refusal); and when the PC trusts a key, a pacote or perfil without
  // sha256 (the message gives the file's, to write into the recipe). Nothing
  // is logged and no toolkit message is shown.
  static bool Le(const wxString& caminho, ReceitaProducao* receita, wxString* recusa);
  // The same against the keys `chaves` instead of this PC's.
  static bool Le(const wxString& caminho, const ChavesConfiaveis& chaves,
                 ReceitaProducao* receita, wxString* recusa);

  // The value of the measurement `medida` in `medicoes`, in the units `zqx
  // status --medicoes --json` gives (volts, hertz, amperes, watts); false for
  // a name no reading has.
  static bool Medida(const std::string& medida, const Medicoes& medicoes, double* valor);
  // The names Medida takes, in the status report's order.
  static std::vector<std::string> Medidas();

  const std::string& Nome() const { return nome; }
  const Arquivo& Proprio() const { return proprio; }
  const std::optional<Pacote>& PacoteFirmware() const { return pacote; }
  const std::optional<Perfil>& PerfilAjuste() const { return perfil; }
  const std::optional<NumeroSerie>& Serie() const { return serie; }
  const std::vector<Aceite>& Aceites() const { return aceites; }
  // The verdict on the recipe's signature (who signed it, or that it is not
  // signed, on a PC that trusts no key); null before a Le that passed.
  const VerificacaoAssinatura* Assinatura() const {
    return assinatura ? &*assinatura : nullptr;
  }

 private:
  std::string nome;
  Arquivo proprio;
  std::optional<Pacote> pacote;
  std::optional<Perfil> perfil;
  std::optional<NumeroSerie> serie;
  std::vector<Aceite> aceites;
  std::optional<VerificacaoAssinatura> assinatura;
};

#endif
