#pragma once
// The three functions as the long check and the hard-case search see them:
// ours, MPFR's, and the arguments to try.
#include <mpfr.h>

#include "world/Trigonometry.h"

namespace trig_check {

using trigonometry_detail::Function;

struct Range {
  Function function;
  const char* name;
  double low, high;
};

// Wider than the program's: angles in 0..2pi, their complements pi/2 - angle.
inline constexpr Range kRanges[] = {
    {Function::Sine, "Sine", -0.5, 6.5},
    {Function::Cosine, "Cosine", -0.5, 6.5},
    {Function::Tangent, "Tangent", -5.0, 6.5},
};

inline int Mpfr(Function f, mpfr_ptr to, mpfr_srcptr x) {
  return f == Function::Sine ? mpfr_sin(to, x, MPFR_RNDN) : f == Function::Cosine ? mpfr_cos(to, x, MPFR_RNDN) : mpfr_tan(to, x, MPFR_RNDN);
}

inline double Ours(Function f, double x) {
  return f == Function::Sine ? Sine(x) : f == Function::Cosine ? Cosine(x) : Tangent(x);
}

// Looks for the arguments whose values lie nearest a midpoint between two
// doubles and prints the nearest few of each function as table rows.
void SearchHardCases(double seconds, int threads);

}  // namespace trig_check
