/*
 * Formats the progress of a transfer from figures passed in on each call; only the total and the
 * kind of output are remembered. Atualiza builds the bar or the plain line around the text of
 * Numeros, whose time left is written by Tempo.
 */
#include "Progresso.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AtualizacaoFirmware.h"

// At least 1, because Numeros and Atualiza divide by it.
Progresso::Progresso(int t, bool term) : total(std::max(t, 1)), terminal(term) {}

std::string Progresso::Tempo(double segundos) {
  // Rounded before the format is chosen, so 3599.5 s becomes 3600 and prints as "1:00:00".
  const long s = static_cast<long>(std::ceil(std::max(segundos, 0.0)));
  char texto[32];
  if (s >= 3600) {
    std::snprintf(texto, sizeof texto, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(texto, sizeof texto, "%ld:%02ld", s / 60, s % 60);
  }
  return texto;
}

std::string Progresso::Numeros(int linhas, long bytes, double segundos) const {
  char texto[96];
  const int porcento = static_cast<int>(100L * linhas / total);
  std::snprintf(texto, sizeof texto, "%d/%d linhas (%d%%)", linhas, total, porcento);
  std::string numeros = texto;
  // Rates and estimates mean nothing before the first line.
  if (linhas <= 0 || segundos <= 0) return numeros;
  std::snprintf(texto, sizeof texto, ", %.1f kB/s, faltam ", bytes / segundos / 1000);
  // Assumes the average pace so far holds: 120 of 2050 lines in 5 s leave 1930 * 5 / 120 = 80.4 s,
  // shown as "1:21".
  return numeros + texto + Tempo((total - linhas) * segundos / linhas);
}

std::string Progresso::Atualiza(int linhas, long bytes, double segundos, bool passo) const {
  if (!terminal) return passo ? "Gravando: " + Numeros(linhas, bytes, segundos) + "\n" : "";
  // More lines than the total would otherwise make the number of dashes negative, which
  // std::string would take as a huge size.
  const int cheios = std::clamp(static_cast<int>(static_cast<long>(LARGURA_BARRA) * linhas / total),
                                0, LARGURA_BARRA);
  std::string barra = "\r[" + std::string(cheios, '#') + std::string(LARGURA_BARRA - cheios, '-') +
                      "] " + Numeros(linhas, bytes, segundos);
  // Blanks over whatever a longer bar left behind.
  barra.resize(std::max<size_t>(barra.size(), LARGURA_LINHA + 1), ' ');
  return barra;
}

bool Progresso::Marco(int linhas) const {
  return linhas > 0 && (linhas % AtualizacaoFirmware::PASSO_GAUGE == 0 || linhas >= total);
}

std::string Progresso::Fim() const { return terminal ? "\n" : ""; }
