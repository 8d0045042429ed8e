#pragma once
// One vertical wall slice of the first-person view: its height falls with the
// distance, its brightness is proportional to its height, and the code of the
// cell the ray stopped in picks the colour family.
#include <cstdint>

#include "platform/Surface.h"

struct WallSlice {
  std::int32_t height;  // pixels, at most the surface height
  Colour colour;
  double top;     // may end in .5
  double bottom;  // top + height
};

// Raises RuntimeError on a surface of zero height (the shade is 0 / 0) and on a
// distance so small that the height does not fit 32 bits.
WallSlice ComputeWallSlice(double distance, double surfaceHeight, std::uint8_t cellCode);

// The slice drawn as a line from (column, top) to (column, bottom).
void DrawWallColumn(std::int32_t column, double distance, Surface& surface, std::uint8_t cellCode);
