/*
 * Compares march results and first-person rays field by field and returns the name of the first
 * difference, or an empty string, so a test can expect "" and have the failure name the field. The
 * ray comparison uses the march comparison for its inner part.
 */
#pragma once
// Results compared to the bit, with the first field that differs named.
#include <bit>
#include <cstdint>
#include <string>

#include "render/RayMarch.h"
#include "render/View3D.h"

// Unlike ==, this tells 0.0 from -0.0 and takes two NaNs with the same bits as equal.
inline bool Same(double a, double b) { return __builtin_bit_cast(std::uint64_t, a) == __builtin_bit_cast(std::uint64_t, b); }

// Empty when equal; otherwise the first field that differs.
inline std::string Difference(const MarchResult& got, const MarchResult& want) {
  if (!Same(got.endX, want.endX)) return "endX " + std::to_string(got.endX) + " != " + std::to_string(want.endX);
  if (!Same(got.endY, want.endY)) return "endY " + std::to_string(got.endY) + " != " + std::to_string(want.endY);
  if (got.cellX != want.cellX || got.cellY != want.cellY) return "cell";
  if (!Same(got.offsetX, want.offsetX) || !Same(got.offsetY, want.offsetY)) return "offsets";
  if (got.caseColour != want.caseColour) return "caseColour";
  if (got.hit != want.hit) return "hit";
  return {};
}

inline std::string Difference(const FirstPersonRay& got, const FirstPersonRay& want) {
  if (!Same(got.angle, want.angle)) return "angle";
  if (got.marched != want.marched) return "marched";
  // Once both agree that the ray was not marched, the remaining fields are not compared; drawn
  // cuts off the slice in the same way.
  if (!want.marched) return {};
  if (std::string march = Difference(got.march, want.march); !march.empty()) return march;
  if (!Same(got.distance, want.distance)) return "distance";
  if (got.drawn != want.drawn) return "drawn";
  if (!want.drawn) return {};
  if (got.slice.height != want.slice.height || got.slice.colour != want.slice.colour) return "slice";
  if (!Same(got.slice.top, want.slice.top) || !Same(got.slice.bottom, want.slice.bottom)) return "slice ends";
  return {};
}
