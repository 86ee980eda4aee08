/*
 * Turns the scenario's settings for two inputs and one load into device readings. Amostra reads
 * both inputs once, judges each against its thresholds, picks the feeding input and derives the
 * output from those same readings. The setters store a value and raise the change count, so a
 * setting shows up in the next sample, not in one already taken.
 */
#include "RedeEletrica.h"

#include <algorithm>

namespace zqxsim {

namespace {
// Frequencies, in tenths of a hertz, the device accepts on an input.
constexpr int kMenorFrequencia = 450;
constexpr int kMaiorFrequencia = 650;
// Distance, in tenths of a volt, of a BAIXA or ALTA input from its threshold.
constexpr int kMargemLimiar = 100;

bool Classe220(int tensao) { return tensao > RedeEletrica::kLimiteClasse220; }
// Indices of the under- and over-voltage thresholds for an input set to `tensao`.
int IndiceSubtensao(int tensao) { return Classe220(tensao) ? 2 : 0; }
}  // namespace

RedeEletrica::RedeEletrica(unsigned semente) : gerador(semente) {
  // Input 0 keeps 2200, so with noise and calibration at zero the two readings differ and the
  // output voltage matches just one.
  entradas[1].tensao = 2190;
}

int RedeEletrica::Ruido(int amplitude) {
  // A distribution needs its lower bound no higher than its upper one, so a negative amplitude
  // must stop here.
  if (ruido == 0 || amplitude <= 0) return 0;
  return std::uniform_int_distribution<int>(-amplitude, amplitude)(gerador);
}

int RedeEletrica::LeTensao(int entrada, const EstadoDispositivo::ValoresLimiares& limiares) {
  const Entrada& e = entradas[entrada];
  // The class follows the set voltage, not the reading: an input set to 2200 keeps the 220 V
  // thresholds even while BAIXA.
  const int sub = IndiceSubtensao(e.tensao);
  int bruta = 0;
  switch (e.estado) {
    case EstadoEntrada::LIGADA: bruta = e.tensao; break;
    case EstadoEntrada::DESLIGADA: return 0;
    case EstadoEntrada::BAIXA: bruta = limiares[sub] * 10 - kMargemLimiar; break;
    case EstadoEntrada::ALTA: bruta = limiares[sub + 1] * 10 + kMargemLimiar; break;
  }
  // Leaving before calibration and noise are added keeps a dead input at exactly 0.
  if (bruta <= 0) return 0;
  return std::max(0, bruta + e.calibracao + Ruido(ruido));
}

int RedeEletrica::LeFrequencia(int entrada) {
  const Entrada& e = entradas[entrada];
  if (e.estado == EstadoEntrada::DESLIGADA || e.frequencia <= 0) return 0;
  return e.frequencia + Ruido(1);
}

RedeEletrica::Medidas RedeEletrica::Amostra(const EstadoDispositivo::ValoresLimiares& limiares,
                                            int preferida) {
  Medidas m;
  for (int i = 0; i < 2; ++i) {
    m.tensao[i] = LeTensao(i, limiares);
    m.frequencia[i] = LeFrequencia(i);
    const int sub = IndiceSubtensao(entradas[i].tensao);
    m.saudavel[i] = m.tensao[i] >= limiares[sub] * 10 && m.tensao[i] <= limiares[sub + 1] * 10 &&
                    m.frequencia[i] >= kMenorFrequencia && m.frequencia[i] <= kMaiorFrequencia;
  }
  const int outra = preferida == 1 ? 2 : 1;
  m.curto = curto;
  // A short leaves alimentadora at 0, which skips the block below and keeps the output at zero.
  if (!curto) m.alimentadora = m.saudavel[preferida - 1] ? preferida : m.saudavel[outra - 1] ? outra : 0;
  if (m.alimentadora != 0) {
    m.vs = m.tensao[m.alimentadora - 1];
    m.fs = m.frequencia[m.alimentadora - 1];
    m.p = std::max(0, cargaW + Ruido(cargaW / 100));
    // Adding half the divisor rounds to nearest: 500 VA at 2200 gives 51100 / 2200 = 23, or 2.3 A.
    m.is = (cargaVA * 100 + m.vs / 2) / m.vs;
  }
  m.sobrecarga = m.p > kPotenciaNominal;
  // Load heat is capped at twice the rating: 500 W gives 33 degrees, 6000 W or more gives 70.
  m.temperatura = 30 + 20 * std::min(m.p, 2 * kPotenciaNominal) / kPotenciaNominal;
  return m;
}

void RedeEletrica::DefineEstado(int entrada, EstadoEntrada estado) {
  entradas[entrada].estado = estado;
  ++alteracoes;
}

void RedeEletrica::DefineTensao(int entrada, int decimos) {
  entradas[entrada].tensao = decimos;
  entradas[entrada].estado = EstadoEntrada::LIGADA;
  ++alteracoes;
}

void RedeEletrica::DefineFrequencia(int entrada, int decimos) {
  entradas[entrada].frequencia = decimos;
  ++alteracoes;
}

void RedeEletrica::DefineCarga(int watts, int voltAmperes) {
  cargaW = watts;
  cargaVA = voltAmperes;
  ++alteracoes;
}

void RedeEletrica::DefineCurto(bool c) {
  curto = c;
  ++alteracoes;
}

void RedeEletrica::DefineRuido(int decimos) {
  ruido = decimos;
  ++alteracoes;
}

void RedeEletrica::DefineCalibracao(int entrada, int decimos) {
  entradas[entrada].calibracao = decimos;
  ++alteracoes;
}

// Measured from the set voltage, so it replaces the old calibration instead of adding to it: 2250
// wanted at 2200 gives 50.
int RedeEletrica::CalibracaoPara(int entrada, int decimos) const {
  return decimos == 0 ? 0 : decimos - entradas[entrada].tensao;
}

}  // namespace zqxsim
