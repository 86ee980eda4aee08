// One measurement poll: the device's three SEC status records (inputs, output,
// alarms) read into numbers, and the texts, protection state and supply
// diagram the window shows for them.
//
// A SEC data reply is "^D", three digits of length, then comma-separated
// fields numbered from 1. Fields used:
//   input status ("ST2"):  3 F1, 4 V1, 7 F2, 8 V2 (tenths of Hz and of V)
//   output status ("ST3"): 4 Vs (tenths of V), 5 Is (tenths of A), 6 P (W)
//   alarm status ("ST5"):  4 A4, 7 A7 (1 = shut down by a short circuit)
// A missing, empty or non-numeric field reads as 0.
#ifndef ZQX_MEDICOES_H
#define ZQX_MEDICOES_H

#include <string>

#include <wx/string.h>

class RespostaUPS;

class Medicoes {
 public:
  // Text colour of a diagram label, by the toolkit's colour names.
  enum Cor { PRETO, AZUL, VERMELHO };

  struct Rotulo {
    wxString texto;
    Cor cor;
  };

  // The supply diagram: which input feeds the output. The output's arrow and
  // name change only when `mudaSaida` is true; otherwise they keep what the
  // previous poll drew (the output voltage matched neither input).
  struct Diagrama {
    Rotulo rede1, setaRede1;
    Rotulo rede2, setaRede2;
    bool mudaSaida;
    Rotulo setaSaida, saida;
  };

  // Texts of the measurement boxes.
  struct Textos {
    wxString tensao1, frequencia1;
    wxString tensao2, frequencia2;
    wxString corrente, potencia, potenciaAparente, fatorPotencia;
  };

  // Reads the records from their data texts: what follows "^Dnnn" in the
  // replies to "ST2", "ST3" and "ST5".
  Medicoes(const std::string& entrada, const std::string& saida, const std::string& alarme);
  // Reads the records from the poll's three replies (not owned; null or empty
  // replies read as records with no fields).
  static Medicoes DasRespostas(const RespostaUPS* entrada, const RespostaUPS* saida,
                               const RespostaUPS* alarme);

  // Field `numero` (from 1) of a record's data text; 0 when the field is
  // missing, empty or not a number. The decimal separator is always ".".
  static double Campo(const std::string& texto, int numero);

  double F1() const { return f1; }
  double V1() const { return v1; }
  double F2() const { return f2; }
  double V2() const { return v2; }
  double Vs() const { return vs; }
  double Is() const { return is; }
  double P() const { return p; }

  // Apparent power in VA from the input that feeds the output: the output
  // voltage is compared exactly (no tolerance) with V1, then V2; 0 when it
  // matches neither.
  double PotenciaAparente() const;
  // The three power figures the window shows. Under 10 W all three are 0 (no
  // load). Otherwise, when the apparent power is not above the active power,
  // the active power stands for both, with a power factor of 1 when
  // P / (Is x V2 / 100) exceeds 0.99 (input 2's voltage whichever input feeds
  // the output), else P / S; when it is above, S and P / S.
  struct Potencias {
    double ativa;     // W
    double aparente;  // VA
    double fator;     // may be infinite when the apparent power is 0
  };
  Potencias Potencia() const;

  // Which input feeds the output, by the same exact comparison of the output
  // voltage with each input's.
  enum Fonte {
    SAIDA_DESLIGADA,     // the output voltage is 0
    FONTE_REDE_1,        // it equals V1 only
    FONTE_REDE_2,        // it equals V2 only
    FONTE_AMBAS,         // both inputs read the same as the output
    FONTE_DESCONHECIDA,  // it equals neither
  };
  Fonte Alimentacao() const;

  // True when either alarm flag reads exactly 1.
  bool Curto() const;
  // "DESLIG. POR CURTO-CIRCUITO" during a short-circuit shutdown, else "---".
  wxString TextoProtecao() const;
  Textos Texto() const;
  Diagrama Desenho() const;

 private:
  void TextosPotencia(Textos& t) const;

  double f1, v1, f2, v2;
  double vs, is, p;
  double a4, a7;
};

#endif
