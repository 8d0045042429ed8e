/*
 * Checks how a wall's distance becomes a centred vertical slice and how that slice reaches the
 * surface. ComputeWallSlice is tested first as plain arithmetic: height, top, bottom and a colour
 * that darkens with distance. DrawWallColumn is then tested for the pixels it paints, for clipping
 * at the sides and for passing on a failure. Fractions that end in a half round to the even
 * neighbour throughout, which several of the expected values depend on.
 */
#include <gtest/gtest.h>

#include "platform/Surface.h"
#include "render/WallColumn.h"
#include "world/World.h"

namespace {

class WallColumnTest : public testing::Test {};

constexpr std::int16_t kTile = 255;

// One distance with its expected slice. Two colours are given because code 7 uses half the shade
// that code 1 gets.
struct SliceCase {
  double distance;
  std::int32_t height;
  double top, bottom;
  Colour code1, code7;
};

// At 765 the height is 329 / 765 * 255 = 109.67, rounded to 110, and the top is (329 - 110) / 2 =
// 109.5, a fraction that is kept. At 100 the height would be 839, so it is held to 329. The sign
// of the distance makes no difference, and a very distant wall shrinks to an empty slice at
// mid-height.
TEST_F(WallColumnTest, WorkedExampleOnASurface329High) {
  const SliceCase cases[] = {
      {0, 329, 0, 329, MakeColour(255, 0, 0), MakeColour(128, 128, 128)},
      {-0.0, 329, 0, 329, MakeColour(255, 0, 0), MakeColour(128, 128, 128)},
      {100, 329, 0, 329, MakeColour(255, 0, 0), MakeColour(128, 128, 128)},
      {255, 329, 0, 329, MakeColour(255, 0, 0), MakeColour(128, 128, 128)},
      {765, 110, 109.5, 219.5, MakeColour(85, 0, 0), MakeColour(42, 42, 42)},
      {-765, 110, 109.5, 219.5, MakeColour(85, 0, 0), MakeColour(42, 42, 42)},
      {1020, 82, 123.5, 205.5, MakeColour(64, 0, 0), MakeColour(32, 32, 32)},
      {1e9, 0, 164.5, 164.5, MakeColour(0, 0, 0), MakeColour(0, 0, 0)},
  };
  for (const SliceCase& c : cases) {
    for (auto [code, colour] : {std::pair{1, c.code1}, {7, c.code7}}) {
      const WallSlice slice = ComputeWallSlice(c.distance, 329, static_cast<std::uint8_t>(code), kTile);
      EXPECT_EQ(slice.height, c.height) << "distance " << c.distance;
      EXPECT_EQ(slice.top, c.top) << "distance " << c.distance;
      EXPECT_EQ(slice.bottom, c.bottom) << "distance " << c.distance;
      EXPECT_EQ(slice.colour, colour) << "distance " << c.distance << " code " << code;
    }
  }
}

TEST_F(WallColumnTest, CellCodesPickTheColourFamily) {
  // At distance 765 on 329 pixels the shade is 85 and half of it rounds to 42.
  const Colour expected[17] = {
      MakeColour(85, 85, 85), MakeColour(85, 0, 0),   MakeColour(0, 85, 0),   MakeColour(0, 0, 85),
      MakeColour(85, 0, 85),  MakeColour(85, 85, 0),  MakeColour(0, 85, 85),  MakeColour(42, 42, 42),
      MakeColour(85, 85, 85), MakeColour(85, 85, 85), MakeColour(85, 85, 85), MakeColour(85, 85, 85),
      MakeColour(85, 85, 85), MakeColour(85, 85, 85), MakeColour(85, 85, 85), MakeColour(85, 85, 85),
      MakeColour(85, 85, 85),
  };
  // Runs one past the sixteen map codes: 8 and above, 16 included, take the same grey as code 0.
  for (int code = 0; code <= 16; ++code)
    EXPECT_EQ(ComputeWallSlice(765, 329, static_cast<std::uint8_t>(code), kTile).colour, expected[code]) << "code " << code;
}

TEST_F(WallColumnTest, HalfShadeOfCodeSevenRoundsHalvesToEven) {
  // Surface heights and distances that give shades 127 and 33 (halves 63.5 and 16.5).
  EXPECT_EQ(ComputeWallSlice(0, 380, 7, kTile).colour, MakeColour(128, 128, 128)) << "255 / 2 = 127.5 gives 128";
  // 254 / 510 * 255 is exactly 127, half the surface, which puts the shade on the half 127.5.
  const WallSlice slice = ComputeWallSlice(510, 254, 7, kTile);
  ASSERT_EQ(slice.height, 127);
  EXPECT_EQ(slice.colour, MakeColour(64, 64, 64)) << "shade 127.5 rounds to 128, half is 64";
}

TEST_F(WallColumnTest, FailuresRaiseBeforeDrawing) {
  EXPECT_THROW(ComputeWallSlice(100, 0, 1, kTile), RuntimeError) << "zero-height surface: 0 / 0";
  EXPECT_THROW(ComputeWallSlice(0, 0, 1, kTile), RuntimeError);
  // 329 / 0.00003 * 255 is about 2.8e9, beyond 2147483647. The next distance gives about 2.1e9,
  // which still fits and is then cut to 329, so the range is checked before the clamp.
  EXPECT_THROW(ComputeWallSlice(0.00003, 329, 1, kTile), RuntimeError) << "height beyond 32 bits";
  EXPECT_EQ(ComputeWallSlice(0.00004, 329, 1, kTile).height, 329) << "just above the overflow limit the clamp applies";

  Surface surface;
  SetSurfaceWidth(surface, 3);
  // Only the width was set, so the height is 0 and the slice calculation's error must come through
  // the drawing call.
  EXPECT_THROW(DrawWallColumn(1, 100, surface, 1, kTile), RuntimeError);
}

TEST_F(WallColumnTest, DrawsOneColumnFromTopToBottom) {
  Surface surface;
  SetSurfaceHeight(surface, 9);
  SetSurfaceWidth(surface, 3);
  ClearSurface(surface);
  // 9 / 765 * 255 = 3 pixels, from 3 to 6.
  DrawWallColumn(1, 765, surface, 2, kTile);
  for (int y = 0; y < 9; ++y) {
    // The bottom is exclusive: rows 3, 4 and 5 are painted and row 6 is not.
    EXPECT_EQ(surface.At(1, y), y >= 3 && y < 6 ? MakeColour(0, 85, 0) : kBackground) << "row " << y;
    EXPECT_EQ(surface.At(0, y), kBackground);
    EXPECT_EQ(surface.At(2, y), kBackground);
  }
  // Distance 0 asks for the full height, so a missing clip would touch many rows. With three
  // pixels to a row, column 3 of row 7 would land on (0, 8) and column -1 of row 1 on (2, 0), the
  // two pixels checked below.
  DrawWallColumn(3, 0, surface, 2, kTile);  // one beyond the right edge: clipped
  DrawWallColumn(-1, 0, surface, 2, kTile);
  EXPECT_EQ(surface.At(2, 0), kBackground);
  EXPECT_EQ(surface.At(0, 8), kBackground);
}

}  // namespace
