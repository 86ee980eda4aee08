// The live electrical side of the device: its two mains inputs, the transfer
// switch that picks which one feeds the output, the load on the output and the
// short-circuit protection. Measurements come out as one sample at a time, so
// the output voltage of a sample is exactly the reading of the input feeding it
// in the same sample (the monitor compares them for equality to tell which
// input feeds the output).
#ifndef ZQX_SIM_REDEELETRICA_H
#define ZQX_SIM_REDEELETRICA_H

#include <array>
#include <cstdint>
#include <random>

#include "EstadoDispositivo.h"

namespace zqxsim {

class RedeEletrica {
 public:
  enum class EstadoEntrada {
    LIGADA,     // at its set voltage and frequency
    DESLIGADA,  // 0 V, 0 Hz
    BAIXA,      // 10 V below the under-voltage threshold of its class
    ALTA        // 10 V above the over-voltage threshold of its class
  };

  // Power the output is rated for, in watts; more is reported as overload.
  static constexpr int kPotenciaNominal = 3000;
  // Inputs set above this many tenths of a volt are 220 V networks (judged by
  // the 220 V thresholds), others 120 V networks.
  static constexpr int kLimiteClasse220 = 1700;

  struct Medidas {
    // Per input (index 0 is "REDE 1"): tenths of a volt and of a hertz as the
    // device reads them (calibration included), and whether it is within its
    // thresholds.
    std::array<int, 2> tensao{};
    std::array<int, 2> frequencia{};
    std::array<bool, 2> saudavel{};
    // The input that feeds the output: 1 or 2, or 0 when the output is off.
    int alimentadora = 0;
    // Output: tenths of a volt (exactly tensao[alimentadora - 1], or 0), tenths
    // of a hertz, tenths of an ampere, watts.
    int vs = 0;
    int fs = 0;
    int is = 0;
    int p = 0;
    bool curto = false;
    bool sobrecarga = false;
    // Heat-sink temperature, degrees Celsius.
    int temperatura = 0;
  };

  // `semente` seeds the measurement noise, so a run can be repeated.
  explicit RedeEletrica(unsigned semente);

  // Takes a new sample. `limiares` are the device's thresholds in volts
  // (record order: the first four are the under- and over-voltage at 120 V,
  // then at 220 V); `preferida` is the preferred input, 1 or 2, which feeds
  // the output while it is healthy.
  Medidas Amostra(const EstadoDispositivo::ValoresLimiares& limiares, int preferida);

  // Scenario controls; `entrada` is 0 for "REDE 1" and 1 for "REDE 2".
  void DefineEstado(int entrada, EstadoEntrada estado);
  // Tenths of a volt / of a hertz the input has while LIGADA; also switches it
  // to LIGADA.
  void DefineTensao(int entrada, int decimos);
  void DefineFrequencia(int entrada, int decimos);
  // Active power in watts and apparent power in volt-amperes drawn by the load.
  void DefineCarga(int watts, int voltAmperes);
  void DefineCurto(bool curto);
  // Largest deviation, in tenths of a volt, of the noise on each voltage
  // reading (0: exact readings, also for frequency and power).
  void DefineRuido(int decimos);
  // Tenths of a volt added to the input's reading (the calibration in use).
  void DefineCalibracao(int entrada, int decimos);
  // The calibration that makes the input read `decimos` at its set voltage; 0
  // when `decimos` is 0 (a calibration reset).
  int CalibracaoPara(int entrada, int decimos) const;

  // Counts every change made through the controls above, so a holder of a
  // sample can tell that it no longer describes the device.
  unsigned Alteracoes() const { return alteracoes; }

 private:
  struct Entrada {
    int tensao = 2200;
    int frequencia = 600;
    EstadoEntrada estado = EstadoEntrada::LIGADA;
    int calibracao = 0;
  };

  // The input's reading in this sample, and its frequency.
  int LeTensao(int entrada, const EstadoDispositivo::ValoresLimiares& limiares);
  int LeFrequencia(int entrada);
  // A random deviation from -amplitude to +amplitude (0 without noise).
  int Ruido(int amplitude);

  std::array<Entrada, 2> entradas;
  int cargaW = 500;
  int cargaVA = 550;
  bool curto = false;
  int ruido = 3;
  unsigned alteracoes = 0;
  std::mt19937 gerador;
};

}  // namespace zqxsim

#endif
