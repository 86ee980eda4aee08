/*
 * Condenses a firmware package into counts and an address range, then renders them as labelled
 * text. Construction does all the reading: header values, end-record position and verdict come
 * first, then one pass feeds each line to the tally. That pass depends on the end position already
 * being known, because lines beyond it are left out. The text is built later from the stored
 * totals alone.
 */
#include "ResumoPacote.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Bootloader.h"
#include "SRecord.h"

namespace {

bool EhDados(char tipo) { return tipo >= '1' && tipo <= '3'; }

std::string Linha(const char* rotulo, const std::string& valor) {
  return std::string(rotulo) + ": " + valor + "\n";
}

std::string Endereco(uint32_t endereco) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "0x%08X", static_cast<unsigned>(endereco));
  return texto;
}

}  // namespace

ResumoPacote::ResumoPacote(Bootloader& pacote)
    : modelo(pacote.getModelo()),
      hardware(pacote.getHardware()),
      firmware(pacote.getFirmware()),
      declaradas(pacote.getLinhas()),
      fim(pacote.ProcuraFim()),
      linhas(pacote.QuantasLinhas()),
      prova(ProvaPacote::Prova(pacote)) {
  pacote.Reset();
  for (int i = 1; i <= linhas; ++i) Adiciona(pacote.getLine(), i);
  pacote.Reset();
}

// The range check also keeps the index within the ten counters.
int ResumoPacote::Registros(char tipo) const {
  return tipo >= '0' && tipo <= '9' ? registros[tipo - '0'] : 0;
}

// Empty lines are skipped but still use up a number, so reported positions match the package. The
// end record itself is counted, since only higher numbers are dropped.
void ResumoPacote::Adiciona(const wxString& texto, int numero) {
  // Past the end record nothing is sent.
  if (texto.empty() || (fim.linhaFinal != 0 && numero > fim.linhaFinal)) return;
  char tipo = 0;
  uint32_t inicio = 0, final = 0;
  if (!LeRegistro(texto, &tipo, &inicio, &final)) {
    if (++invalidas == 1) primeiraInvalida = numero;
    return;
  }
  ++registros[tipo - '0'];
  // Other types also carry an address field, which must not widen the data range.
  if (EhDados(tipo)) {
    menor = std::min(menor, inicio);
    maior = std::max(maior, final);
  }
}

bool ResumoPacote::LeRegistro(const wxString& linha, char* tipo, uint32_t* inicio,
                              uint32_t* fim) const {
  SRecord::Campos campos;
  if (SRecord::Le(linha, &campos) != SRecord::SREC_OK) return false;
  *tipo = campos.tipo;
  *inicio = campos.endereco;
  // The end is inclusive: 16 bytes at 0x1000 give 0x100F. With no data bytes it equals the start,
  // avoiding an unsigned 0 - 1.
  const size_t dados = campos.dados.size();
  *fim = *inicio + static_cast<uint32_t>(dados > 0 ? dados - 1 : 0);
  return true;
}

std::string ResumoPacote::Texto() const {
  std::string texto = Linha("MODELO", std::to_string(modelo));
  texto += Linha("HARDWARE", std::to_string(hardware));
  texto += Linha("FIRMWARE", std::to_string(firmware));
  // A mismatch shows both counts, as in "120 (o pacote diz 118)".
  texto += Linha("LINHAS", linhas == declaradas ? std::to_string(linhas)
                                               : std::to_string(linhas) + " (o pacote diz " +
                                                     std::to_string(declaradas) + ")");
  std::string tipos;
  for (char t = '0'; t <= '9'; ++t) {
    if (Registros(t) == 0) continue;
    if (!tipos.empty()) tipos += ", ";
    tipos += std::string("S") + t + " " + std::to_string(Registros(t));
  }
  texto += Linha("S-RECORDS", tipos.empty() ? "nenhum" : tipos);
  texto +=
      Linha("ENDEREÇOS", TemDados() ? Endereco(menor) + " a " + Endereco(maior) : "nenhum dado");
  texto += Linha("TERMINA COM S7", fim.linhaFinal != 0
                                       ? "sim (linha " + std::to_string(fim.linhaFinal) + ")"
                                       : "não: o pacote não pode ser gravado");
  // Data found there is in neither the record counts nor the address range above.
  if (fim.dadosDepois != 0) {
    texto += Linha("DADOS DEPOIS DO S7", "linha " + std::to_string(fim.dadosDepois) +
                                             ": o pacote não pode ser gravado");
  }
  if (invalidas > 0) {
    texto += Linha("LINHAS INVÁLIDAS", std::to_string(invalidas) + " (a primeira é a linha " +
                                           std::to_string(primeiraInvalida) + ")");
  }
  return texto;
}
