// The summary of a firmware package that `zqx pacote info` prints (and
// `pacote criar` after building one): what the root says (model, hardware and
// firmware versions, lines) and what its lines hold as Motorola S-records
// (records of each type, the address range of the data, whether the end
// record S7 is there and where, and the lines that are no valid record).
#ifndef ZQX_CLI_RESUMOPACOTE_H
#define ZQX_CLI_RESUMOPACOTE_H

#include <cstdint>
#include <string>

#include <wx/string.h>

#include "Bootloader.h"
#include "ProvaPacote.h"

class ResumoPacote {
 public:
  // Reads every line `pacote` holds, once (whatever its "Linhas" says); its
  // read cursor is back at the first line afterwards.
  explicit ResumoPacote(Bootloader& pacote);

  int Modelo() const { return modelo; }
  int Hardware() const { return hardware; }
  int Firmware() const { return firmware; }
  // The line elements the package holds, and what its "Linhas" says.
  int Linhas() const { return linhas; }
  int LinhasDeclaradas() const { return declaradas; }
  // Records of type `tipo` ('0' to '9') up to the end record; 0 for any
  // other character.
  int Registros(char tipo) const;
  // The line (from 1) of the first S7 record, where the update stops; 0 when
  // there is none and the package cannot be sent.
  int LinhaFim() const { return fim.linhaFinal; }
  // The line of the first data record after it (never sent, so the update
  // refuses the package); 0 for none.
  int DadosDepoisDoFim() const { return fim.dadosDepois; }
  // Non-empty lines that are no valid S-record (not "S" and a type, odd or
  // non-hex digits, a count that disagrees with the length, a wrong
  // checksum, the reserved type S4) up to the end record, and the first of
  // them (0 for none).
  int Invalidas() const { return invalidas; }
  int PrimeiraInvalida() const { return primeiraInvalida; }
  // True when a data record (S1, S2, S3) was read; then the lowest and the
  // highest address they write.
  bool TemDados() const { return menor <= maior; }
  uint32_t Menor() const { return menor; }
  uint32_t Maior() const { return maior; }

  // ProvaPacote::Prova's verdict on the package: whether the update would
  // send it, and else its first fault.
  const ProvaPacote::Resultado& Prova() const { return prova; }

  // One "LABEL: value" line per item, in UTF-8, each ending in '\n'.
  std::string Texto() const;

 private:
  void Adiciona(const wxString& linha, int numero);
  // Reads an S-record into its type and the addresses it covers (for a data
  // record, those it writes). False when the line is no valid record
  // (SRecord::VerificaLinha).
  bool LeRegistro(const wxString& linha, char* tipo, uint32_t* inicio, uint32_t* fim) const;

  const int modelo, hardware, firmware, declaradas;
  const Bootloader::Fim fim;
  const int linhas;
  const ProvaPacote::Resultado prova;
  int registros[10] = {};
  int invalidas = 0;
  int primeiraInvalida = 0;
  uint32_t menor = UINT32_MAX;
  uint32_t maior = 0;
};

#endif
