/*
 * Turns a recipe file into a ReceitaProducao in one pass that stops at the first problem and
 * leaves its sentence in the refusal. Le reads the bytes, checks their signature, parses those
 * same bytes and hands the child elements one by one to a local Leitor, which gathers package,
 * profile, serial format and limits. The caller's object is replaced only after every element was
 * accepted. The remaining methods build serial numbers from a counter and look readings up by
 * name, in the same table that decides which names a limit may use.
 */
#include "ReceitaProducao.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>

#include <wx/filename.h>
#include <wx/xml/xml.h>

#include "ArquivoXML.h"
#include "AtualizacaoFirmware.h"
#include "Bootloader.h"
#include "ChavesConfiaveis.h"
#include "Medicoes.h"
#include "RaizVersionada.h"
#include "Sha256.h"

namespace {

using R = ReceitaProducao;

wxString Utf8(const std::string& texto) { return wxString::FromUTF8(texto.c_str()); }
std::string Utf8(const wxString& texto) { return texto.utf8_string(); }

// "a receita R" and, for an element, ", linha N".
wxString Onde(const wxString& caminho, const wxXmlNode* elemento) {
  wxString onde = wxString::FromUTF8("a receita ") + caminho;
  if (elemento != nullptr) onde += wxString::Format(", linha %d", elemento->GetLineNumber());
  return onde;
}

// One reading by its name in the status report: its object, a dash, its field.
struct NomeMedida {
  const char* nome;
  std::function<double(const Medicoes&)> valor;
};
// A row added here becomes at once a name that recipes may use and that Medida can read; the order
// of the rows is the order Medidas returns. The first six readings are divided by 10, so a V1() of
// 2200 becomes 220 volts, while the power values pass unchanged.
const NomeMedida kLeituras[] = {
    {"rede1-tensao", [](const Medicoes& m) { return m.V1() / 10; }},
    {"rede1-frequencia", [](const Medicoes& m) { return m.F1() / 10; }},
    {"rede2-tensao", [](const Medicoes& m) { return m.V2() / 10; }},
    {"rede2-frequencia", [](const Medicoes& m) { return m.F2() / 10; }},
    {"saida-tensao", [](const Medicoes& m) { return m.Vs() / 10; }},
    {"saida-corrente", [](const Medicoes& m) { return m.Is() / 10; }},
    {"saida-potencia", [](const Medicoes& m) { return m.Potencia().ativa; }},
    {"saida-potenciaAparente", [](const Medicoes& m) { return m.Potencia().aparente; }},
    {"saida-fatorPotencia", [](const Medicoes& m) { return m.Potencia().fator; }},
};

// A whole number in digits only, at most `maior`.
bool LeInteiro(const wxString& texto, long long maior, long long* valor) {
  const std::string s = Utf8(texto);
  // The cap of 12 digits keeps std::stoll from overflowing and throwing. Signs, spaces and an
  // empty text are refused, but leading zeros pass: "007" reads as 7.
  if (s.empty() || s.size() > 12 || s.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  *valor = std::stoll(s);
  return *valor <= maior;
}

// A finite decimal number with a point, as the limits are written.
bool LeNumero(const wxString& texto, double* valor) {
  const std::string s = Utf8(texto);
  const char* fim = s.data() + s.size();
  // from_chars ignores the locale, so the point is the decimal mark whatever the PC's language.
  // The r.ptr test refuses trailing text such as "240V", and isfinite refuses "inf" and "nan",
  // which from_chars would accept.
  const std::from_chars_result r = std::from_chars(s.data(), fim, *valor);
  return !s.empty() && r.ec == std::errc() && r.ptr == fim && std::isfinite(*valor);
}

// A SHA-256 as the recipe writes it: 64 hexadecimal digits, either case.
bool EhSha256(const std::string& texto) {
  return texto.size() == 64 && texto.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

std::string Minusculas(std::string texto) {
  // std::tolower is undefined for negative values other than EOF, hence the lambda's unsigned char
  // parameter.
  std::transform(texto.begin(), texto.end(), texto.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return texto;
}

// Whether the file read into `arquivo` is the one the attribute sha256 of
// `no` gives (`exigido`: a PC that trusts a key refuses an element without
// one). False with `*recusa`.
bool ConfereSha256(const wxString& receita, const wxXmlNode* no, const R::Arquivo& arquivo,
                   bool exigido, wxString* recusa) {
  wxString dado;
  if (!no->GetAttribute("sha256", &dado)) {
    // `exigido` only decides whether the attribute may be absent; a digest that is given gets
    // checked in either case.
    if (!exigido) return true;
    *recusa = Onde(receita, no) + wxString::FromUTF8(": <") + no->GetName() +
              wxString::FromUTF8("> não dá o SHA-256 de ") + arquivo.caminho +
              wxString::FromUTF8(", e este PC, que confia em chaves, só aceita receitas que "
                                 "o dão (o do arquivo encontrado é sha256=\"") +
              Utf8(arquivo.sha256) + "\")";
    return false;
  }
  if (!EhSha256(Utf8(dado))) {
    *recusa = Onde(receita, no) + wxString::FromUTF8(": sha256=\"") + dado +
              wxString::FromUTF8("\" não é um SHA-256 (64 dígitos hexadecimais)");
    return false;
  }
  // Only the recipe's side is lowered, so this comparison relies on Sha256::De giving lower-case
  // digits.
  if (Minusculas(Utf8(dado)) == arquivo.sha256) return true;
  *recusa = Onde(receita, no) + wxString::FromUTF8(": o arquivo ") + arquivo.caminho +
            wxString::FromUTF8(" não é o que a receita dá: seu SHA-256 é ") +
            Utf8(arquivo.sha256) + wxString::FromUTF8(", a receita dá ") + dado;
  return false;
}

// Reads the file named by attribute `arquivo` of `no`, resolved against
// `pasta`, into `*arquivo` with its digest, and checks that digest
// (ConfereSha256). False with `*recusa`.
bool LeArquivoNomeado(const wxString& receita, const wxString& pasta, const wxXmlNode* no,
                      size_t limite, bool exigeSha256, R::Arquivo* arquivo, wxString* recusa) {
  const wxString nome = no->GetAttribute("arquivo");
  if (nome.empty()) {
    *recusa = Onde(receita, no) + ": <" + no->GetName() +
              wxString::FromUTF8("> sem o atributo arquivo");
    return false;
  }
  wxFileName caminho(nome);
  // A relative name is resolved against the recipe's folder, not the working directory; an
  // absolute one is used as written.
  if (caminho.IsRelative()) caminho.MakeAbsolute(pasta);
  arquivo->nome = Utf8(nome);
  arquivo->caminho = caminho.GetFullPath();
  const Leitura leitura = LeArquivo(arquivo->caminho, &arquivo->conteudo, limite);
  if (leitura != Leitura::LIDO) {
    *recusa = Onde(receita, no) + ": " + MotivoLeitura(leitura, arquivo->caminho, limite);
    return false;
  }
  // The digest is taken over the bytes in memory, the same ones the callers go on to parse, and
  // not over a second read of the file.
  arquivo->sha256 = Sha256::De(arquivo->conteudo);
  return ConfereSha256(receita, no, *arquivo, exigeSha256, recusa);
}

// What Le keeps between elements.
struct Leitor {
  wxString caminho;
  // Absolute, so that the names in the recipe resolve the same way from any working directory.
  wxString pasta;
  // The PC trusts a key: every file named must come with its SHA-256.
  bool exigeSha256 = false;
  // Filled by Le through a reference before any element is read.
  R::Arquivo proprio;
  std::optional<R::Pacote> pacote;
  std::optional<R::Perfil> perfil;
  std::optional<R::NumeroSerie> serie;
  std::vector<R::Aceite> aceites;

  // An optional that already holds a value marks the second element of its kind. It is set only
  // when an element was accepted whole, which is enough because the first refusal ends the
  // reading.
  bool Repetido(const wxXmlNode* no, bool jaLido, wxString* recusa) const {
    if (!jaLido) return false;
    *recusa = Onde(caminho, no) + ": <" + no->GetName() +
              wxString::FromUTF8("> aparece mais de uma vez");
    return true;
  }

  bool LePacote(const wxXmlNode* no, wxString* recusa) {
    if (Repetido(no, pacote.has_value(), recusa)) return false;
    R::Pacote lido;
    if (!LeArquivoNomeado(caminho, pasta, no, LIMITE_PACOTE, exigeSha256, &lido.arquivo, recusa)) {
      return false;
    }
    // The default applies only when the attribute is absent: sempre="" is refused, and so is
    // "Sim", since the comparison is exact.
    const wxString sempre = no->GetAttribute("sempre", "nao");
    if (sempre != "sim" && sempre != "nao") {
      *recusa = Onde(caminho, no) + wxString::FromUTF8(": sempre=\"") + sempre +
                wxString::FromUTF8("\" (só \"sim\" ou \"nao\")");
      return false;
    }
    lido.sempre = sempre == "sim";
    // This Bootloader lives only for this call: loading the package here proves that it is
    // accepted before the line starts, and gives the versions copied below. The bytes themselves
    // stay in lido.arquivo.conteudo for later loads.
    Bootloader bootloader;
    const int carga =
        AtualizacaoFirmware::CarregaConteudo(bootloader, lido.arquivo.conteudo, lido.arquivo.caminho);
    if (carga != AtualizacaoFirmware::PACOTE_OK) {
      *recusa = Onde(caminho, no) + ": " +
                AtualizacaoFirmware::MensagemRecusa(carga, lido.arquivo.caminho, bootloader);
      return false;
    }
    lido.modelo = bootloader.getModelo();
    lido.hardware = bootloader.getHardware();
    lido.firmware = bootloader.getFirmware();
    pacote = std::move(lido);
    return true;
  }

  bool LePerfil(const wxXmlNode* no, wxString* recusa) {
    if (Repetido(no, perfil.has_value(), recusa)) return false;
    R::Perfil lido;
    if (!LeArquivoNomeado(caminho, pasta, no, LIMITE_PERFIL, exigeSha256, &lido.arquivo, recusa)) {
      return false;
    }
    wxString motivo;
    // The profile's own refusal goes into `motivo` so that it can be prefixed with the line of the
    // recipe that named the profile.
    if (!PerfilAjustes::LeConteudo(lido.arquivo.conteudo, lido.arquivo.caminho, &lido.ajustes,
                                   &motivo)) {
      *recusa = Onde(caminho, no) + ": " + motivo;
      return false;
    }
    perfil = std::move(lido);
    return true;
  }

  bool LeSerie(const wxXmlNode* no, wxString* recusa) {
    if (Repetido(no, serie.has_value(), recusa)) return false;
    R::NumeroSerie lido;
    lido.prefixo = Utf8(no->GetAttribute("prefixo"));
    long long digitos = 0;
    long long reserva = 0;
    // A missing digitos reads as empty and fails in LeInteiro; zero needs its own test because
    // LeInteiro accepts it.
    if (!LeInteiro(no->GetAttribute("digitos"), R::TAMANHO_LONGO, &digitos) || digitos == 0) {
      *recusa = Onde(caminho, no) + wxString::FromUTF8(": digitos=\"") +
                no->GetAttribute("digitos") + wxString::FromUTF8("\" não é um número de 1 a 16");
      return false;
    }
    if (!LeInteiro(no->GetAttribute("reserva", "0"), 100000, &reserva)) {
      *recusa = Onde(caminho, no) + wxString::FromUTF8(": reserva=\"") +
                no->GetAttribute("reserva") +
                wxString::FromUTF8("\" não é um número inteiro de 0 a 100000");
      return false;
    }
    // Neither cast can lose anything: the checks above cap the values at 16 and 100000.
    lido.digitos = static_cast<int>(digitos);
    lido.reserva = static_cast<int>(reserva);
    // The length counts bytes, as the serial frame counts them.
    const size_t total = lido.prefixo.size() + lido.digitos;
    // The prefix "L3A" with 11 digits gives 14 and passes; with 12 digits it gives 15 and is
    // refused. An accented letter in the prefix counts as two, its length in UTF-8. An empty
    // prefix is accepted when digitos alone is 14 or 16.
    if (total != R::TAMANHO_CURTO && total != R::TAMANHO_LONGO) {
      *recusa = Onde(caminho, no) +
                wxString::Format(wxString::FromUTF8(": o prefixo e os dígitos somam %d "
                                                    "caracteres; o número de série tem 14 ou 16"),
                                 static_cast<int>(total));
      return false;
    }
    serie = std::move(lido);
    return true;
  }

  bool LeAceite(const wxXmlNode* no, wxString* recusa) {
    R::Aceite lido;
    lido.medida = Utf8(no->GetAttribute("medida"));
    lido.linha = no->GetLineNumber();
    const std::vector<std::string> medidas = R::Medidas();
    // Checking the name against Medidas while loading means that a limit which got this far finds
    // its reading when Medida is called later.
    if (std::find(medidas.begin(), medidas.end(), lido.medida) == medidas.end()) {
      wxString lista;
      for (const std::string& m : medidas) lista += (lista.empty() ? "" : ", ") + Utf8(m);
      *recusa = Onde(caminho, no) + wxString::FromUTF8(": medida desconhecida \"") +
                Utf8(lido.medida) + wxString::FromUTF8("\" (") + lista + ")";
      return false;
    }
    // Both limits are required: an absent one reads as empty, which LeNumero refuses.
    for (const char* limite : {"min", "max"}) {
      double* valor = std::string(limite) == "min" ? &lido.minimo : &lido.maximo;
      if (!LeNumero(no->GetAttribute(limite), valor)) {
        *recusa = Onde(caminho, no) + ": " + limite + "=\"" + no->GetAttribute(limite) +
                  wxString::FromUTF8("\" não é um número (com ponto decimal)");
        return false;
      }
    }
    // Equal limits pass and then accept one exact value.
    if (lido.minimo > lido.maximo) {
      *recusa = Onde(caminho, no) + wxString::FromUTF8(": min acima de max");
      return false;
    }
    // There is no test for repeats here: one measurement may have several limits, kept in the
    // order of the file.
    aceites.push_back(lido);
    return true;
  }

  // Elements are told apart by name alone, so they may come in any order. An unknown one is
  // refused instead of skipped, so a misspelled <perfil> cannot silently drop the profile from the
  // line's work.
  bool LeElemento(const wxXmlNode* no, wxString* recusa) {
    if (EhElemento(no, "pacote")) return LePacote(no, recusa);
    if (EhElemento(no, "perfil")) return LePerfil(no, recusa);
    if (EhElemento(no, "numeroSerie")) return LeSerie(no, recusa);
    if (EhElemento(no, "aceite")) return LeAceite(no, recusa);
    *recusa = Onde(caminho, no) + wxString::FromUTF8(": elemento <") + no->GetName() +
              wxString::FromUTF8("> desconhecido (só <pacote>, <perfil>, <numeroSerie> e "
                                 "<aceite>)");
    return false;
  }
};

}  // namespace

std::string R::NumeroSerie::Texto(long long contador) const {
  // This range test must come before the padding: with a counter longer than `digitos`, the
  // subtraction below would wrap round as unsigned and ask for an enormous string. With prefix
  // "L3A" and 11 digits, counter 42 gives "L3A00000000042".
  if (contador < 1 || contador > Maior()) return std::string();
  std::string digitosTexto = std::to_string(contador);
  return prefixo + std::string(digitos - digitosTexto.size(), '0') + digitosTexto;
}

long long R::NumeroSerie::Maior() const {
  long long maior = 0;
  // Appends one 9 per digit: 3 digits give 9, 99, 999. The stop at 18 keeps the result within long
  // long, which 19 nines would overflow.
  for (int i = 0; i < digitos && i < 18; ++i) maior = maior * 10 + 9;
  return maior;
}

std::string R::NumeroSerie::Quadro(const std::string& numero) {
  // Lengths other than 16 come back unchanged. "AB12345678901234" becomes "NSAB.12.345678901234",
  // 20 characters with the added ones at positions 0, 1, 4 and 7.
  if (numero.size() != TAMANHO_LONGO) return numero;
  return "NS" + numero.substr(0, 2) + "." + numero.substr(2, 2) + "." + numero.substr(4);
}

bool R::Medida(const std::string& medida, const Medicoes& medicoes, double* valor) {
  // The name must match exactly; when none does, `*valor` is left untouched.
  for (const NomeMedida& l : kLeituras) {
    if (medida != l.nome) continue;
    *valor = l.valor(medicoes);
    return true;
  }
  return false;
}

std::vector<std::string> R::Medidas() {
  std::vector<std::string> nomes;
  for (const NomeMedida& l : kLeituras) nomes.push_back(l.nome);
  return nomes;
}

bool R::Le(const wxString& caminho, ReceitaProducao* receita, wxString* recusa) {
  return Le(caminho, ChavesConfiaveis::DaEstacao(), receita, recusa);
}

bool R::Le(const wxString& caminho, const ChavesConfiaveis& chaves, ReceitaProducao* receita,
           wxString* recusa) {
  Leitor leitor;
  leitor.caminho = caminho;
  // Decided once for the whole recipe from the same keys that judge its signature, so both rules
  // follow one set of keys.
  leitor.exigeSha256 = chaves.Exigidas();
  wxFileName arquivo(caminho);
  // Needed before GetPath: a bare file name would otherwise give an empty folder, and the relative
  // names in the recipe would have nothing to be resolved against.
  arquivo.MakeAbsolute();
  leitor.pasta = arquivo.GetPath();
  const RaizVersionada::Nomes nomes = {
      RAIZ, VERSAO, LIMITE_RECEITA, Onde(caminho, nullptr),
      wxString::FromUTF8(" não pôde ser lida ou não é XML"),
      wxString::FromUTF8(" não é uma receita de produção")};
  R::Arquivo& proprio = leitor.proprio;
  // This one buffer feeds the signature check, the parser and the digest; reading the file again
  // for any of them could bring in different bytes.
  const Leitura leitura = LeArquivo(caminho, &proprio.conteudo, LIMITE_RECEITA);
  if (leitura != Leitura::LIDO) {
    *recusa = nomes.onde + ": " + MotivoLeitura(leitura, caminho, LIMITE_RECEITA);
    return false;
  }
  // The signature first: an unsigned or altered recipe on a PC that trusts a
  // key is not even parsed, and what is parsed is the bytes it covered.
  VerificacaoAssinatura assinatura = VerificacaoAssinatura::Verifica(caminho, proprio.conteudo, chaves);
  if (!assinatura.Permite()) {
    *recusa = nomes.onde + wxString::FromUTF8(" foi recusada: ") + assinatura.Mensagem();
    return false;
  }
  const std::unique_ptr<wxXmlNode> raiz =
      RaizVersionada::DoConteudo(proprio.conteudo, caminho, nomes, recusa);
  if (raiz == nullptr) return false;
  proprio.nome = Utf8(caminho);
  // The recipe's own path is kept as the caller gave it, unlike those of the files it names, which
  // are stored resolved.
  proprio.caminho = caminho;
  proprio.sha256 = Sha256::De(proprio.conteudo);
  const wxString nome = raiz->GetAttribute("nome");
  if (nome.empty()) {
    *recusa = Onde(caminho, nullptr) + wxString::FromUTF8(" não tem nome (<zqxreceita nome=...>)");
    return false;
  }
  for (const wxXmlNode* no = raiz->GetChildren(); no != nullptr; no = no->GetNext()) {
    // Comments and the white space between elements are nodes too, and are passed over here.
    if (no->GetType() != wxXML_ELEMENT_NODE) continue;
    if (!leitor.LeElemento(no, recusa)) return false;
  }
  // Assembled in a local object and moved out at the end, so that a refusal at any earlier step
  // leaves the caller's recipe as it was.
  ReceitaProducao lida;
  lida.nome = Utf8(nome);
  lida.proprio = leitor.proprio;
  lida.pacote = std::move(leitor.pacote);
  lida.perfil = std::move(leitor.perfil);
  lida.serie = std::move(leitor.serie);
  lida.aceites = std::move(leitor.aceites);
  lida.assinatura = std::move(assinatura);
  *receita = std::move(lida);
  return true;
}
