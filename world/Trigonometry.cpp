#include "world/Trigonometry.h"

#include "world/QuickTrigonometry.h"

namespace trigonometry_detail {
Estimate Quick(Function function, double x) { return EstimateOf<false>(function, x); }
}  // namespace trigonometry_detail

using trigonometry_detail::Evaluate;
using trigonometry_detail::Function;

double Sine(double x) { return Evaluate<false>(Function::Sine, x); }
double Cosine(double x) { return Evaluate<false>(Function::Cosine, x); }
double Tangent(double x) { return Evaluate<false>(Function::Tangent, x); }
