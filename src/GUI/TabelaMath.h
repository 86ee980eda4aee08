// A sampled waveform: a table of points evaluated by linear interpolation, with
// the figures the scope dialog shows for a trace.
#ifndef ZQX_GUI_TABELAMATH_H
#define ZQX_GUI_TABELAMATH_H

#include <wx/gdicmn.h>
#include <wx/list.h>

#include "MathFunction.h"

// Points in insertion order. A TabelaReal that TabelaMath holds owns its points
// (DeleteContents is on): removing a node or destroying the list deletes the
// point.
WX_DECLARE_LIST(wxRealPoint, TabelaReal);

// The points are kept as added; the caller adds them in increasing x (the scope
// dialog adds the sample numbers 0, 1, 2, ...). Every evaluation walks the
// whole list. Figures of an empty table: Eval, Min, Max and TDH give 0, PP gives
// -65536, Medio, RMS and FC give not-a-number.
class TabelaMath : public MathFunction {
 public:
  // Every ordinate added is stored as (y - offSetY) * scalaY. Starts empty.
  TabelaMath(double scalaY, double offSetY);
  // Deletes the points.
  ~TabelaMath() override = default;

  TabelaMath(const TabelaMath&) = delete;
  TabelaMath& operator=(const TabelaMath&) = delete;

  // Appends the point (x, (y - OffSetY) * ScalaY).
  void AdicionaPonto(double x, double y);

  // Left of the first point, the first point's ordinate; right of the last, the
  // last one's; at a point's abscissa, the ordinate of the first point there;
  // between points, the straight line joining the nearest point on each side.
  double Eval(double x) const override;
  // Smallest and largest stored ordinate.
  double Min() const override;
  double Max() const override;
  // Square root of the mean of the squared deviations from Medio (divisor n, so
  // a constant table has RMS 0).
  double RMS() const override;
  double Medio() const override;
  // Running maximum minus running minimum, started at -32768 and +32768 rather
  // than at the first sample (the range of the device's 16-bit samples), so
  // ordinates beyond +-32768 do not move the opposite limit.
  double PP() const override;
  // PP / RMS / 2√2: 1 for a pure sine, about 0.7071 for a square wave.
  double FC() const override;
  // No harmonic analysis is done: always 0.
  double TDH() const override;
  const TabelaReal& PegaTabela() const override { return tabela; }

 private:
  // The points, owned.
  TabelaReal tabela;
  // Multiplier applied to every ordinate added.
  const double ScalaY;
  // Subtracted from every ordinate added, before the multiplication.
  const double OffSetY;
};

#endif
