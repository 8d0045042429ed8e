#pragma once
// The quick path of Sine, Cosine and Tangent: the argument less a multiple of
// pi/2 in double-double, then the rest from a table and short series for the
// step's remainder, to about 2^-68. Where that estimate is too near a rounding
// boundary, the exact multi-word path decides.
//
// Written once for a value type and its operations (Ops): one double at a time
// (ScalarOps), or the vector kernels' lanes, each lane doing the same IEEE
// arithmetic. Inline, in each file's own copy, so that the kernels built for
// FMA can take a fused multiply for the exact products: those are exact either
// way, so the bits are the same.
#include <cmath>
#include <type_traits>

#include "world/Trigonometry.h"
#include "world/TrigonometryTables.h"

namespace trigonometry_detail {
namespace {

#define TRIGONOMETRY_INLINE [[gnu::always_inline]] inline

// What the quick path needs beside arithmetic and comparisons, for one double.
struct ScalarOps {
  using Value = double;
  using Mask = bool;
  // Where the compiler may take fused multiply-adds for every processor the
  // build is for (arm64 always, x86-64 built for FMA).
#ifdef __FP_FAST_FMA
  static constexpr bool kFused = true;
  static double FusedMultiplySubtract(double a, double b, double c) { return __builtin_fma(a, b, -c); }
#else
  static constexpr bool kFused = false;
#endif
  static double Select(bool m, double ifTrue, double ifFalse) { return m ? ifTrue : ifFalse; }
  static double Abs(double v) { return std::fabs(v); }
  // The lowest two bits of a whole number below 2^31 in magnitude.
  static bool Odd(double k) { return static_cast<long long>(k) & 1; }
  static bool SecondBit(double k) { return static_cast<long long>(k) & 2; }
  static bool Not(bool m) { return !m; }
  static bool All(bool m) { return m; }
  // The four columns of row `index` (a whole number) of a table.
  static void Row(const double (*table)[4], double index, double (&row)[4]) {
    for (int c = 0; c < 4; ++c) row[c] = table[static_cast<int>(index)][c];
  }
  // `value` for every lane not settled, from a function of its argument.
  template <typename Exactly>
  static void Settle(double& result, double x, bool settled, Exactly exactly) {
    if (!settled) result = exactly(x);
  }
};

template <typename V>
TRIGONOMETRY_INLINE PairOf<V> TwoSum(V a, V b) {
  const V s = a + b, bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

template <typename V>
TRIGONOMETRY_INLINE PairOf<V> FastTwoSum(V a, V b) {  // |a| >= |b|
  const V s = a + b;
  return {s, b - (s - a)};
}

template <typename V>
TRIGONOMETRY_INLINE PairOf<V> Negated(PairOf<V> v) {
  return {-v.hi, -v.lo};
}

template <typename Ops, typename V>
TRIGONOMETRY_INLINE PairOf<V> Select(typename Ops::Mask m, PairOf<V> ifTrue, PairOf<V> ifFalse) {
  return {Ops::Select(m, ifTrue.hi, ifFalse.hi), Ops::Select(m, ifTrue.lo, ifFalse.lo)};
}

// Rounded to a whole number, halves to even, for magnitudes below 2^51.
template <typename V>
TRIGONOMETRY_INLINE V Whole(V v) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  return (v + kShift) - kShift;
}

// a b exactly, as hi + lo.
template <typename Ops, typename V>
TRIGONOMETRY_INLINE PairOf<V> TwoProduct(V a, V b) {
  const V p = a * b;
  if constexpr (Ops::kFused) {
    return {p, Ops::FusedMultiplySubtract(a, b, p)};
  } else {
    const auto highHalf = [](V v) {
      const V c = 134217729.0 * v;  // 2^27 + 1
      return c - (c - v);
    };
    const V ah = highHalf(a), al = a - ah, bh = highHalf(b), bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
  }
}

template <typename Ops, typename V>
TRIGONOMETRY_INLINE PairOf<V> Reciprocal(PairOf<V> d) {
  const V q = 1.0 / d.hi;
  const PairOf<V> p = TwoProduct<Ops>(q, d.hi);
  return FastTwoSum(q, (((1.0 - p.hi) - p.lo) - q * d.lo) * q);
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

template <typename Ops>
struct Reduced {
  using V = typename Ops::Value;
  PairOf<V> rest;  // x - k pi/2, |rest| <= pi/4 + 2^-40; 0 where not usable
  typename Ops::Mask odd, secondBit, usable;  // of k
};

template <typename Ops, typename V = typename Ops::Value>
TRIGONOMETRY_INLINE Reduced<Ops> Reduce(V x) {
  // Arguments out of reach reduce 0 instead, so that every step found is in the tables.
  const typename Ops::Mask inReach = Ops::Abs(x) <= kQuickLimit;
  const V within = Ops::Select(inReach, x, V{});
  const V k = Whole(within * kTwoOverPi);
  const V t = within - k * kHalfPi1;  // exact: k pi/2 lies within a factor 2 of x
  const PairOf<V> s = TwoSum(t, -k * kHalfPi2), u = TwoSum(s.hi, -k * kHalfPi3);
  const PairOf<V> r = TwoSum(u.hi, (s.lo + u.lo) - k * kHalfPi4);
  using Mask = typename Ops::Mask;
  return {r, Ops::Odd(k), Ops::SecondBit(k), Mask(inReach & ((k == 0) | (Ops::Abs(r.hi) >= kSmallestRest)))};
}

// sin and cos of r = a + h with a = j / 128 from the table:
// sin(a + h) = sin a + cos a h + (sin a (cos h - 1) + cos a (sin h - h)), and alike.
template <typename Ops, typename V>
TRIGONOMETRY_INLINE void SineCosineOfRest(PairOf<V> r, PairOf<V>& sine, PairOf<V>& cosine) {
  const typename Ops::Mask negative = r.hi < 0;
  r = Select<Ops>(negative, Negated(r), r);
  const V j = Whole(r.hi * 128);  // one rounding, so that h is exact
  V step[4];
  Ops::Row(kSineCosineSteps, j, step);
  const V sinA = step[0], sinALow = step[1], cosA = step[2], cosALow = step[3];
  const V hh = r.hi - j * (1.0 / 128), hl = r.lo, h2 = hh * hh;
  // sin h - h and cos h - 1, the latter's leading -h^2/2 exact.
  const V sinTail = hh * h2 * (-1.0 / 6 + h2 * (1.0 / 120 + h2 * (-1.0 / 5040 + h2 * (1.0 / 362880))));
  const PairOf<V> square = TwoProduct<Ops>(hh, hh);
  const V cosHi = -0.5 * square.hi,
          cosLo = (-0.5 * square.lo - hh * hl) + h2 * h2 * (1.0 / 24 + h2 * (-1.0 / 720 + h2 * (1.0 / 40320)));
  {
    const PairOf<V> t = TwoProduct<Ops>(cosA, hh), sum = TwoSum(sinA, t.hi);
    const V small = (sinA * cosLo + cosA * sinTail) + (cosA * hl + cosALow * hh);
    sine = FastTwoSum(sum.hi, sum.lo + (sinA * cosHi + ((sinALow + t.lo) + small)));
  }
  {
    const PairOf<V> t = TwoProduct<Ops>(sinA, hh), sum = TwoSum(cosA, -t.hi);
    const V small = (cosA * cosLo - sinA * sinTail) - (sinA * hl + sinALow * hh);
    cosine = FastTwoSum(sum.hi, sum.lo + (cosA * cosHi + ((cosALow - t.lo) + small)));
  }
  sine = Select<Ops>(negative, Negated(sine), sine);
}

// tan r for r = a + h with a = j / 256 from the table:
// tan(a + h) = tan a + sec^2 a h + sec^2 a (tan h - h + tan a tan h h) / (1 - tan a tan h),
// with h = hh + hl taken as hh in all but the second term.
template <typename Ops, typename V>
TRIGONOMETRY_INLINE PairOf<V> TangentOfRest(PairOf<V> r) {
  const typename Ops::Mask negative = r.hi < 0;
  r = Select<Ops>(negative, Negated(r), r);
  const V j = Whole(r.hi * 256);
  V step[4];
  Ops::Row(kTangentSteps, j, step);
  const V tanA = step[0], tanALow = step[1], secA2 = step[2], secA2Low = step[3];
  const V hh = r.hi - j * (1.0 / 256), hl = r.lo, h2 = hh * hh;
  const V tail = hh * h2 * (1.0 / 3 + h2 * (2.0 / 15 + h2 * (17.0 / 315 + h2 * (62.0 / 2835))));
  const V t = hh + tail;
  const V second = secA2 * (tail + tanA * t * hh) / (1.0 - tanA * t);
  const PairOf<V> linear = TwoProduct<Ops>(secA2, hh), sum = TwoSum(tanA, linear.hi);
  const V ofLow = hl * (1.0 + sum.hi * sum.hi);  // lo moves the result by lo sec^2(a + h)
  const PairOf<V> value = FastTwoSum(sum.hi, sum.lo + (tanALow + ((linear.lo + (ofLow + secA2Low * hh)) + second)));
  return Select<Ops>(negative, Negated(value), value);
}

template <typename Ops>
struct EstimateOf {
  PairOf<typename Ops::Value> value;
  typename Ops::Mask usable;
};

template <typename Ops, typename V = typename Ops::Value>
TRIGONOMETRY_INLINE EstimateOf<Ops> Estimated(Function function, V x) {
  const Reduced<Ops> reduced = Reduce<Ops>(x);
  if (function == Function::Tangent) {
    const PairOf<V> tangent = TangentOfRest<Ops>(reduced.rest);
    if constexpr (std::is_same_v<V, double>) {
      return {reduced.odd ? Negated(Reciprocal<Ops>(tangent)) : tangent, reduced.usable};
    } else {
      return {Select<Ops>(reduced.odd, Negated(Reciprocal<Ops>(tangent)), tangent), reduced.usable};
    }
  }
  PairOf<V> sine, cosine;
  SineCosineOfRest<Ops>(reduced.rest, sine, cosine);
  const PairOf<V> value = function == Function::Sine ? Select<Ops>(reduced.odd, cosine, sine)
                                                     : Select<Ops>(reduced.odd, Negated(sine), cosine);
  return {Select<Ops>(reduced.secondBit, Negated(value), value), reduced.usable};
}

// The correctly rounded value in every lane of `wanted`: the estimate where
// every number within its error bound rounds alike, the exact path elsewhere.
template <typename Ops, typename V = typename Ops::Value>
TRIGONOMETRY_INLINE V Evaluate(Function function, V x, typename Ops::Mask wanted) {
  const EstimateOf<Ops> estimate = Estimated<Ops>(function, x);
  const PairOf<V> v = estimate.value;
  const V error = Ops::Abs(v.hi) * kQuickError;
  const V down = v.hi + (v.lo - error), up = v.hi + (v.lo + error);
  // Below 2^-27 the series' second term is under a quarter of an ulp.
  const typename Ops::Mask tiny = Ops::Abs(x) < 0x1p-27;
  V result = Ops::Select(tiny, function == Function::Cosine ? V{} + 1.0 : x, down);
  const typename Ops::Mask settled = (estimate.usable & (down == up)) | tiny | Ops::Not(wanted);
  if (!Ops::All(settled)) Ops::Settle(result, x, settled, [function](double a) { return Exact(function, a); });
  return result;
}

}  // namespace
}  // namespace trigonometry_detail
