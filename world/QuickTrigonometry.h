#pragma once
// The quick path of Sine, Cosine and Tangent: the argument less a multiple of
// pi/2 in double-double, then the rest from a table and short series for the
// step's remainder, to about 2^-68. Where that estimate is too near a rounding
// boundary, the exact multi-word path decides.
//
// Inline, in each file's own copy, so that the vector kernels built for FMA
// can take it with a fused multiply for the exact products: those are exact
// either way, so the bits are the same.
#include <cmath>

#include "world/Numbers.h"
#include "world/Trigonometry.h"
#include "world/TrigonometryTables.h"

namespace trigonometry_detail {
namespace {

#define TRIGONOMETRY_INLINE [[gnu::always_inline]] inline

TRIGONOMETRY_INLINE Pair TwoSum(double a, double b) {
  const double s = a + b, bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

TRIGONOMETRY_INLINE Pair FastTwoSum(double a, double b) {  // |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

TRIGONOMETRY_INLINE double HighHalf(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  return c - (c - a);
}

// a b exactly, as hi + lo.
template <bool kFused>
TRIGONOMETRY_INLINE Pair TwoProduct(double a, double b) {
  const double p = a * b;
  if constexpr (kFused) {
    return {p, __builtin_fma(a, b, -p)};
  } else {
    const double ah = HighHalf(a), al = a - ah, bh = HighHalf(b), bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
  }
}

TRIGONOMETRY_INLINE Pair Negated(Pair v) { return {-v.hi, -v.lo}; }

template <bool kFused>
TRIGONOMETRY_INLINE Pair Reciprocal(Pair d) {
  const double q = 1 / d.hi;
  const Pair p = TwoProduct<kFused>(q, d.hi);
  return FastTwoSum(q, (((1 - p.hi) - p.lo) - q * d.lo) * q);
}

// pi/2 in pieces of 33 bits, so that k times any of the first three is exact
// for |k| < 2^20, and the rest to 53 bits.
constexpr double kHalfPi1 = 0x1.921fb544p0, kHalfPi2 = 0x1.0b4611a6p-34, kHalfPi3 = 0x1.3198a2ep-69,
                 kHalfPi4 = 0x1.b839a252049c1p-104;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kQuickLimit = 0x1p20;
// Where x - k pi/2 for k != 0 would be smaller, the reduction's absolute error
// is too large a part of it.
constexpr double kSmallestRest = 0x1p-60;

struct Reduced {
  Pair rest;     // x - k pi/2, |rest| <= pi/4 + 2^-40
  int quadrant;  // k mod 4
  bool usable;
};

TRIGONOMETRY_INLINE Reduced Reduce(double x) {
  if (!(std::fabs(x) <= kQuickLimit)) return {{0, 0}, 0, false};
  const double k = numbers_detail::RoundHalfEven(x * kTwoOverPi);
  const double t = x - k * kHalfPi1;  // exact: k pi/2 lies within a factor 2 of x
  const Pair s = TwoSum(t, -k * kHalfPi2), u = TwoSum(s.hi, -k * kHalfPi3);
  const Pair r = TwoSum(u.hi, (s.lo + u.lo) - k * kHalfPi4);
  const int quadrant = static_cast<int>(static_cast<long long>(k) & 3);
  return {r, quadrant, k == 0 || std::fabs(r.hi) >= kSmallestRest};
}

// sin and cos of r = a + h with a = j / 128 from the table:
// sin(a + h) = sin a + cos a h + (sin a (cos h - 1) + cos a (sin h - h)), and alike.
template <bool kFused>
TRIGONOMETRY_INLINE void SineCosineOfRest(Pair r, Pair& sine, Pair& cosine) {
  const bool negative = r.hi < 0;
  if (negative) r = Negated(r);
  const int j = static_cast<int>(numbers_detail::RoundHalfEven(r.hi * 128));  // one rounding: h stays exact
  const double *const step = kSineCosineSteps[j];
  const double sinA = step[0], sinALow = step[1], cosA = step[2], cosALow = step[3];
  const double hh = r.hi - j / 128.0, hl = r.lo, h2 = hh * hh;  // exact difference
  // sin h - h and cos h - 1, the latter's leading -h^2/2 exact.
  const double sinTail = hh * h2 * (-1.0 / 6 + h2 * (1.0 / 120 + h2 * (-1.0 / 5040 + h2 * (1.0 / 362880))));
  const Pair square = TwoProduct<kFused>(hh, hh);
  const double cosHi = -0.5 * square.hi,
               cosLo = (-0.5 * square.lo - hh * hl) + h2 * h2 * (1.0 / 24 + h2 * (-1.0 / 720 + h2 * (1.0 / 40320)));
  {
    const Pair t = TwoProduct<kFused>(cosA, hh), sum = TwoSum(sinA, t.hi);
    const double small = (sinA * cosLo + cosA * sinTail) + (cosA * hl + cosALow * hh);
    sine = FastTwoSum(sum.hi, sum.lo + (sinA * cosHi + ((sinALow + t.lo) + small)));
  }
  {
    const Pair t = TwoProduct<kFused>(sinA, hh), sum = TwoSum(cosA, -t.hi);
    const double small = (cosA * cosLo - sinA * sinTail) - (sinA * hl + sinALow * hh);
    cosine = FastTwoSum(sum.hi, sum.lo + (cosA * cosHi + ((cosALow - t.lo) + small)));
  }
  if (negative) sine = Negated(sine);
}

// tan r for r = a + h with a = j / 256 from the table:
// tan(a + h) = tan a + sec^2 a h + sec^2 a (tan h - h + tan a tan h h) / (1 - tan a tan h),
// with h = hh + hl taken as hh in all but the second term.
template <bool kFused>
TRIGONOMETRY_INLINE Pair TangentOfRest(Pair r) {
  const bool negative = r.hi < 0;
  if (negative) r = Negated(r);
  const int j = static_cast<int>(numbers_detail::RoundHalfEven(r.hi * 256));
  const double *const step = kTangentSteps[j];
  const double tanA = step[0], tanALow = step[1], secA2 = step[2], secA2Low = step[3];
  const double hh = r.hi - j / 256.0, hl = r.lo, h2 = hh * hh;  // exact difference
  const double tail = hh * h2 * (1.0 / 3 + h2 * (2.0 / 15 + h2 * (17.0 / 315 + h2 * (62.0 / 2835))));
  const double t = hh + tail;
  const double second = secA2 * (tail + tanA * t * hh) / (1 - tanA * t);
  const Pair linear = TwoProduct<kFused>(secA2, hh), sum = TwoSum(tanA, linear.hi);
  const double ofLow = hl * (1 + sum.hi * sum.hi);  // lo moves the result by lo sec^2(a + h)
  const Pair value = FastTwoSum(sum.hi, sum.lo + (tanALow + ((linear.lo + (ofLow + secA2Low * hh)) + second)));
  return negative ? Negated(value) : value;
}

template <bool kFused>
TRIGONOMETRY_INLINE Estimate EstimateOf(Function function, double x) {
  const Reduced reduced = Reduce(x);
  if (!reduced.usable) return {{0, 0}, false};
  const int quadrant = reduced.quadrant;
  if (function == Function::Tangent) {
    const Pair tangent = TangentOfRest<kFused>(reduced.rest);
    return {quadrant & 1 ? Negated(Reciprocal<kFused>(tangent)) : tangent, true};
  }
  Pair sine, cosine;
  SineCosineOfRest<kFused>(reduced.rest, sine, cosine);
  const Pair value = function == Function::Sine ? (quadrant & 1 ? cosine : sine) : (quadrant & 1 ? Negated(sine) : cosine);
  return {quadrant & 2 ? Negated(value) : value, true};
}

// The correctly rounded value: the estimate where every number within its
// error bound rounds alike, the exact path elsewhere.
template <bool kFused>
TRIGONOMETRY_INLINE double Evaluate(Function function, double x) {
  if (std::fabs(x) < 0x1p-27) return function == Function::Cosine ? 1.0 : x;  // as Exact does
  const Estimate estimate = EstimateOf<kFused>(function, x);
  if (estimate.usable) {
    const Pair v = estimate.value;
    const double error = std::fabs(v.hi) * kQuickError;
    const double down = v.hi + (v.lo - error), up = v.hi + (v.lo + error);
    if (down == up) return down;
  }
  return Exact(function, x);
}

}  // namespace
}  // namespace trigonometry_detail

namespace {
// Tangent(x) inline, taking the fused multiply-add where kFused is set: only
// in code built for processors that have it.
template <bool kFused>
[[gnu::always_inline]] inline double TangentInline(double x) {
  return trigonometry_detail::Evaluate<kFused>(trigonometry_detail::Function::Tangent, x);
}
}  // namespace
