#include "render/WallColumn.h"

#include <cmath>

#include "world/Numbers.h"
#include "world/World.h"

namespace {

// 0 / 0 gives NaN silently in IEEE arithmetic; here it is an error.
double Divide(double dividend, double divisor) {
  if (divisor == 0) numbers_detail::Raise(dividend == 0 ? RuntimeFault::InvalidOperation : RuntimeFault::DivisionByZero);
  return dividend / divisor;
}

Colour ShadeColour(std::int32_t shade, std::uint8_t cellCode) {
  const std::int16_t s = static_cast<std::int16_t>(shade);
  switch (cellCode) {
    case 1: return MakeColour(s, 0, 0);
    case 2: return MakeColour(0, s, 0);
    case 3: return MakeColour(0, 0, s);
    case 4: return MakeColour(s, 0, s);
    case 5: return MakeColour(s, s, 0);
    case 6: return MakeColour(0, s, s);
    case 7: {
      const std::int16_t half = RoundToInt16(shade / 2.0);
      return MakeColour(half, half, half);
    }
    default: return MakeColour(s, s, s);
  }
}

}  // namespace

WallSlice ComputeWallSlice(double distance, double surfaceHeight, std::uint8_t cellCode) {
  std::int32_t height = distance == 0 ? RoundToInt32(surfaceHeight)
                                      : RoundToInt32(Divide(surfaceHeight, std::fabs(distance)) * TileHeight);
  if (surfaceHeight < height) height = RoundToInt32(surfaceHeight);
  const std::int32_t shade = RoundToInt32(Divide(height, surfaceHeight) * 255);
  const double top = (surfaceHeight - height) / 2;
  return {height, ShadeColour(shade, cellCode), top, top + height};
}

void DrawWallColumn(std::int32_t column, double distance, Surface& surface, std::uint8_t cellCode) {
  const WallSlice slice = ComputeWallSlice(distance, SurfaceHeight(surface), cellCode);
  const auto x = static_cast<float>(column);
  DrawLine(surface, x, static_cast<float>(slice.top), x, static_cast<float>(slice.bottom), slice.colour);
}
