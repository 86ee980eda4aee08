// The measurement poll's records read into numbers and shown as texts, the
// power figures, the protection state and the supply diagram.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "Medicoes.h"
#include "ProtocoloUPS.h"
#include "RespostaUPS.h"

namespace {

// Record texts in the device's field order.
// Input status: 1, healthy 1, F1, V1, 2, healthy 2, F2, V2.
std::string Entrada(int f1, int v1, int f2, int v2) {
  // Voltages and frequencies are integers in tenths: 2201 is shown as 220.1 V and 599 as 59.9 Hz.
  // Both healthy fields stay at 1, so no case here varies them.
  return "1,1," + std::to_string(f1) + "," + std::to_string(v1) + ",2,1," + std::to_string(f2) +
         "," + std::to_string(v2);
}
// Output status: on, feeding input, frequency, Vs, Is, P, load %.
std::string Saida(int vs, int is, int p) {
  // Vs and Is are in tenths (25 is 2.5 A), while P is in whole watts. Frequency and load are
  // fixed, so the load does not follow the P given.
  return "1,1,600," + std::to_string(vs) + "," + std::to_string(is) + "," + std::to_string(p) + ",16";
}
// Alarm status: fault 1, fault 2, overload, A4, overheat, temperature, A7, 0.
std::string Alarme(int a4, int a7) {
  // Only fields 4 and 7 vary, the two that the protection state is read from.
  return "0,0,0," + std::to_string(a4) + ",0,35," + std::to_string(a7) + ",0";
}

// Gives the bytes to compare with the accented literals below, such as "Tensão".
std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

// ---------------------------------------------------------------- fields

TEST(Medicoes, CamposSeparadosPorVirgula) {
  // Fields count from 1, and an empty one keeps its place: in "1,,3" field 2 reads 0 and field 3
  // reads 3. Number 0, a number past the last field and a field that is no number all read 0, and
  // the "x" in "x,5" does not spoil field 2.
  const struct {
    const char* texto;
    int numero;
    double valor;
  } casos[] = {
      {"1,2,3", 1, 1},        {"1,2,3", 3, 3},     {"1,,3", 2, 0},  {"1,,3", 3, 3},
      {"1,2", 5, 0},          {"", 1, 0},          {"x,5", 1, 0},   {"x,5", 2, 5},
      {"1,220.5,3", 2, 220.5}, {"1,2,3", 0, 0},    {",", 2, 0},     {"9", 1, 9},
  };
  for (const auto& c : casos) {
    EXPECT_DOUBLE_EQ(Medicoes::Campo(c.texto, c.numero), c.valor)
        << "field " << c.numero << " of \"" << c.texto << "\"";
  }
}

TEST(Medicoes, LeOsCamposDeCadaRegistro) {
  // The four input values differ from one another, so reading a neighbouring field or swapping the
  // inputs would show.
  const Medicoes m("1,1,601,2202,2,1,599,1271", "1,2,600,1271,33,410,13", "0,0,0,0,0,35,0,0");
  EXPECT_EQ(m.F1(), 601);
  EXPECT_EQ(m.V1(), 2202);
  EXPECT_EQ(m.F2(), 599);
  EXPECT_EQ(m.V2(), 1271);
  EXPECT_EQ(m.Vs(), 1271);
  EXPECT_EQ(m.Is(), 33);
  EXPECT_EQ(m.P(), 410);
  EXPECT_FALSE(m.Curto());
}

TEST(Medicoes, LeAsRespostasDepoisDoCabecalhoSEC) {
  // Builds a reply as it arrives: "^D", the data length in three digits, then the data. Alarme(1,
  // 0) is 16 characters long, so its frame starts with "^D016". The caller owns the reply
  // returned.
  auto resposta = [](const std::string& dados) {
    char cabecalho[8];
    std::snprintf(cabecalho, sizeof cabecalho, "^D%03zu", dados.size());
    const std::string quadro = cabecalho + dados;
    return new RespostaUPS(EST_SECDATA_OK, reinterpret_cast<const unsigned char*>(quadro.data()),
                           static_cast<int>(quadro.size()));
  };
  RespostaUPS* entrada = resposta(Entrada(600, 2201, 0, 0));
  RespostaUPS* saida = resposta(Saida(2201, 25, 500));
  RespostaUPS* alarme = resposta(Alarme(1, 0));
  // Three replies of the same type, told apart by position alone: input, output, alarm.
  const Medicoes m = Medicoes::DasRespostas(entrada, saida, alarme);
  EXPECT_EQ(m.F1(), 600);
  EXPECT_EQ(m.V1(), 2201);
  EXPECT_EQ(m.Vs(), 2201);
  EXPECT_EQ(m.Is(), 25);
  EXPECT_EQ(m.P(), 500);
  EXPECT_TRUE(m.Curto());
  // Deleted only after the last check on m, so the replies outlive each read of it.
  delete entrada;
  delete saida;
  delete alarme;

  // A poll whose replies carry no data reads as all zeros.
  const Medicoes vazia = Medicoes::DasRespostas(nullptr, nullptr, nullptr);
  // The three replies are null pointers here, not empty frames.
  EXPECT_EQ(vazia.V1(), 0);
  EXPECT_EQ(vazia.Vs(), 0);
  EXPECT_EQ(vazia.P(), 0);
}

// ---------------------------------------------------------------- texts

struct CasoTextos {
  // A name, the two record texts that vary, then the eight texts expected, compared whole: prefix,
  // unit and number of decimals all count.
  const char* nome;
  std::string entrada, saida;
  const char* tensao1;
  const char* frequencia1;
  const char* tensao2;
  const char* frequencia2;
  const char* corrente;
  const char* potencia;
  const char* potenciaAparente;
  const char* fatorPotencia;
};

// Apparent power is volts times amps of the feeding input, and both factors are in tenths, hence
// the division by 100: 2201 * 25 / 100 = 550.25 VA. With P = 500 the power factor is 500 / 550.25,
// shown with six significant digits as 0.908678. Below 10 W all three power texts drop to 0 while
// the current is still shown; at exactly 10 W they are calculated again, 10 / 550.25 = 0.0181736.
TEST(Medicoes, Textos) {
  const CasoTextos casos[] = {
      {"input 1 feeds, S > P", Entrada(600, 2201, 0, 0), Saida(2201, 25, 500),
       "Tensão: 220.1 V", "Freq: 60 Hz", "Tensão: 0 V", "Freq: 0 Hz", "Corrente: 2.5 A",
       "Potência: 500 W", "Pot: 550.25 VA", "FP: 0.908678"},
      // S <= P shows P as the apparent power; with V2 = 0 the quotient is
      // infinite, so the power factor is 1.
      {"S <= P, V2 = 0", Entrada(600, 2201, 0, 0), Saida(2201, 25, 600),
       "Tensão: 220.1 V", "Freq: 60 Hz", "Tensão: 0 V", "Freq: 0 Hz", "Corrente: 2.5 A",
       "Potência: 600 W", "Pot: 600 VA", "FP: 1"},
      // S <= P, and P / (Is * V2 / 100) = 560 / 575 is not above 0.99: the
      // power factor is P / S = 560 / 550, above 1.
      {"S <= P, quotient by V2 at most 0.99", Entrada(600, 2200, 600, 2300), Saida(2200, 25, 560),
       "Tensão: 220 V", "Freq: 60 Hz", "Tensão: 230 V", "Freq: 60 Hz", "Corrente: 2.5 A",
       "Potência: 560 W", "Pot: 560 VA", "FP: 1.01818"},
      // Vs matches no input: S = 0 <= P and P / S is infinite.
      {"Vs equal to neither input", Entrada(600, 2200, 600, 2300), Saida(1000, 25, 500),
       "Tensão: 220 V", "Freq: 60 Hz", "Tensão: 230 V", "Freq: 60 Hz", "Corrente: 2.5 A",
       "Potência: 500 W", "Pot: 500 VA", "FP: inf"},
      {"P below 10 W", Entrada(600, 2201, 0, 0), Saida(2201, 25, 9),
       "Tensão: 220.1 V", "Freq: 60 Hz", "Tensão: 0 V", "Freq: 0 Hz", "Corrente: 2.5 A",
       "Potência: 0 W", "Pot: 0 VA", "FP: 0"},
      {"P of exactly 10 W", Entrada(600, 2201, 0, 0), Saida(2201, 25, 10),
       "Tensão: 220.1 V", "Freq: 60 Hz", "Tensão: 0 V", "Freq: 0 Hz", "Corrente: 2.5 A",
       "Potência: 10 W", "Pot: 550.25 VA", "FP: 0.0181736"},
      {"input 2 feeds", Entrada(0, 0, 599, 1273), Saida(1273, 40, 400),
       "Tensão: 0 V", "Freq: 0 Hz", "Tensão: 127.3 V", "Freq: 59.9 Hz", "Corrente: 4 A",
       "Potência: 400 W", "Pot: 509.2 VA", "FP: 0.785546"},
      {"output off", Entrada(0, 0, 0, 0), Saida(0, 0, 0),
       "Tensão: 0 V", "Freq: 0 Hz", "Tensão: 0 V", "Freq: 0 Hz", "Corrente: 0 A",
       "Potência: 0 W", "Pot: 0 VA", "FP: 0"},
  };
  for (const CasoTextos& c : casos) {
    // The alarm record is quiet in each case, so the texts depend on the input and output records
    // alone.
    const Medicoes::Textos t = Medicoes(c.entrada, c.saida, Alarme(0, 0)).Texto();
    EXPECT_EQ(Utf8(t.tensao1), c.tensao1) << c.nome;
    EXPECT_EQ(Utf8(t.frequencia1), c.frequencia1) << c.nome;
    EXPECT_EQ(Utf8(t.tensao2), c.tensao2) << c.nome;
    EXPECT_EQ(Utf8(t.frequencia2), c.frequencia2) << c.nome;
    EXPECT_EQ(Utf8(t.corrente), c.corrente) << c.nome;
    EXPECT_EQ(Utf8(t.potencia), c.potencia) << c.nome;
    EXPECT_EQ(Utf8(t.potenciaAparente), c.potenciaAparente) << c.nome;
    EXPECT_EQ(Utf8(t.fatorPotencia), c.fatorPotencia) << c.nome;
  }
}

// The feeding input is found by exact equality of the integer readings: with Vs = 2200, inputs at
// 2201 and 2202 both miss and S is 0. Input 2 gives 1273 * 40 / 100 = 509.2 VA.
TEST(Medicoes, PotenciaAparenteComparaTensoesSemTolerancia) {
  const struct {
    int v1, v2, vs, is;
    double s;
  } casos[] = {
      {2201, 0, 2201, 25, 550.25},     // input 1
      {0, 1273, 1273, 40, 509.2},      // input 2
      {2200, 2200, 2200, 10, 220},     // both: input 1 is taken
      {2201, 2202, 2200, 25, 0},       // neither, even one tenth off
      {2201, 0, 0, 25, 0},             // output off, input 2 at 0 V: Vs = V2 = 0
  };
  for (const auto& c : casos) {
    // Frequencies and P stay constant because only the voltages and the current enter into S.
    const Medicoes m(Entrada(600, c.v1, 600, c.v2), Saida(c.vs, c.is, 500), Alarme(0, 0));
    EXPECT_DOUBLE_EQ(m.PotenciaAparente(), c.s)
        << "V1 " << c.v1 << " V2 " << c.v2 << " Vs " << c.vs;
  }
}

// The numbers behind the power texts keep their full precision for programs
// that read them.
TEST(Medicoes, PotenciasEmNumeros) {
  // In the last case Vs = 1000 matches neither input, so S is 0. The quotient by V2, 500 / (25 *
  // 2300 / 100), is about 0.87 and not above 0.99, so the factor is P / S, a division by zero that
  // gives infinity.
  const struct {
    const char* nome;
    int v2, vs, p;
    double ativa, aparente, fator;
  } casos[] = {
      {"S > P", 0, 2201, 500, 500, 550.25, 500 / 550.25},
      {"S <= P, quotient infinite", 0, 2201, 600, 600, 600, 1},
      {"P below 10 W", 0, 2201, 9, 0, 0, 0},
      {"Vs equal to neither", 2300, 1000, 500, 500, 500, std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : casos) {
    const Medicoes::Potencias p =
        Medicoes(Entrada(600, 2201, 600, c.v2), Saida(c.vs, 25, c.p), Alarme(0, 0)).Potencia();
    EXPECT_DOUBLE_EQ(p.ativa, c.ativa) << c.nome;
    EXPECT_DOUBLE_EQ(p.aparente, c.aparente) << c.nome;
    // Equal infinities pass EXPECT_DOUBLE_EQ, so the infinite factor needs no check of its own.
    EXPECT_DOUBLE_EQ(p.fator, c.fator) << c.nome;
  }
}

// A Vs of 0 means the output is off even when V2 is also 0 and would match it. Two equal inputs
// are reported as both, although the apparent power takes input 1.
TEST(Medicoes, AlimentacaoDaSaida) {
  const struct {
    int v1, v2, vs;
    Medicoes::Fonte fonte;
  } casos[] = {
      {2201, 0, 2201, Medicoes::FONTE_REDE_1},   {2201, 1273, 1273, Medicoes::FONTE_REDE_2},
      {2200, 2200, 2200, Medicoes::FONTE_AMBAS}, {2201, 0, 0, Medicoes::SAIDA_DESLIGADA},
      {2201, 2202, 2200, Medicoes::FONTE_DESCONHECIDA},
  };
  for (const auto& c : casos) {
    // Current and power stay at 25 and 500 even in the case with Vs = 0, so they do not keep the
    // output from counting as off.
    EXPECT_EQ(Medicoes(Entrada(600, c.v1, 600, c.v2), Saida(c.vs, 25, 500), Alarme(0, 0))
                  .Alimentacao(),
              c.fonte)
        << "V1 " << c.v1 << " V2 " << c.v2 << " Vs " << c.vs;
  }
}

// ---------------------------------------------------------------- protection

TEST(Medicoes, ProtecaoSoComAlarmeIgualA1) {
  // Either alarm trips the state, but only with the value 1: a 2 in A4 does not count as a short
  // circuit.
  const struct {
    int a4, a7;
    bool curto;
  } casos[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, true}, {2, 0, false}};
  for (const auto& c : casos) {
    const Medicoes m(Entrada(600, 2201, 0, 0), Saida(2201, 25, 500), Alarme(c.a4, c.a7));
    EXPECT_EQ(m.Curto(), c.curto) << "A4 " << c.a4 << " A7 " << c.a7;
    EXPECT_EQ(Utf8(m.TextoProtecao()), c.curto ? "DESLIG. POR CURTO-CIRCUITO" : "---")
        << "A4 " << c.a4 << " A7 " << c.a7;
  }
}

// ---------------------------------------------------------------- diagram

struct Esperado {
  const char* texto;
  Medicoes::Cor cor;
};

// Text and colour are checked apart, each failure naming the case and the label, since one case
// checks up to six labels.
void ConfereRotulo(const Medicoes::Rotulo& r, const Esperado& e, const char* caso,
                   const char* rotulo) {
  EXPECT_EQ(Utf8(r.texto), e.texto) << caso << ": " << rotulo;
  EXPECT_EQ(r.cor, e.cor) << caso << ": " << rotulo;
}

TEST(Medicoes, Diagrama) {
  using C = Medicoes;
  // The idle arrow of input 1 ends in a space and that of input 2 does not; the comparison is
  // exact, so the difference matters.
  const Esperado rede1Preto{"REDE 1", C::PRETO}, seta1Preta{"--- ", C::PRETO};
  const Esperado rede2Preto{"REDE 2", C::PRETO}, seta2Preta{"---", C::PRETO};
  // Blue belongs to input 1 and red to input 2, and the output takes the colour of the input that
  // feeds it.
  const Esperado rede1Azul{"REDE 1", C::AZUL}, seta1Azul{"> > >", C::AZUL};
  const Esperado rede2Vermelho{"REDE 2", C::VERMELHO}, seta2Vermelha{"> > >", C::VERMELHO};
  const struct {
    const char* nome;
    int v1, v2, vs, a4;
    Esperado rede1, seta1, rede2, seta2;
    // When false, the two output labels that follow only fill the row and are not compared.
    bool mudaSaida;
    Esperado setaSaida, saida;
  } casos[] = {
      {"input 1 feeds", 2201, 0, 2201, 0, rede1Azul, seta1Azul, rede2Preto, seta2Preta, true,
       {"> > >", C::AZUL}, {"SAÍDA", C::AZUL}},
      {"input 2 feeds", 2201, 1273, 1273, 0, rede1Preto, seta1Preta, rede2Vermelho, seta2Vermelha,
       true, {"> > >", C::VERMELHO}, {"SAÍDA", C::VERMELHO}},
      // Input 2 is drawn last: the output ends red.
      {"both inputs equal Vs", 2200, 2200, 2200, 0, rede1Azul, seta1Azul, rede2Vermelho,
       seta2Vermelha, true, {"> > >", C::VERMELHO}, {"SAÍDA", C::VERMELHO}},
      {"output off", 2201, 1273, 0, 0, rede1Preto, seta1Preta, rede2Preto, seta2Preta, true,
       {"---", C::PRETO}, {"SAÍDA", C::PRETO}},
      // Vs = 0 = V2 still draws the output off, not input 2.
      {"output off, input 2 at 0 V", 2201, 0, 0, 0, rede1Preto, seta1Preta, rede2Preto, seta2Preta,
       true, {"---", C::PRETO}, {"SAÍDA", C::PRETO}},
      // Vs matches no input: the output keeps what the last poll drew.
      {"Vs equal to neither", 2201, 1273, 1000, 0, rede1Preto, seta1Preta, rede2Preto, seta2Preta,
       false, {"---", C::PRETO}, {"SAÍDA", C::PRETO}},
      {"short circuit, Vs equal to neither", 2201, 1273, 1000, 1, rede1Preto, seta1Preta,
       rede2Preto, seta2Preta, true, {"---", C::PRETO}, {"SAÍDA", C::PRETO}},
      // A short circuit with input 1 still seen feeding: input 1 wins.
      {"short circuit, input 1 feeds", 2201, 0, 2201, 1, rede1Azul, seta1Azul, rede2Preto,
       seta2Preta, true, {"> > >", C::AZUL}, {"SAÍDA", C::AZUL}},
  };
  for (const auto& c : casos) {
    // A7 stays 0, so A4 alone raises the short circuit here. It draws the output as off only when
    // no input matches Vs.
    const Medicoes::Diagrama d =
        Medicoes(Entrada(600, c.v1, 600, c.v2), Saida(c.vs, 25, 500), Alarme(c.a4, 0)).Desenho();
    ConfereRotulo(d.rede1, c.rede1, c.nome, "REDE 1 name");
    ConfereRotulo(d.setaRede1, c.seta1, c.nome, "REDE 1 arrow");
    ConfereRotulo(d.rede2, c.rede2, c.nome, "REDE 2 name");
    ConfereRotulo(d.setaRede2, c.seta2, c.nome, "REDE 2 arrow");
    EXPECT_EQ(d.mudaSaida, c.mudaSaida) << c.nome;
    // With no change expected, the output labels in d carry no promise: the window is to keep its
    // earlier drawing.
    if (c.mudaSaida) {
      ConfereRotulo(d.setaSaida, c.setaSaida, c.nome, "output arrow");
      ConfereRotulo(d.saida, c.saida, c.nome, "output name");
    }
  }
}

}  // namespace
