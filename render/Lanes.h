#pragma once
// Four doubles worked on as one vector (one AVX register, two SSE2 ones), for
// the batched march and slices. Lane arithmetic is the plain IEEE arithmetic of
// the scalar code, so each lane gives the scalar result to the bit.
//
// Only for functions built as target_clones: every helper is always inlined,
// so each clone gets its own vector code and no vector crosses a call; the
// warning about how vectors would be returned from calls does not apply.
#include <cstdint>
#include <cstring>

#pragma GCC diagnostic ignored "-Wpsabi"

namespace lanes {

inline constexpr int kLanes = 4;

using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));
using Mask = std::int64_t __attribute__((vector_size(kLanes * sizeof(std::int64_t))));  // lanes all 0 or all 1
using Int32s = std::int32_t __attribute__((vector_size(kLanes * sizeof(std::int32_t))));
using Floats = float __attribute__((vector_size(kLanes * sizeof(float))));

#define LANES_INLINE [[gnu::always_inline]] inline

LANES_INLINE bool Any(const Mask& m) { return ((m[0] | m[1]) | (m[2] | m[3])) != 0; }

LANES_INLINE Lanes Broadcast(double value) { return Lanes{value, value, value, value}; }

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

// Toward zero, for lanes below 2^31 in magnitude.
LANES_INLINE Lanes Truncate(const Lanes& v) {
  return __builtin_convertvector(__builtin_convertvector(v, Int32s), Lanes);
}

// Toward minus infinity, for lanes below 2^31 in magnitude.
LANES_INLINE Lanes Floor(const Lanes& v) {
  const Lanes t = Truncate(v);
  return t > v ? t - 1.0 : t;
}

// The double nearest each lane's float conversion, as static_cast<float> gives.
LANES_INLINE Lanes ThroughFloat(const Lanes& v) {
  return __builtin_convertvector(__builtin_convertvector(v, Floats), Lanes);
}

LANES_INLINE Mask RoundsInto32Bits(const Lanes& v) { return (v >= -2147483648.5) & (v < 2147483647.5); }

// RoundToInt32 of each lane, as a double; lanes outside its range give 0.
LANES_INLINE Lanes Round(const Lanes& v, const Mask& inRange) {
  constexpr double kShift = 6755399441055744.0;
  return inRange ? (v + kShift) - kShift : 0.0;
}

#undef LANES_INLINE

}  // namespace lanes
