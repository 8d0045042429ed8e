#pragma once
// Sine, cosine and tangent of doubles, correctly rounded to nearest: the same
// bits on every target, whatever its C library does. Finite arguments of any
// size are reduced exactly; NaN and infinities give NaN.
double Sine(double x);
double Cosine(double x);
double Tangent(double x);

namespace trigonometry_detail {
enum class Function { Sine, Cosine, Tangent };

// The correctly rounded value by multi-word arithmetic alone: slow, and the
// last resort of the functions above.
double Exact(Function function, double x);

// An unevaluated sum hi + lo, |lo| within half an ulp of hi.
template <typename V>
struct PairOf {
  V hi, lo;
};
using Pair = PairOf<double>;

// The quick path's estimate before its rounding test, with the relative error
// bound that test assumes; valid when `usable` is set.
struct Estimate {
  Pair value;
  bool usable;
};
Estimate Quick(Function function, double x);
inline constexpr double kQuickError = 0x1p-65;
}  // namespace trigonometry_detail
