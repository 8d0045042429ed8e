#pragma once
// One vertical wall slice of the first-person view: its height falls with the
// distance, its brightness is proportional to its height, and the code of the
// cell the ray stopped in picks the colour family.
#include <cstdint>

#include "platform/Surface.h"
#include "world/Numbers.h"

struct WallSlice {
  std::int32_t height;  // pixels, at most the surface height
  Colour colour;
  double top;     // may end in .5
  double bottom;  // top + height
};

// The colour of a slice of the given shade (0..255) for the code of the cell the
// ray stopped in: the family of codes 1 to 6, half intensity for 7, grey else.
inline Colour ShadeColour(std::int32_t shade, std::uint8_t cellCode) {
  const auto s = static_cast<std::int16_t>(shade);
  if (cellCode == 7) {
    const std::int16_t half = RoundToInt16(shade / 2.0);
    return MakeColour(half, half, half);
  }
  // MakeColour with s in the channels of the code and 0 in the others: s
  // times 1 in each of those channels (the same modulo 2^32 for any s), looked
  // up rather than switched on, as neighbouring columns' codes vary.
  static constexpr Colour kChannels[8] = {0x010101, 0x010000, 0x000100, 0x000001, 0x010001, 0x010100, 0x000101, 0};
  return kOpaque | static_cast<Colour>(s) * (cellCode < 7 ? kChannels[cellCode] : kChannels[0]);
}

// For cells tileHeight world units high. Raises RuntimeError on a surface of
// zero height (the shade is 0 / 0) and on a distance so small that the height
// does not fit 32 bits.
WallSlice ComputeWallSlice(double distance, double surfaceHeight, std::uint8_t cellCode, std::int16_t tileHeight);

// The rows that the slice's line sets on a surface surfaceHeight rows high:
// from the row of its top to the row before that of its bottom, clipped to
// the surface. A slice that sets none has count 0 and top 0.
struct SliceRows {
  std::int32_t top = 0;
  std::uint32_t count = 0;
};
SliceRows RowsOf(const WallSlice& slice, int surfaceHeight);

// The slice drawn as a line from (column, top) to (column, bottom).
void DrawWallColumn(std::int32_t column, double distance, Surface& surface, std::uint8_t cellCode,
                    std::int16_t tileHeight);
