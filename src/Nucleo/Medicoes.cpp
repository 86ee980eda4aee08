#include "Medicoes.h"

#include "BufferResposta.h"
#include "TextoNumerico.h"

namespace {
// The data text starts after "^D" and the three length digits.
const int INICIO_DADOS = 5;

std::string DadosDe(const RespostaUPS* resposta) {
  return BufferResposta(resposta).Texto(INICIO_DADOS);
}

wxString Numero(double valor) { return TextoNumerico::FormataG(valor); }
}  // namespace

Medicoes::Medicoes(const std::string& entrada, const std::string& saida, const std::string& alarme)
    : f1(Campo(entrada, 3)),
      v1(Campo(entrada, 4)),
      f2(Campo(entrada, 7)),
      v2(Campo(entrada, 8)),
      vs(Campo(saida, 4)),
      is(Campo(saida, 5)),
      p(Campo(saida, 6)),
      a4(Campo(alarme, 4)),
      a7(Campo(alarme, 7)) {}

Medicoes Medicoes::DasRespostas(const RespostaUPS* entrada, const RespostaUPS* saida,
                                const RespostaUPS* alarme) {
  return Medicoes(DadosDe(entrada), DadosDe(saida), DadosDe(alarme));
}

double Medicoes::Campo(const std::string& texto, int numero) {
  if (numero < 1) return 0;
  std::string::size_type inicio = 0;
  for (int i = 1; i < numero; ++i) {
    inicio = texto.find(',', inicio);
    if (inicio == std::string::npos) return 0;
    ++inicio;
  }
  return TextoNumerico::LeDecimal(texto.substr(inicio, texto.find(',', inicio) - inicio));
}

double Medicoes::PotenciaAparente() const {
  if (vs == v1) return v1 * is / 100;
  if (vs == v2) return v2 * is / 100;
  return 0;
}

bool Medicoes::Curto() const { return a4 == 1 || a7 == 1; }

wxString Medicoes::TextoProtecao() const {
  return Curto() ? wxString(L"DESLIG. POR CURTO-CIRCUITO") : wxString(L"---");
}

Medicoes::Textos Medicoes::Texto() const {
  Textos t;
  t.tensao1 = L"Tensão: " + Numero(v1 / 10) + L" V";
  t.frequencia1 = L"Freq: " + Numero(f1 / 10) + L" Hz";
  t.tensao2 = L"Tensão: " + Numero(v2 / 10) + L" V";
  t.frequencia2 = L"Freq: " + Numero(f2 / 10) + L" Hz";
  t.corrente = L"Corrente: " + Numero(is / 10) + L" A";
  TextosPotencia(t);
  return t;
}

Medicoes::Potencias Medicoes::Potencia() const {
  // Readings under 10 W show as no load at all, whatever the apparent power.
  if (p < 10) return {0, 0, 0};
  const double s = PotenciaAparente();
  if (s > p) return {p, s, p / s};
  // The apparent power cannot be below the active power: the active power
  // stands for both. The power factor test divides by input 2's voltage
  // whichever input feeds the output; a product of 0 makes the quotient
  // infinite, which passes the test, and a NaN quotient fails it.
  const double quociente = p / (is * v2 / 100);
  return {p, p, quociente > 0.99 ? 1 : p / s};
}

Medicoes::Fonte Medicoes::Alimentacao() const {
  if (vs == 0) return SAIDA_DESLIGADA;
  if (vs == v1) return vs == v2 ? FONTE_AMBAS : FONTE_REDE_1;
  return vs == v2 ? FONTE_REDE_2 : FONTE_DESCONHECIDA;
}

void Medicoes::TextosPotencia(Textos& t) const {
  const Potencias potencias = Potencia();
  t.potencia = L"Potência: " + Numero(potencias.ativa) + L" W";
  t.potenciaAparente = L"Pot: " + Numero(potencias.aparente) + L" VA";
  t.fatorPotencia = L"FP: " + Numero(potencias.fator);
}

Medicoes::Diagrama Medicoes::Desenho() const {
  Diagrama d;
  d.rede1 = {L"REDE 1", PRETO};
  d.setaRede1 = {L"--- ", PRETO};
  d.rede2 = {L"REDE 2", PRETO};
  d.setaRede2 = {L"---", PRETO};
  // A short circuit shuts the output down: its arrow goes dark unless an input
  // below is still seen feeding it.
  d.mudaSaida = Curto() || vs == 0;
  d.setaSaida = {L"---", PRETO};
  d.saida = {L"SAÍDA", PRETO};
  const Fonte fonte = Alimentacao();
  if (fonte == SAIDA_DESLIGADA) return d;
  // Input 2 is drawn last, so when the output voltage equals both inputs the
  // output ends in input 2's colour.
  if (fonte == FONTE_REDE_1 || fonte == FONTE_AMBAS) {
    d.rede1.cor = d.setaRede1.cor = AZUL;
    d.setaRede1.texto = L"> > >";
    d.mudaSaida = true;
    d.setaSaida = {L"> > >", AZUL};
    d.saida.cor = AZUL;
  }
  if (fonte == FONTE_REDE_2 || fonte == FONTE_AMBAS) {
    d.rede2.cor = d.setaRede2.cor = VERMELHO;
    d.setaRede2.texto = L"> > >";
    d.mudaSaida = true;
    d.setaSaida = {L"> > >", VERMELHO};
    d.saida.cor = VERMELHO;
  }
  return d;
}
