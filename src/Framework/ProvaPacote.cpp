/*
 * Decides whether a list of S-record lines can be sent whole, and words the refusal when it
 * cannot. Prova checks the stored line count, then hands the lines to Linhas, which walks them
 * once and returns at the first fault, carrying along the end record's line, the number of data
 * records and the address ranges written so far. The message functions work from the returned
 * Resultado alone. The meaning of outra, detalhe and texto depends on falha, so a change to what
 * Linhas stores must be matched in Motivo.
 */
#include "ProvaPacote.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <utility>

#include "Bootloader.h"
#include "LinhasImagem.h"
#include "SRecord.h"

namespace {

using R = ProvaPacote::Resultado;
using F = ProvaPacote::Falha;

wxString Utf8(const char* texto) { return wxString::FromUTF8(texto); }

bool EhDados(char tipo) { return tipo >= '1' && tipo <= '3'; }
bool EhFim(char tipo) { return tipo >= '7' && tipo <= '9'; }

// Starts from a fresh Resultado, so a failure reports registros, linhaFim and tipoFim as 0 even
// when Linhas had already set them.
R Falhou(F falha, int linha, const wxString& texto, int outra = 0, int detalhe = 0) {
  R r;
  r.falha = falha;
  r.linha = linha;
  r.texto = texto;
  r.outra = outra;
  r.detalhe = detalhe;
  return r;
}

// The addresses the data records of one list write: each record's first
// address, with its end (one past its last byte) and its line.
class Escritos {
 public:
  // The line of an earlier record that writes one of the `n` addresses from
  // `inicio`; 0 when none does.
  int Sobreposta(uint64_t inicio, uint64_t n) const {
    // A record without data writes nothing, so it overlaps nothing even when its address lies
    // inside an earlier range.
    if (n == 0) return 0;
    // The stored ranges never overlap one another, because Linhas adds one only after this returns
    // 0, so the two neighbours of inicio are enough. With 0x100 to 0x10F stored, 8 bytes at 0x10C
    // meet the range before them (its end, 0x110, is above 0x10C), while 8 bytes at 0xF8 stop just
    // short of the range after them.
    auto depois = faixas.upper_bound(inicio);
    if (depois != faixas.end() && depois->first < inicio + n) return depois->second.second;
    if (depois == faixas.begin()) return 0;
    const auto antes = std::prev(depois);
    return antes->second.first > inicio ? antes->second.second : 0;
  }
  void Adiciona(uint64_t inicio, uint64_t n, int linha) {
    if (n > 0) faixas.emplace(inicio, std::make_pair(inicio + n, linha));
  }

 private:
  // The end needs more than 32 bits: a range that reaches the top of the S3 address space ends at
  // 0x100000000.
  std::map<uint64_t, std::pair<uint64_t, int>> faixas;
};

// The first data record from line `de` (counted from 1) on, or 0.
int DadosAPartirDe(const std::vector<wxString>& linhas, int de) {
  for (int n = de; n <= static_cast<int>(linhas.size()); ++n) {
    const wxString& linha = linhas[n - 1];
    // Only the first two characters are looked at, so a damaged data record still counts as data.
    if (linha.length() >= 2 && linha[0] == 'S' && EhDados(static_cast<char>(linha[1].GetValue())))
      return n;
  }
  return 0;
}

}  // namespace

ProvaPacote::Resultado ProvaPacote::Prova(const Bootloader& pacote) {
  if (!pacote.Carregado()) return Falhou(F::SEM_FIM, 0, wxString());
  const std::vector<wxString> linhas = pacote.Conteudos();
  // The count as the writer writes it: plain decimal, nothing around it.
  const wxString contagem = wxString::Format("%d", static_cast<int>(linhas.size()));
  // Compared as text, so "012" is refused for 12 lines.
  if (pacote.TextoLinhas() != contagem) {
    return Falhou(F::CONTAGEM, 0, pacote.TextoLinhas(), static_cast<int>(linhas.size()));
  }
  return Linhas(linhas, Fim::S7);
}

ProvaPacote::Resultado ProvaPacote::Linhas(const std::vector<wxString>& linhas, Fim fim) {
  R r;
  Escritos escritos;
  int dadosAntes = 0;
  uint64_t bytesDados = 0;
  for (int n = 1; n <= static_cast<int>(linhas.size()); ++n) {
    const wxString& linha = linhas[n - 1];
    // Never sent: the update skips them.
    if (linha.empty()) continue;
    // Tested before length and format, so whatever follows the end record is reported as
    // DEPOIS_DO_FIM, even when it is no S-record.
    if (r.linhaFim != 0) {
      // Data lost past the end says most; any other line is named as it comes.
      const int dados = DadosAPartirDe(linhas, n);
      const int culpada = dados != 0 ? dados : n;
      return Falhou(F::DEPOIS_DO_FIM, culpada, linhas[culpada - 1], r.linhaFim);
    }
    if (linha.length() > static_cast<size_t>(Bootloader::TAMANHO_LINHA))
      return Falhou(F::LONGA, n, linha, 0, static_cast<int>(linha.length()));
    SRecord::Campos c;
    const int lido = SRecord::Le(linha, &c);
    if (lido != SRecord::SREC_OK) return Falhou(F::REGISTRO, n, linha, 0, lido);
    const uint64_t tamanho = c.dados.size();
    // registros counts the records accepted so far, so empty lines may precede the S0, and a
    // second S0 is refused.
    if (c.tipo == '0' && (r.registros != 0 || c.endereco != 0)) return Falhou(F::CABECALHO, n, linha);
    if (EhDados(c.tipo)) {
      // One past the last address, in 64 bits so that the S3 limit and the sum below cannot wrap.
      // For S1 it is 0x10000: 16 bytes at 0xFFF0 just fit, 17 do not.
      const uint64_t limite = uint64_t{1} << (8 * SRecord::BytesEndereco(c.tipo));
      if (c.endereco + tamanho > limite) return Falhou(F::ENDERECO, n, linha);
      const int outra = escritos.Sobreposta(c.endereco, tamanho);
      if (outra != 0) return Falhou(F::SOBREPOSICAO, n, linha, outra);
      escritos.Adiciona(c.endereco, tamanho, n);
      // A data record with no bytes counts here too, since the S5 and S6 check is about records,
      // not bytes.
      ++dadosAntes;
      bytesDados += tamanho;
    }
    // A count record carries its number in the address field: S5030002FA passes only after exactly
    // two data records.
    if ((c.tipo == '5' || c.tipo == '6') &&
        (tamanho != 0 || c.endereco != static_cast<uint32_t>(dadosAntes))) {
      return Falhou(F::CONTADOR, n, linha, dadosAntes, static_cast<int>(c.endereco));
    }
    if (EhFim(c.tipo)) {
      if (fim == Fim::S7 && c.tipo != '7') return Falhou(F::FIM_REINICIA, n, linha);
      if (tamanho != 0) return Falhou(F::FIM_COM_DADOS, n, linha);
      // The loop goes on after the end record, because only the remaining lines can show that
      // something follows it.
      r.linhaFim = n;
      r.tipoFim = c.tipo;
    }
    ++r.registros;
  }
  // Tested before the data total, so an empty list is reported as SEM_FIM.
  if (r.linhaFim == 0) return Falhou(F::SEM_FIM, 0, wxString());
  if (bytesDados == 0) return Falhou(F::SEM_DADOS, 0, wxString());
  return r;
}

// Each text lacks a subject and a full stop, which the callers supply around it.
wxString ProvaPacote::Motivo(const Resultado& r) {
  switch (r.falha) {
    case F::NENHUMA: break;
    case F::CONTAGEM:
      return wxString::Format(Utf8("diz ter \"%s\" linhas (Linhas) e tem %d: uma linha foi "
                                   "apagada ou acrescentada"),
                              r.texto, r.outra);
    case F::LONGA:
      return wxString::Format(Utf8("tem %d caracteres; o máximo é %d"), r.detalhe,
                              Bootloader::TAMANHO_LINHA);
    case F::REGISTRO: return Utf8("não é um S-record: ") + SRecord::Motivo(r.detalhe);
    case F::ENDERECO: return Utf8("leva dados além do último endereço que o seu tipo de registro alcança");
    case F::SOBREPOSICAO:
      return wxString::Format(Utf8("escreve endereços que a linha %d já escreve"), r.outra);
    case F::CABECALHO:
      return Utf8("é um cabeçalho S0 fora do lugar: ele só vale como primeiro registro, no "
                  "endereço 0000");
    // The record's own claim (detalhe) is printed first and the number found (outra) second.
    case F::CONTADOR:
      return wxString::Format(Utf8("é um registro de contagem (S5, S6) que não confere: diz "
                                   "%d registros de dados, sem dados próprios, e antes dele há %d"),
                              r.detalhe, r.outra);
    case F::FIM_REINICIA:
      return Utf8("é um registro S8 ou S9, que reinicia o dispositivo onde está; o registro "
                  "final da gravação é o S7");
    case F::FIM_COM_DADOS: return Utf8("é um registro final com dados, que nunca seriam gravados");
    case F::DEPOIS_DO_FIM:
      return wxString::Format(Utf8("vem depois do registro final da linha %d, e a gravação "
                                   "para nele"),
                              r.outra);
    case F::SEM_FIM: return Utf8("não tem o registro final S7");
    case F::SEM_DADOS:
      return Utf8("não tem nenhum byte de dados: a gravação só apagaria a memória do dispositivo");
  }
  return wxString();
}

wxString ProvaPacote::RecusaPacote(const Resultado& r, const wxString& caminho) {
  // The sentences a technician already knows for the two oldest refusals.
  if (r.falha == F::SEM_FIM) {
    return wxString::Format(Utf8("O pacote de firmware %s não tem a linha final (S7)."), caminho);
  }
  // Linhas puts the first data line after the end into texto when there is one, so checking this
  // single line tells whether data would be lost. Other trailing lines get the general wording
  // below.
  if (r.falha == F::DEPOIS_DO_FIM && DadosAPartirDe({r.texto}, 1) != 0) {
    return wxString::Format(
        Utf8("O pacote de firmware %s tem dados na linha %d, depois da linha final (S7) %d: a "
             "gravação pararia na linha %d e o dispositivo ficaria com parte da imagem."),
        caminho, r.linha, r.outra, r.outra);
  }
  if (r.linha == 0) {
    return wxString::Format(Utf8("O pacote de firmware %s %s."), caminho, Motivo(r));
  }
  return LinhasImagem::ComTrecho(
      wxString::Format(Utf8("O pacote de firmware %s não pode ser gravado: a linha %d %s."),
                       caminho, r.linha, Motivo(r)),
      r.texto);
}

wxString ProvaPacote::RecusaImagem(const Resultado& r) {
  // Goes straight to SRecord::Motivo, without the lead-in that Motivo adds, because the format
  // name is passed separately.
  if (r.falha == F::REGISTRO) {
    return LinhasImagem::Mensagem(r.linha, "S-record", SRecord::Motivo(r.detalhe), r.texto);
  }
  if (r.linha == 0) return LinhasImagem::Mensagem(0, wxString(), Motivo(r), wxString());
  return LinhasImagem::ComTrecho(
      wxString::Format(Utf8("Linha %d da imagem %s."), r.linha, Motivo(r)), r.texto);
}
