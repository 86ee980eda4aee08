/*
 * Builds the window's messages in Portuguese and fits text into a limited width. The message
 * functions only join their arguments with fixed clauses, and the clauses shared by several
 * messages come from helpers, so that a hint and a refusal state the same rule. For fitting,
 * Ajusta wraps with QuebraLinhas and, when there are too many lines, searches for the longest cut
 * of the longest word that fits. AjustaDistintos starts from Ajusta's one-line results and moves
 * the cut where different texts came out equal. Widths come from the caller's `mede`, so nothing
 * here depends on a font.
 */
#include "AvisosJanela.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/arrstr.h>

#include "PedidoAjuste.h"
#include "PortaRede.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// What the serial-number box takes, as CatalogoZQX::PacoteNumeroSerie builds
// its frame: 14 or 16 characters sent as they are, or 20 of which the letters
// and the two separators are dropped; one byte each, so printable ASCII only.
wxString RegraNumeroSerie() {
  return U("Aceita 14 ou 16 caracteres, gravados como digitados (ex.: ABCDEFGHIJKLMN,\n"
           "ZQX0000000000002), ou 20 no formato NS12.34.567890123456 (as duas letras\n"
           "e os dois pontos não são gravados). Use só letras sem acento, algarismos,\n"
           "espaços e sinais ASCII.");
}

// Has no capital and no full stop because it follows a colon or a semicolon; whoever uses it
// closes the sentence.
const char* const FORMA_REDE = "escreva rfc2217://HOST:PORTA ou tcp://HOST:PORTA";

// What keeps the network port `nome` from being one, as a clause; empty when
// nothing does.
wxString DefeitoRede(const wxString& nome) {
  // Analisa needs somewhere to put the parsed address, but only its verdict is used here.
  PortaRede::Endereco e;
  switch (PortaRede::Analisa(nome.utf8_string(), &e)) {
    case PortaRede::SEM_ESQUEMA: return U("o nome não começa com rfc2217:// nem com tcp://");
    case PortaRede::SEM_HOST: return U("falta o nome ou o endereço do servidor");
    case PortaRede::HOST_INVALIDO:
      return U("o nome do servidor tem um caractere que nenhum nome de rede tem (só letras, "
               "algarismos, '-', '.' e '_'; um endereço IPv6 vai entre colchetes: [fd00::7])");
    case PortaRede::SEM_PORTA: return U("falta a porta TCP depois do servidor (HOST:PORTA)");
    case PortaRede::PORTA_INVALIDA: return U("a porta TCP deve ser um número de 1 a 65535");
    // A well-formed name has no defect and gives the empty clause, which RegraRede then leaves out
    // along with its semicolon.
    case PortaRede::BEM_FORMADO: break;
  }
  return wxString();
}

// "the clause; write ..." or "write ...", for a name refused as `nome`.
wxString RegraRede(const wxString& nome) {
  const wxString defeito = DefeitoRede(nome);
  return (defeito.empty() ? wxString() : defeito + "; ") + U(FORMA_REDE) + ".";
}

// Counts breaks plus one, so empty text is one line. This matches QuebraLinhas, which puts no
// break after its last line.
size_t ContaLinhas(const wxString& quebrado) { return quebrado.Freq('\n') + 1; }

// The longest word of `texto` (split at blanks), as its start and length.
std::pair<size_t, size_t> PalavraMaisLonga(const wxString& texto) {
  // The comparison below is strict, so the first of equally long words wins: "ab cde fgh" gives
  // start 3, length 3. Empty text gives {0, 0}.
  std::pair<size_t, size_t> maior{0, 0};
  size_t inicio = 0;
  // The bound includes the end of the text, where a trailing blank leaves one last word of length
  // zero; the step past `fim` then ends the loop.
  while (inicio <= texto.size()) {
    size_t fim = texto.find(' ', inicio);
    if (fim == wxString::npos) fim = texto.size();
    if (fim - inicio > maior.second) maior = {inicio, fim - inicio};
    inicio = fim + 1;
  }
  return maior;
}

}  // namespace

wxString AvisosJanela::NomeDaPorta(const wxString& porta, const wxString& descricao) {
  return descricao.empty() ? porta : porta + " (" + descricao + ")";
}

wxString AvisosJanela::FalhaAbertura(const wxString& porta, Serial::MotivoFalha motivo,
                                     const wxString& descricao, const wxString& dono) {
  if (porta.empty()) return U("Nenhuma porta selecionada: escolha a porta do dispositivo.");
  const wxString inicio =
      wxString::Format(U("Não foi possível abrir a porta %s"), NomeDaPorta(porta, descricao));
  // `inicio` has no full stop, so each case can continue the sentence. Reasons with nothing to add
  // leave the switch and get only the stop.
  switch (motivo) {
    case Serial::MOTIVO_INEXISTENTE:
      return inicio + U(": ela não existe neste computador.");
    case Serial::MOTIVO_EM_USO:
      return inicio + U(": está em uso por ") + (dono.empty() ? U("outro programa") : dono) + ".";
    case Serial::MOTIVO_PERMISSAO:
      return inicio + U(": sem permissão de acesso.");
    case Serial::MOTIVO_CONFIGURACAO:
      return inicio + U(": ela não aceitou a configuração de porta serial.");
    case Serial::MOTIVO_ENDERECO:
      return inicio + ": " + RegraRede(porta);
    case Serial::MOTIVO_HOST_DESCONHECIDO:
      return inicio + U(": o nome do servidor não foi encontrado na rede.");
    case Serial::MOTIVO_RECUSADA:
      return inicio + U(": o servidor recusou a conexão ou não pôde ser alcançado.");
    case Serial::MOTIVO_NENHUM:
    case Serial::MOTIVO_OUTRO:
      break;
  }
  return inicio + ".";
}

wxString AvisosJanela::SemResposta(const wxString& porta, const wxString& descricao) {
  return wxString::Format(U("O dispositivo não respondeu na porta %s. Nova tentativa a cada 5 s."),
                          NomeDaPorta(porta, descricao));
}

wxString AvisosJanela::PortaPerdida(const wxString& porta, Serial::MotivoFalha motivo) {
  // Without a reason the loss is told as a plain disconnection; with one, the sentence is the same
  // as for a port that would not open.
  return motivo == Serial::MOTIVO_NENHUM ? PortaDesconectada(porta) : FalhaAbertura(porta, motivo);
}

wxString AvisosJanela::SemVelocidade(const wxString& porta) {
  return wxString::Format(
      U("A porta %s não muda a velocidade da linha (tcp:// passa os bytes como estão), e a "
        "gravação do firmware precisa passar a 19200 baud e voltar a 2400. Use "
        "rfc2217://HOST:PORTA (RFC 2217) ou a porta serial local. Nada foi enviado."),
      porta);
}

wxString AvisosJanela::SemComunicacao() {
  return U("Sem comunicação com o dispositivo.");
}

wxString AvisosJanela::PortaDesconectada(const wxString& porta) {
  return wxString::Format(U("A porta %s foi desconectada."), porta);
}

namespace {
// What a Yes to an update from the header asks of the technician.
wxString GravarDesdeOCabecalho() {
  return U("Gravar agora? Responda Sim e então desligue e ligue o Nobreak: ao religar, o "
           "bootloader manda o cabeçalho e a gravação recomeça da primeira linha.");
}
}  // namespace

wxString AvisosJanela::OfertaCabecalho() {
  return U("Se o Nobreak ficou no bootloader, ele pode ser gravado de novo desde o cabeçalho do "
           "bootloader. ") +
         GravarDesdeOCabecalho();
}

wxString AvisosJanela::OfertaNoBootloader() {
  return U("O Nobreak não respondeu a 2400 baud, como no bootloader: ele pode ser gravado de novo "
           "desde o cabeçalho do bootloader. ") +
         GravarDesdeOCabecalho();
}

wxString AvisosJanela::OfertaHabilitacao(const wxString& versao) {
  return U("O Nobreak saiu do bootloader e responde com o firmware versão ") + versao +
         U(". Gravar de novo o mesmo pacote, habilitando o bootloader?");
}

wxString AvisosJanela::SemIdentidade() {
  return U("O Nobreak não respondeu desde a conexão: sem o seu modelo e hardware o pacote não "
           "pode ser conferido, e o pedido de habilitação do Bootloader não foi enviado.");
}

wxString AvisosJanela::PerguntaInterrupcao() {
  return U("Interromper a gravação? O dispositivo ficará no bootloader.");
}

wxString AvisosJanela::Retomada() {
  return U("O Nobreak ficou no bootloader. Para gravar de novo: conecte, escolha \"Bootloader\" > "
           "\"Gravar\" e o mesmo pacote, e responda Sim à gravação desde o cabeçalho do "
           "bootloader.");
}

wxString AvisosJanela::InterrompidaAntesDoCabecalho() {
  return U("Atualização de firmware interrompida antes do cabeçalho do Bootloader.");
}

wxString AvisosJanela::DicaNumeroSerie() {
  return U("Número de série do dispositivo: digite e tecle Enter.\n") + RegraNumeroSerie();
}

wxString AvisosJanela::PortaRedeRecusada(const wxString& entrada) {
  if (entrada.empty()) return U("Nenhum endereço foi escrito: ") + U(FORMA_REDE) + ".";
  return wxString::Format(U("A porta %s não foi acrescentada: "), entrada) + RegraRede(entrada);
}

wxString AvisosJanela::NumeroSerieRecusado(const wxString& entrada) {
  if (entrada.empty()) return U("Nenhum número de série foi digitado.\n\n") + RegraNumeroSerie();
  // The typed text goes in as an argument, so a '%' in it is shown and not read as a format. The
  // reason for this entry comes first, then the general rule.
  return wxString::Format(U("O número de série \"%s\" foi recusado: "), entrada) +
         PedidoAjuste::RecusaNumeroSerie(entrada) + ".\n\n" + RegraNumeroSerie();
}

wxString AvisosJanela::NumeroSerieSemConexao() {
  return U("O número de série não foi enviado: não há conexão com o dispositivo.");
}

wxString AvisosJanela::AjusteNaoAceito(const wxString& rotulo, const wxString& pedido,
                                       const wxString& mantido) {
  return U("O dispositivo não aceitou ") + rotulo + " = " + pedido + U(": mantém ") + mantido + ".";
}

wxString AvisosJanela::AjusteSemResposta(const wxString& rotulo, const wxString& pedido) {
  const wxString frase = PedidoAjuste::FraseSemResposta(rotulo, pedido);
  // Only the first character is raised and the rest is kept as it came, since the label and the
  // value may hold capitals of their own.
  return frase.Left(1).Upper() + frase.Mid(1) + ".";
}

wxString AvisosJanela::AjusteSubstituido(const wxString& descartado, const wxString& novo) {
  return descartado + U(" não foi enviado: substituído por ") + novo + ".";
}

wxString AvisosJanela::AjusteOcupado(const wxString& recusado, const wxString& emCurso) {
  // An empty `emCurso` means there is no request to name, so the message speaks of the
  // communication in general.
  if (emCurso.empty()) {
    return recusado + U(" não foi enviado: aguarde o fim da comunicação em andamento e tente de novo.");
  }
  return recusado + U(" não foi enviado: ") + emCurso +
         U(" ainda aguarda a resposta do dispositivo; tente de novo depois dela.");
}

wxString AvisosJanela::AjusteDuranteOPerfil(const wxString& recusado) {
  return recusado + U(" não foi enviado: um perfil de ajustes está sendo aplicado; tente de novo "
                      "depois do seu resumo.");
}

wxString AvisosJanela::FirmwareGravado(const wxString& versao) {
  return U("Firmware gravado: versão ") + versao;
}

wxString AvisosJanela::FirmwareGravadoComAtraso(const wxString& versao) {
  // The parenthesis can follow directly because FirmwareGravado ends without a full stop.
  return FirmwareGravado(versao) + " " + ConfirmadaComAtraso();
}

wxString AvisosJanela::ConfirmadaComAtraso() {
  return U("(confirmada pelo Nobreak só na consulta seguinte: não respondeu à primeira depois da "
           "gravação)");
}

// Fills each line with as many words as fit and ends it only when more text follows. If `mede`
// counted characters, "ab cd efghijk" at width 5 would give "ab cd", "efghi" and "jk". `linha`
// holds the line still open, which is added without a break at the end.
wxString AvisosJanela::QuebraLinhas(const wxString& texto, int largura,
                                    const std::function<int(const wxString&)>& mede) {
  wxString quebrado, linha;
  const auto fechaLinha = [&] {
    quebrado += linha + "\n";
    linha.clear();
  };
  // The '\0' turns off wxSplit's escape character, a backslash by default, so a backslash before a
  // blank stays in the text. The word is taken by value because the loop below cuts it down.
  for (wxString palavra : wxSplit(texto, ' ', '\0')) {
    const wxString junto = linha.empty() ? palavra : linha + " " + palavra;
    if (mede(junto) <= largura) {
      linha = junto;
      continue;
    }
    if (!linha.empty()) fechaLinha();
    // A word wider than a line fills whole lines with as much of it as fits.
    while (palavra.size() > 1 && mede(palavra) > largura) {
      // At least one character is taken even if it is wider than the line; otherwise the word
      // would never get shorter and the loop would not end.
      size_t cabe = 1;
      while (cabe < palavra.size() && mede(palavra.Left(cabe + 1)) <= largura) ++cabe;
      linha = palavra.Left(cabe);
      fechaLinha();
      palavra = palavra.Mid(cabe);
    }
    // What is left of the word opens a line that the following words may still join.
    linha = palavra;
  }
  return quebrado + linha;
}

// `total` counts the ellipsis too, and anything below 2 is taken as 2. With "abcdefghij" and 6,
// five characters are kept, three in front and two behind: "abc…ij". The odd character goes to the
// front.
wxString AvisosJanela::EncurtaNoMeio(const wxString& palavra, size_t total) {
  if (palavra.size() <= total) return palavra;
  const size_t mantidos = std::max<size_t>(total, 2) - 1;
  const size_t fim = mantidos / 2;
  return palavra.Left(mantidos - fim) + U("…") + palavra.Right(fim);
}

// Gives the same length as EncurtaNoMeio but moves the cut away from the character at `ponto`. It
// tries the even split, then a longer end, then a longer start. For "abcdefghij" with `total` 6,
// `ponto` 6 gives "a…ghij" and `ponto` 4 gives "abcde…".
wxString AvisosJanela::EncurtaMostrando(const wxString& palavra, size_t total, size_t ponto) {
  if (palavra.size() <= total) return palavra;
  const size_t mantidos = std::max<size_t>(total, 2) - 1;
  size_t fim = mantidos / 2;
  size_t inicio = mantidos - fim;
  // Captures by reference, so the second call judges the split as changed by the first correction.
  const auto cortado = [&] { return ponto >= inicio && ponto < palavra.size() - fim; };
  if (cortado()) {
    // The end from `ponto` on, and at least the first character.
    fim = std::min(palavra.size() - ponto, mantidos - 1);
    inicio = mantidos - fim;
  }
  if (cortado()) {
    // A `ponto` too far from both ends for the characters kept stays hidden even so;
    // AjustaDistintos compares its results once more for that case.
    inicio = std::min(ponto + 1, mantidos);
    fim = mantidos - inicio;
  }
  return palavra.Left(inicio) + U("…") + palavra.Right(fim);
}

// The result has one entry for each text, in the same order. Texts are shortened one by one, those
// that became equal are cut again around the place where they differ, and those still equal go out
// whole. Texts equal from the start stay equal.
wxArrayString AvisosJanela::AjustaDistintos(const wxArrayString& textos, int largura,
                                            const std::function<int(const wxString&)>& mede) {
  wxArrayString ajustados;
  for (const wxString& texto : textos) ajustados.push_back(Ajusta(texto, largura, 1, mede, nullptr));
  // Where each text first differs from another that came out the same.
  std::vector<size_t> pontos(textos.size(), wxString::npos);
  for (size_t i = 0; i < textos.size(); ++i) {
    for (size_t j = 0; j < textos.size(); ++j) {
      // Only pairs that differed before shortening and match after it count; identical texts have
      // no place that tells them apart.
      if (i == j || ajustados[i] != ajustados[j] || textos[i] == textos[j]) continue;
      size_t p = 0;
      while (p < textos[i].size() && p < textos[j].size() && textos[i][p] == textos[j][p]) ++p;
      // The furthest difference is kept, the one from the text most like this one: differences at
      // 3 and 7 give 7. When one text begins the other, the shorter one gets its own length, which
      // EncurtaMostrando treats as already in view.
      if (pontos[i] == wxString::npos || p > pontos[i]) pontos[i] = p;
    }
  }
  for (size_t i = 0; i < textos.size(); ++i) {
    // Still npos when no different text came out the same, so Ajusta's result stands.
    if (pontos[i] == wxString::npos) continue;
    // The most characters that fit with that place in view.
    size_t menor = 2, maior = textos[i].size();
    // The same search as in Ajusta, measured against the width of a single line. The lower bound
    // of 2 is taken without being measured, so a very narrow width still gets two characters.
    while (menor < maior) {
      const size_t meio = (menor + maior + 1) / 2;
      if (mede(EncurtaMostrando(textos[i], meio, pontos[i])) <= largura) {
        menor = meio;
      } else {
        maior = meio - 1;
      }
    }
    ajustados[i] = EncurtaMostrando(textos[i], menor, pontos[i]);
  }
  // The marks are all made before any text is replaced, so each comparison sees the shortened
  // forms and not a mix of short and whole ones.
  std::vector<bool> inteiros(textos.size(), false);
  for (size_t i = 0; i < textos.size(); ++i) {
    for (size_t j = 0; j < textos.size(); ++j) {
      inteiros[i] = inteiros[i] || (i != j && ajustados[i] == ajustados[j] && textos[i] != textos[j]);
    }
  }
  for (size_t i = 0; i < textos.size(); ++i) {
    // Telling the texts apart comes before the width here: the whole text may be wider than
    // `largura`.
    if (inteiros[i]) ajustados[i] = textos[i];
  }
  return ajustados;
}

// Shortens one word only, the longest, and leaves the others as they are. If the text needs more
// than `linhas` lines even with that word at two characters, it is returned with the extra lines.
// `linhas` below 1 counts as 1, and `encurtado` may be null.
wxString AvisosJanela::Ajusta(const wxString& texto, int largura, int linhas,
                              const std::function<int(const wxString&)>& mede, bool* encurtado) {
  const size_t cabem = static_cast<size_t>(std::max(linhas, 1));
  const wxString inteiro = QuebraLinhas(texto, largura, mede);
  if (encurtado != nullptr) *encurtado = false;
  if (ContaLinhas(inteiro) <= cabem) return inteiro;
  // Plain variables, not a structured binding: C++17 lets no lambda capture one.
  const std::pair<size_t, size_t> palavra = PalavraMaisLonga(texto);
  const size_t inicio = palavra.first, tamanho = palavra.second;
  // The whole text is wrapped again for each length tried, since a shorter word can move every
  // break after it.
  const auto comPalavraDe = [&](size_t total) {
    return QuebraLinhas(texto.Left(inicio) + EncurtaNoMeio(texto.Mid(inicio, tamanho), total) +
                            texto.Mid(inicio + tamanho),
                        largura, mede);
  };
  // The longest word that still fits: the more of it kept, the more lines.
  size_t menor = 2, maior = tamanho;
  // `meio` rounds up because the lower bound moves to `meio` itself; rounded down, bounds of 8 and
  // 9 would repeat forever. With a word of 20 where at most 9 fits, it tries 11, 6, 8, 9 and 10
  // and stops at 9.
  while (menor < maior) {
    const size_t meio = (menor + maior + 1) / 2;
    if (ContaLinhas(comPalavraDe(meio)) <= cabem) {
      menor = meio;
    } else {
      maior = meio - 1;
    }
  }
  if (encurtado != nullptr) *encurtado = true;
  return comPalavraDe(menor);
}
