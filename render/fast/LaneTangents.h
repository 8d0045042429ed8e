#pragma once
// tan of kLanes arguments at once: the quick path of world/QuickTrigonometry.h
// on the lanes, each lane doing the scalar arithmetic, so that every lane gets
// Tangent's bits.
#include <cstdint>

#include "render/fast/Lanes.h"
#include "world/QuickTrigonometry.h"

namespace lanes {
namespace {

template <int kLanes>
struct TrigonometryOps {
  using Value = typename Types<kLanes>::Lanes;
  using Mask = typename Types<kLanes>::Mask;
  static constexpr bool kFused = Types<kLanes>::kFused;
  LANES_INLINE static Value Select(const Mask& m, const Value& ifTrue, const Value& ifFalse) {
    return lanes::Select(m, ifTrue, ifFalse);
  }
  LANES_INLINE static Value Abs(const Value& v) {
    return reinterpret_cast<Value>(reinterpret_cast<Mask>(v) & INT64_MAX);
  }
  // The lowest two bits of whole numbers below 2^31 in magnitude.
  LANES_INLINE static Mask Odd(const Value& k) {
    const Value half = k * 0.5;
    return half != lanes::Floor(half);
  }
  LANES_INLINE static Mask SecondBit(const Value& k) {
    const Value quarter = k * 0.25;
    return quarter - lanes::Floor(quarter) >= 0.5;
  }
#if LANES_FOUR_WIDE
  LANES_INLINE static Value FusedMultiplySubtract(const Value& a, const Value& b, const Value& c) {
    static_assert(kLanes == 4, "only the four-wide lanes are built for FMA");
    return reinterpret_cast<Value>(_mm256_fmsub_pd(a, b, c));
  }
#elif LANES_NEON
  LANES_INLINE static Value FusedMultiplySubtract(const Value& a, const Value& b, const Value& c) {
    return vfmaq_f64(-c, a, b);
  }
#endif
  LANES_INLINE static Mask Not(const Mask& m) { return ~m; }
  LANES_INLINE static bool All(const Mask& m) { return lanes::All(m); }
  // The four columns of each lane's row: four rows taken whole and turned
  // into columns with AVX, the lanes one by one otherwise.
  LANES_INLINE static void Row(const double (*table)[4], const Value& index, Value (&row)[4]) {
#if LANES_FOUR_WIDE
    if constexpr (kLanes == 4) {
      __m256d r[4];
      for (int lane = 0; lane < 4; ++lane) r[lane] = _mm256_loadu_pd(table[static_cast<int>(index[lane])]);
      const __m256d low01 = _mm256_unpacklo_pd(r[0], r[1]), high01 = _mm256_unpackhi_pd(r[0], r[1]);
      const __m256d low23 = _mm256_unpacklo_pd(r[2], r[3]), high23 = _mm256_unpackhi_pd(r[2], r[3]);
      row[0] = reinterpret_cast<Value>(_mm256_permute2f128_pd(low01, low23, 0x20));
      row[1] = reinterpret_cast<Value>(_mm256_permute2f128_pd(high01, high23, 0x20));
      row[2] = reinterpret_cast<Value>(_mm256_permute2f128_pd(low01, low23, 0x31));
      row[3] = reinterpret_cast<Value>(_mm256_permute2f128_pd(high01, high23, 0x31));
      return;
    }
#endif
    alignas(32) double columns[4][kLanes];
    for (int lane = 0; lane < kLanes; ++lane)
      for (int c = 0; c < 4; ++c) columns[c][lane] = table[static_cast<int>(index[lane])][c];
    for (int c = 0; c < 4; ++c) row[c] = Load<Value>(columns[c]);
  }
  template <typename Exactly>
  static void Settle(Value& result, const Value& x, const Mask& settled, Exactly exactly) {
    for (int lane = 0; lane < kLanes; ++lane)
      if (!settled[lane]) result[lane] = exactly(x[lane]);
  }
};

// Tangent(x) in the lanes of `wanted`; the others hold any value.
template <int kLanes>
LANES_INLINE typename Types<kLanes>::Lanes TangentOf(const typename Types<kLanes>::Lanes& x,
                                                     const typename Types<kLanes>::Mask& wanted) {
  using trigonometry_detail::Function;
  return trigonometry_detail::Evaluate<TrigonometryOps<kLanes>>(Function::Tangent, x, wanted);
}

}  // namespace
}  // namespace lanes
