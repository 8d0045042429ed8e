/*
 * Runs the quick-path templates on single doubles: Quick returns the bare estimate, while Sine,
 * Cosine and Tangent use Evaluate, which turns to Exact when rounding is undecided.
 */
#include "world/Trigonometry.h"

#include "world/QuickTrigonometry.h"

namespace trigonometry_detail {
Estimate Quick(Function function, double x) {
  const EstimateOf<ScalarOps> estimate = Estimated<ScalarOps>(function, x);
  return {estimate.value, estimate.usable};
}
}  // namespace trigonometry_detail

using trigonometry_detail::Evaluate;
using trigonometry_detail::Function;
using trigonometry_detail::ScalarOps;

// Passing true marks the only lane as wanted.
double Sine(double x) { return Evaluate<ScalarOps>(Function::Sine, x, true); }
double Cosine(double x) { return Evaluate<ScalarOps>(Function::Cosine, x, true); }
double Tangent(double x) { return Evaluate<ScalarOps>(Function::Tangent, x, true); }
