#pragma once
// Doubles worked on as one vector: four in an AVX register, or two in an SSE2
// or NEON one (on x86-64 processors without AVX2, and on every arm64 one).
// Lane arithmetic is the plain IEEE arithmetic of the scalar code, so each
// lane gives the scalar result to the bit.
//
// The batched functions are templates on the lane count, compiled once in a
// file built for SSE2 and once in a file built for AVX2 (the four-lane forms
// use AVX2 and FMA instructions), or once for NEON on arm64; every helper is
// always inlined into the file's entry, so no vector ever crosses a call and
// the warning about how such calls would pass vectors does not apply. Each
// file keeps its own copy (an unnamed namespace), so that neither can stand in
// for the other.
#if defined(__aarch64__)
#include <arm_neon.h>
#else
#include <immintrin.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstring>

#include "world/Numbers.h"

#pragma GCC diagnostic ignored "-Wpsabi"

// WebAssembly and arm64 build the two-lane level alone, without the AVX types
// and constants that the four-lane branches name. Where the compiler would
// take a generic two-lane vector apart lane by lane (lane tests, roots,
// rounding, conversions), the helpers name WebAssembly's or NEON's own vector
// instructions.
#ifdef __EMSCRIPTEN__
#include <wasm_simd128.h>
#define LANES_FOUR_WIDE 0
#define LANES_WASM 1
#define LANES_NEON 0
#elif defined(__aarch64__)
#define LANES_FOUR_WIDE 0
#define LANES_WASM 0
#define LANES_NEON 1
#else
#define LANES_FOUR_WIDE 1
#define LANES_WASM 0
#define LANES_NEON 0
#endif

namespace lanes {
namespace {

// For every function of the batched code.
#define LANES_INLINE [[gnu::always_inline]] inline

template <int kLanes>
struct Types;

template <>
struct Types<2> {
  using Lanes = double __attribute__((vector_size(16)));
  using Mask = std::int64_t __attribute__((vector_size(16)));  // each lane all 0 or all 1
  using Int32s = std::int32_t __attribute__((vector_size(8)));
  using Floats = float __attribute__((vector_size(8)));
  // Whether a fused multiply-add is one instruction: on every arm64 processor.
  static constexpr bool kFused = LANES_NEON;
  // Each mask, indexed by its lanes as bits.
  static constexpr Mask kMaskOfBits[4] = {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}};
};

template <>
struct Types<4> {
  using Lanes = double __attribute__((vector_size(32)));
  using Mask = std::int64_t __attribute__((vector_size(32)));
  using Int32s = std::int32_t __attribute__((vector_size(16)));
  using Floats = float __attribute__((vector_size(16)));
  static constexpr bool kFused = true;
  static constexpr Mask kMaskOfBits[16] = {
      {0, 0, 0, 0},   {-1, 0, 0, 0},   {0, -1, 0, 0},   {-1, -1, 0, 0},   {0, 0, -1, 0},   {-1, 0, -1, 0},
      {0, -1, -1, 0}, {-1, -1, -1, 0}, {0, 0, 0, -1},   {-1, 0, 0, -1},   {0, -1, 0, -1},  {-1, -1, 0, -1},
      {0, 0, -1, -1}, {-1, 0, -1, -1}, {0, -1, -1, -1}, {-1, -1, -1, -1},
  };
};

// The lane count of a vector of doubles or of 64-bit lanes.
template <typename Vector>
inline constexpr int kCount = sizeof(Vector) / 8;

// The lanes of a mask as the bits of a number, lane 0 the lowest. The
// compiler has no vector form of this for the generic vectors; with AVX2 it
// is one instruction.
template <typename Mask>
LANES_INLINE unsigned LaneBits(const Mask& m) {
#if LANES_FOUR_WIDE
  if constexpr (kCount<Mask> == 4) return static_cast<unsigned>(_mm256_movemask_pd(reinterpret_cast<__m256d>(m)));
#endif
#if LANES_WASM
  return wasm_i64x2_bitmask(reinterpret_cast<v128_t>(m));
#else
  unsigned bits = 0;
  for (int lane = 0; lane < kCount<Mask>; ++lane) bits |= unsigned{m[lane] != 0} << lane;
  return bits;
#endif
}

template <typename Mask>
LANES_INLINE bool Any(const Mask& m) {
  return LaneBits(m) != 0;
}

template <typename Mask>
LANES_INLINE bool All(const Mask& m) {
  return LaneBits(m) == (1u << kCount<Mask>) - 1;
}

// The number of lanes set.
template <typename Mask>
LANES_INLINE int Count(const Mask& m) {
  return __builtin_popcount(LaneBits(m));
}

// The lanes whose number is below n.
template <typename Mask>
LANES_INLINE Mask LanesBelow(int n) {
  if constexpr (kCount<Mask> == 4) return Mask{0, 1, 2, 3} < n;
  else return Mask{0, 1} < n;
}

// ifTrue where the mask is set and ifFalse elsewhere. With AVX2 one blend,
// which reads each lane's top bit; the compiler's own select first compares
// every lane with zero, as it cannot know that a mask lane is all 0 or all 1.
template <typename Vector, typename Mask>
LANES_INLINE Vector Select(const Mask& m, const Vector& ifTrue, const Vector& ifFalse) {
#if LANES_FOUR_WIDE
  if constexpr (kCount<Vector> == 4) {
    const auto blend = _mm256_blendv_pd(reinterpret_cast<__m256d>(ifFalse), reinterpret_cast<__m256d>(ifTrue),
                                        reinterpret_cast<__m256d>(m));
    return reinterpret_cast<Vector>(blend);
  }
#endif
#if LANES_NEON
  return reinterpret_cast<Vector>(vbslq_f64(reinterpret_cast<uint64x2_t>(m), reinterpret_cast<float64x2_t>(ifTrue),
                                            reinterpret_cast<float64x2_t>(ifFalse)));
#elif LANES_WASM
  return reinterpret_cast<Vector>(wasm_v128_bitselect(reinterpret_cast<v128_t>(ifTrue), reinterpret_cast<v128_t>(ifFalse),
                                                      reinterpret_cast<v128_t>(m)));
#else
  return m ? ifTrue : ifFalse;
#endif
}

// x - 0 is x for every x, -0 included; x + 0 would turn -0 into +0.
template <typename Lanes>
LANES_INLINE Lanes Broadcast(double value) {
  return value - Lanes{};
}

template <typename Vector, typename Element>
LANES_INLINE Vector Load(const Element* from) {
  Vector v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

template <typename Vector, typename Element>
LANES_INLINE void Store(Element* to, const Vector& v) {
  std::memcpy(to, &v, sizeof v);
}

// std::sqrt of each lane: the correctly rounded root, which the AVX
// instruction gives as well.
template <typename Lanes>
LANES_INLINE Lanes SquareRoot(const Lanes& v) {
#if LANES_FOUR_WIDE
  if constexpr (kCount<Lanes> == 4) return _mm256_sqrt_pd(v);
#endif
#if LANES_NEON
  return vsqrtq_f64(v);
#elif LANES_WASM
  return reinterpret_cast<Lanes>(wasm_f64x2_sqrt(reinterpret_cast<v128_t>(v)));
#else
  Lanes root;
  for (int lane = 0; lane < kCount<Lanes>; ++lane) root[lane] = std::sqrt(v[lane]);
  return root;
#endif
}

// Each lane as a 32-bit integer, for whole numbers from 0 to 2^31 - 1.
template <typename Lanes>
LANES_INLINE auto WholeToInt32(const Lanes& v) {
  using Int32s = typename Types<kCount<Lanes>>::Int32s;
#if LANES_WASM
  // WebAssembly converts two lanes only through scalars; 2^52 + v, exact for
  // such v, holds v in its low 32 bits.
  const auto words = reinterpret_cast<Types<4>::Int32s>(v + 4503599627370496.0);
  return Int32s{words[0], words[2]};
#else
  return __builtin_convertvector(v, Int32s);
#endif
}

// Toward zero, for lanes below 2^31 in magnitude.
template <typename Lanes>
LANES_INLINE Lanes Truncate(const Lanes& v) {
#if LANES_FOUR_WIDE
  if constexpr (kCount<Lanes> == 4) return _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
#endif
  // Adding +0 turns the -0 of a lane between -1 and 0 into the +0 that the
  // way through integers gives.
#if LANES_NEON
  return vrndq_f64(v) + 0.0;
#elif LANES_WASM
  return reinterpret_cast<Lanes>(wasm_f64x2_trunc(reinterpret_cast<v128_t>(v))) + 0.0;
#else
  using Int32s = typename Types<kCount<Lanes>>::Int32s;
  return __builtin_convertvector(__builtin_convertvector(v, Int32s), Lanes);
#endif
}

// minuend - a * b for products that are exact, such as whole numbers below
// 2^53: then the fused instruction, which rounds once, gives the same.
template <typename Lanes>
LANES_INLINE Lanes SubtractExactProduct(const Lanes& minuend, const Lanes& a, const Lanes& b) {
#if LANES_FOUR_WIDE
  if constexpr (kCount<Lanes> == 4) return _mm256_fnmadd_pd(a, b, minuend);
#endif
#if LANES_NEON
  return vfmsq_f64(minuend, a, b);
#else
  return minuend - a * b;
#endif
}

// Toward minus infinity, for lanes below 2^31 in magnitude.
template <typename Lanes>
LANES_INLINE Lanes Floor(const Lanes& v) {
#if LANES_NEON
  return vrndmq_f64(v) + 0.0;  // +0 as in Truncate
#elif LANES_WASM
  return reinterpret_cast<Lanes>(wasm_f64x2_floor(reinterpret_cast<v128_t>(v))) + 0.0;  // +0 as in Truncate
#else
  const Lanes t = Truncate(v);
  return t > v ? t - 1.0 : t;
#endif
}

// The double nearest each lane's float conversion, as static_cast<float> gives.
template <typename Lanes>
LANES_INLINE Lanes ThroughFloat(const Lanes& v) {
#if LANES_WASM
  const v128_t floats = wasm_f32x4_demote_f64x2_zero(reinterpret_cast<v128_t>(v));
  return reinterpret_cast<Lanes>(wasm_f64x2_promote_low_f32x4(floats));
#else
  using Floats = typename Types<kCount<Lanes>>::Floats;
  return __builtin_convertvector(__builtin_convertvector(v, Floats), Lanes);
#endif
}

// RoundsIntoInt32 of each lane.
template <typename Lanes>
LANES_INLINE auto RoundsInto32Bits(const Lanes& v) {
  return (v >= kInt32RoundsFrom) & (v < kInt32RoundsBelow);
}

// RoundToInt32 of each lane, as a double, for lanes within its range.
template <typename Lanes>
LANES_INLINE Lanes Round(const Lanes& v) {
  return (v + kRoundingShift) - kRoundingShift;
}

// Round() but for the sign of a zero result (-0.4 gives -0 here), for
// callers to whom it makes no difference. One instruction with AVX2.
template <typename Lanes>
LANES_INLINE Lanes RoundToWhole(const Lanes& v) {
#if LANES_FOUR_WIDE
  if constexpr (kCount<Lanes> == 4) return _mm256_round_pd(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
#endif
  return Round(v);
}

// The same where inRange holds; 0 elsewhere.
template <typename Lanes, typename Mask>
LANES_INLINE Lanes Round(const Lanes& v, const Mask& inRange) {
  return inRange ? Round(v) : 0.0;
}

}  // namespace
}  // namespace lanes
