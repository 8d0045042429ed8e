/*
 * Turns a distance into a centred slice, and the slice into whole rows or a drawn line. Both of
 * those narrow top and bottom to float first, so they start from the same coordinates.
 */
#include "render/WallColumn.h"

#include <algorithm>
#include <cmath>

#include "world/Numbers.h"

namespace {

// 0 / 0 gives NaN silently in IEEE arithmetic; here it is an error.
double Divide(double dividend, double divisor) {
  if (divisor == 0) numbers_detail::Raise(dividend == 0 ? RuntimeFault::InvalidOperation : RuntimeFault::DivisionByZero);
  return dividend / divisor;
}

}  // namespace

WallSlice ComputeWallSlice(double distance, double surfaceHeight, std::uint8_t cellCode, std::int16_t tileHeight) {
  // For surface height 480, distance 320 and tile height 64, the height is 480 / 320 * 64 = 96,
  // the shade 51, the top 192 and the bottom 288. Distance 0 takes the full height without
  // dividing.
  std::int32_t height = distance == 0 ? RoundToInt32(surfaceHeight)
                                      : RoundToInt32(Divide(surfaceHeight, std::fabs(distance)) * tileHeight);
  // Capped before the shade is worked out, so that the shade cannot pass 255.
  if (surfaceHeight < height) height = RoundToInt32(surfaceHeight);
  const std::int32_t shade = RoundToInt32(Divide(height, surfaceHeight) * 255);
  const double top = (surfaceHeight - height) / 2;
  return {height, ShadeColour(shade, cellCode), top, top + height};
}

// DrawLine takes float coordinates; a point lies in the row of its floor.
SliceRows RowsOf(const WallSlice& slice, int surfaceHeight) {
  // A top of 191.5 and a bottom of 288.5 give rows 191 to 287, 97 in all.
  const double first = std::floor(static_cast<float>(slice.top));
  const double last = std::floor(static_cast<float>(slice.bottom));
  const double from = std::max(first, 0.0), to = std::min(last, static_cast<double>(surfaceHeight));
  if (to <= from) return {};
  return {static_cast<std::int32_t>(from), static_cast<std::uint32_t>(to - from)};
}

void DrawWallColumn(std::int32_t column, double distance, Surface& surface, std::uint8_t cellCode,
                    std::int16_t tileHeight) {
  const WallSlice slice = ComputeWallSlice(distance, SurfaceHeight(surface), cellCode, tileHeight);
  const auto x = static_cast<float>(column);
  DrawLine(surface, x, static_cast<float>(slice.top), x, static_cast<float>(slice.bottom), slice.colour);
}
