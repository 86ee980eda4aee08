/*
 * Stores a trace's points rescaled and computes its figures from the list on demand. AdicionaPonto
 * does the only scaling, so Eval and the statistics work on stored ordinates; RMS builds on Medio,
 * and FC on PP and RMS. Nothing is cached: points added later count in the next call.
 */
#include "TabelaMath.h"

#include <cmath>

#include <wx/listimpl.cpp>

// Needs wx/listimpl.cpp included above; the macro generates the code that deletes a point with its
// node.
WX_DEFINE_LIST(TabelaReal);

namespace {

// The device's samples are 16-bit: the peak-to-peak limits start at its range.
const double kLimitePP = 32768.0;
// 2√2: a sine's peak-to-peak over its RMS.
const double kPicoAPicoSobreRMSSeno = 2.8284271247461903;

// Calls `visita` with every stored ordinate, in list order.
template <class Visita>
void ParaCadaOrdenada(const TabelaReal& tabela, Visita visita) {
  for (TabelaReal::compatibility_iterator no = tabela.GetFirst(); no; no = no->GetNext()) {
    visita(no->GetData()->y);
  }
}

}  // namespace

TabelaMath::TabelaMath(double scalaY, double offSetY) : ScalaY(scalaY), OffSetY(offSetY) {
  tabela.DeleteContents(true);
}

void TabelaMath::AdicionaPonto(double x, double y) {
  tabela.Append(new wxRealPoint(x, (y - OffSetY) * ScalaY));
}

double TabelaMath::Eval(double x) const {
  if (tabela.IsEmpty()) return 0;
  const wxRealPoint* primeiro = tabela.GetFirst()->GetData();
  const wxRealPoint* ultimo = tabela.GetLast()->GetData();
  if (x < primeiro->x) return primeiro->y;
  if (x > ultimo->x) return ultimo->y;
  // From here min.x < x < max.x whenever x is not an abscissa of the table, so
  // the division below never divides by zero.
  const wxRealPoint* min = primeiro;
  const wxRealPoint* max = ultimo;
  // Narrows the bracket from both ends and returns at once on an exact abscissa. With points (0,
  // 0) and (1, 10), x = 0.25 ends in 0 + 0.25 * 10 / 1 = 2.5.
  for (TabelaReal::compatibility_iterator no = tabela.GetFirst(); no; no = no->GetNext()) {
    const wxRealPoint* p = no->GetData();
    if (x > p->x && p->x > min->x) {
      min = p;
    } else if (x == p->x) {
      return p->y;
    } else if (x < p->x && p->x < max->x) {
      max = p;
    }
  }
  return min->y + (x - min->x) * (max->y - min->y) / (max->x - min->x);
}

double TabelaMath::Min() const {
  if (tabela.IsEmpty()) return 0;
  double menor = tabela.GetFirst()->GetData()->y;
  // fmin passes over a not-a-number operand, so one such ordinate among others does not spoil the
  // result.
  ParaCadaOrdenada(tabela, [&menor](double y) { menor = std::fmin(menor, y); });
  return menor;
}

double TabelaMath::Max() const {
  if (tabela.IsEmpty()) return 0;
  double maior = tabela.GetFirst()->GetData()->y;
  ParaCadaOrdenada(tabela, [&maior](double y) { maior = std::fmax(maior, y); });
  return maior;
}

double TabelaMath::Medio() const {
  double soma = 0;
  ParaCadaOrdenada(tabela, [&soma](double y) { soma += y; });
  return soma / static_cast<double>(tabela.GetCount());
}

double TabelaMath::RMS() const {
  const double medio = Medio();
  double soma = 0;
  ParaCadaOrdenada(tabela, [&soma, medio](double y) { soma += (y - medio) * (y - medio); });
  return std::sqrt(soma / static_cast<double>(tabela.GetCount()));
}

double TabelaMath::PP() const {
  double maior = -kLimitePP;
  double menor = kLimitePP;
  ParaCadaOrdenada(tabela, [&maior, &menor](double y) {
    if (y > maior) maior = y;
    if (y < menor) menor = y;
  });
  return maior - menor;
}

// For samples of +1 and -1 in equal number, PP is 2 and RMS 1, so 2 / 2.828 = 0.707. A constant
// table within the PP limits has 0 / 0 here and yields not-a-number.
double TabelaMath::FC() const { return (PP() / RMS()) / kPicoAPicoSobreRMSSeno; }

double TabelaMath::TDH() const { return 0; }
