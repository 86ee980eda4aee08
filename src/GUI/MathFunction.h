// A real function of one real variable, as the scope panel draws and saves it,
// with the waveform figures the scope dialog shows for a trace.
#ifndef ZQX_GUI_MATHFUNCTION_H
#define ZQX_GUI_MATHFUNCTION_H

// The list of sampled points behind a function (declared in TabelaMath.h).
class TabelaReal;

// No operation changes the function. Figures of a function without samples
// follow IEEE arithmetic and are passed on as they come (not-a-number included):
// the viewer reports no errors.
class MathFunction {
 public:
  // Deleting through this interface releases the whole object, its samples
  // included.
  virtual ~MathFunction() = default;

  // The function's value at `x`.
  virtual double Eval(double x) const = 0;
  virtual double Min() const = 0;
  virtual double Max() const = 0;
  // Root mean square of the deviations from the mean.
  virtual double RMS() const = 0;
  // Mean.
  virtual double Medio() const = 0;
  // Peak-to-peak.
  virtual double PP() const = 0;
  // Crest factor.
  virtual double FC() const = 0;
  // Total harmonic distortion.
  virtual double TDH() const = 0;
  // The samples, in the order they were added; they belong to the function and
  // live as long as it does.
  virtual const TabelaReal& PegaTabela() const = 0;
};

#endif
