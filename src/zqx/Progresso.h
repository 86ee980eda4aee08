// The progress of a firmware transfer as `zqx flash` shows it: on a terminal
// one bar redrawn in place (lines taken of the total, bytes per second, time
// left); otherwise, for logs and pipes, one plain line every
// AtualizacaoFirmware::PASSO_GAUGE lines (as often as the window's gauge
// moves) and one when all are taken.
#ifndef ZQX_CLI_PROGRESSO_H
#define ZQX_CLI_PROGRESSO_H

#include <cstddef>
#include <string>

class Progresso {
 public:
  // Width of the bar, in characters.
  static constexpr int LARGURA_BARRA = 30;
  // Characters a bar always covers, so that a shorter one hides a longer.
  static constexpr size_t LARGURA_LINHA = 78;

  // A transfer of `total` lines (at least 1 is assumed), shown as a bar when
  // `terminal`.
  Progresso(int total, bool terminal);

  // The text to write now that `linhas` lines (`bytes` characters) have been
  // taken by the bootloader, `segundos` after the transfer started; `passo`
  // is true when the window's gauge moves at this line. A bar starts with a
  // carriage return, covers LARGURA_LINHA characters and has no line end; a
  // plain line ends with one. Empty when nothing is to be written: a plain
  // line between gauge steps.
  std::string Atualiza(int linhas, long bytes, double segundos, bool passo) const;
  // True when `linhas` lines taken call for a plain line (Atualiza's `passo`):
  // a multiple of AtualizacaoFirmware::PASSO_GAUGE, or all of them.
  bool Marco(int linhas) const;
  // What ends the display: the line end after a bar, nothing otherwise.
  std::string Fim() const;

  // "m:ss" for `segundos` (rounded up), or "h:mm:ss" from an hour on.
  static std::string Tempo(double segundos);

 private:
  // "120/2050 linhas (5%), 1.9 kB/s, faltam 1:23".
  std::string Numeros(int linhas, long bytes, double segundos) const;

  const int total;
  const bool terminal;
};

#endif
